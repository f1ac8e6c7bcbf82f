/*
 * C interface of the Quarn thermal engine (libatlas_c_sdk.so).
 *
 * Conventions:
 * - Every object is an opaque handle; NULL means "none" or failure.
 * - What an _alloc/_create function returns, the caller frees with the
 *   matching _free. Views (as*-casts, getThermalParameters, getScale,
 *   getFusion, getMeasurements, getStatistics, getIsotherms,
 *   Renderer_getImage, a sequence player's frames) belong to their parent
 *   and are never freed.
 * - Returned `const char*` are borrowed and valid until the next call on
 *   the same object; ACS_String objects are owned by the caller.
 * - Every call sets the calling thread's last error; success sets code 0.
 * - Temperatures passed in and read back through ACS_ThermalValue for an
 *   image's scale, thermal parameters and reference measurements are in that
 *   image's current temperature unit (the `unit` field is ignored on input).
 *   Isotherm temperatures are degrees Celsius. Relative humidity is a
 *   fraction 0..1.
 * - Records below are laid out with natural alignment; their order and
 *   widths are binding.
 */
#ifndef ATLAS_C_SDK_H
#define ATLAS_C_SDK_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define ACS_API __declspec(dllexport)
#else
#define ACS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Error codes (ACS_Error.code) and their messages ----------------- */
#define ACS_ERROR_CODES(X)                                  \
  X(ACS_SUCCESS, 0, "Success")                              \
  X(ACS_ERR_INVALID_ARGUMENT, 1, "Invalid argument")        \
  X(ACS_ERR_NULL_HANDLE, 2, "Invalid or null handle")       \
  X(ACS_ERR_FILE_NOT_FOUND, 3, "File not found")            \
  X(ACS_ERR_FILE_READ, 4, "File could not be read")         \
  X(ACS_ERR_FILE_WRITE, 5, "File could not be written")     \
  X(ACS_ERR_NOT_THERMAL, 6, "Not a thermal image")          \
  X(ACS_ERR_CORRUPT, 7, "Corrupt or truncated file")        \
  X(ACS_ERR_UNSUPPORTED, 8, "Unsupported data")             \
  X(ACS_ERR_OUT_OF_RANGE, 9, "Value out of range")          \
  X(ACS_ERR_NO_DATA, 10, "Requested data not present")      \
  X(ACS_ERR_NOT_IMPLEMENTED, 11, "Not implemented")         \
  X(ACS_ERR_OUT_OF_MEMORY, 12, "Out of memory")             \
  X(ACS_ERR_INTERNAL, 13, "Internal error")                 \
  X(ACS_ERR_WRONG_STATE, 14, "Wrong state")                 \
  X(ACS_ERR_CAMERA_UNREACHABLE, 15, "Camera not reachable") \
  X(ACS_ERR_CONNECTION_LOST, 16, "Camera connection lost")  \
  X(ACS_ERR_NO_DEVICE_ACCESS, 17, "No access to the camera interface")

enum ACS_ErrorCode {
#define ACS_X_ENUM(name, value, text) name = value,
  ACS_ERROR_CODES(ACS_X_ENUM)
#undef ACS_X_ENUM
};

/* ---- Opaque handles ----------------------------------------------------- */
typedef struct ACS_String_ ACS_String;
typedef struct ACS_NativeString_ ACS_NativeString;
typedef char ACS_NativeChar; /* UTF-8 on POSIX */
typedef struct ACS_ThermalImage_ ACS_ThermalImage;
typedef struct ACS_ImageStatistics_ ACS_ImageStatistics;
typedef struct ACS_Palette_ ACS_Palette;
typedef struct ACS_Scale_ ACS_Scale;
typedef struct ACS_Fusion_ ACS_Fusion;
typedef struct ACS_ImageBuffer_ ACS_ImageBuffer;
typedef struct ACS_ImageColorizer_ ACS_ImageColorizer;
typedef struct ACS_Colorizer_ ACS_Colorizer;
typedef struct ACS_Renderer_ ACS_Renderer;
typedef struct ACS_Image_CameraInformation_ ACS_Image_CameraInformation;
typedef struct ACS_ThermalParameters_ ACS_ThermalParameters;
typedef struct ACS_VoiceAnnotation_ ACS_VoiceAnnotation;
typedef struct ACS_Measurements_ ACS_Measurements;
typedef struct ACS_MeasurementShape_ ACS_MeasurementShape;
typedef struct ACS_MeasurementArea_ ACS_MeasurementArea;
typedef struct ACS_MeasurementMarker_ ACS_MeasurementMarker;
typedef struct ACS_MeasurementSpot_ ACS_MeasurementSpot;
typedef struct ACS_MeasurementRectangle_ ACS_MeasurementRectangle;
typedef struct ACS_MeasurementEllipse_ ACS_MeasurementEllipse;
typedef struct ACS_MeasurementPolyline_ ACS_MeasurementPolyline;
typedef struct ACS_MeasurementLine_ ACS_MeasurementLine;
typedef struct ACS_MeasurementDelta_ ACS_MeasurementDelta;
typedef struct ACS_MeasurementReference_ ACS_MeasurementReference;
typedef struct ACS_ListMeasurementSpot_ ACS_ListMeasurementSpot;
typedef struct ACS_ListMeasurementRectangle_ ACS_ListMeasurementRectangle;
typedef struct ACS_ListMeasurementEllipse_ ACS_ListMeasurementEllipse;
typedef struct ACS_ListMeasurementPolyline_ ACS_ListMeasurementPolyline;
typedef struct ACS_ListMeasurementLine_ ACS_ListMeasurementLine;
typedef struct ACS_ListMeasurementDelta_ ACS_ListMeasurementDelta;
typedef struct ACS_ListMeasurementReference_ ACS_ListMeasurementReference;
typedef struct ACS_ListPoint_ ACS_ListPoint;
typedef struct ACS_Isotherms_ ACS_Isotherms;
typedef struct ACS_Isotherm_ ACS_Isotherm;
typedef struct ACS_ListIsotherm_ ACS_ListIsotherm;
typedef struct ACS_ThermalSequencePlayer_ ACS_ThermalSequencePlayer;
typedef struct ACS_ThermalSequenceRecorder_ ACS_ThermalSequenceRecorder;
typedef struct ACS_Discovery_ ACS_Discovery;
typedef struct ACS_DiscoveredCamera_ ACS_DiscoveredCamera;
typedef struct ACS_Identity_ ACS_Identity;
typedef struct ACS_Camera_ ACS_Camera;
typedef struct ACS_Stream_ ACS_Stream;
typedef struct ACS_StreamSource_ ACS_StreamSource;
typedef struct ACS_Streamer_ ACS_Streamer;
typedef struct ACS_ThermalStreamer_ ACS_ThermalStreamer;
typedef struct ACS_VisualStreamer_ ACS_VisualStreamer;
typedef struct ACS_Frame_ ACS_Frame;

/* ---- Enumeration codes (passed as int32_t) ----------------------------- */
enum ACS_PalettePreset {
  ACS_PALETTE_ARCTIC = 0,
  ACS_PALETTE_BLACKHOT = 1,
  ACS_PALETTE_BW = 2,
  ACS_PALETTE_COLDEST = 3,
  ACS_PALETTE_COLOR_WHEEL_REDHOT = 4,
  ACS_PALETTE_COLOR_WHEEL_12 = 5,
  ACS_PALETTE_COLOR_WHEEL_6 = 6,
  ACS_PALETTE_DOUBLE_RAINBOW2 = 7,
  ACS_PALETTE_HOTTEST = 8,
  ACS_PALETTE_IRON = 9,
  ACS_PALETTE_LAVA = 10,
  ACS_PALETTE_RAINBOW = 11,
  ACS_PALETTE_RAIN_HC = 12,
  ACS_PALETTE_WHITEHOT = 13
};
enum ACS_TemperatureUnit { ACS_CELSIUS = 0, ACS_FAHRENHEIT = 1, ACS_KELVIN = 2 };
enum ACS_FileFormat { ACS_FILE_FORMAT_JPEG = 0, ACS_FILE_FORMAT_FFF = 1 };
enum ACS_ColorSpaceType {
  ACS_COLOR_SPACE_UNDEFINED = 0,
  ACS_COLOR_SPACE_YCBCR601 = 1,
  ACS_COLOR_SPACE_YCBCR_JFIF = 2,
  ACS_COLOR_SPACE_RGB = 3,
  ACS_COLOR_SPACE_RGBA = 4,
  ACS_COLOR_SPACE_BGR = 5,
  ACS_COLOR_SPACE_BGRA = 6,
  ACS_COLOR_SPACE_HSV = 7,
  ACS_COLOR_SPACE_GRAY = 8
};
/* Colour distribution: how temperatures spread over the palette.
 * TEMPERATURE_LINEAR  linear in temperature between the span ends.
 * HISTOGRAM_EQUALIZATION  equal pixel counts per colour.
 * SIGNAL_LINEAR  linear in raw counts (the camera's own mapping).
 * PLATEAU_HISTOGRAM_EQ  histogram equalisation with clipped bins, so large
 *   uniform areas do not eat the palette.
 * DDE  digital detail enhancement: base layer plus amplified detail layer.
 * ENTROPY  equalisation weighted by local information (edges count more).
 * ADE  adaptive detail enhancement: plateau equalisation plus detail boost.
 * FSX  flexible scene enhancement: strong detail over a smooth base.
 * LCE  local contrast enhancement over tiles (CLAHE-like). */
enum ACS_ColorDistributionMode {
  ACS_DIST_TEMPERATURE_LINEAR = 0,
  ACS_DIST_HISTOGRAM_EQUALIZATION = 1,
  ACS_DIST_SIGNAL_LINEAR = 2,
  ACS_DIST_PLATEAU_HISTOGRAM_EQ = 3,
  ACS_DIST_DDE = 4,
  ACS_DIST_ENTROPY = 5,
  ACS_DIST_ADE = 6,
  ACS_DIST_FSX = 7,
  ACS_DIST_LCE = 8
};
enum ACS_FusionMode {
  ACS_FUSION_THERMAL_ONLY = 0,
  ACS_FUSION_VISUAL_ONLY = 1,
  ACS_FUSION_BLENDING = 2,
  ACS_FUSION_MSX = 3,
  ACS_FUSION_THERMAL_FUSION = 4,
  ACS_FUSION_PICTURE_IN_PICTURE = 5,
  ACS_FUSION_COLOR_NIGHT_VISION = 6
};
enum ACS_ColorMode { ACS_COLOR_MODE_COLOR = 0, ACS_COLOR_MODE_BLACK_AND_WHITE = 1 };
enum ACS_VoiceFormat { ACS_VOICE_UNKNOWN = 0, ACS_VOICE_MP3 = 1, ACS_VOICE_WAV = 2 };
enum ACS_CommInterface {
  ACS_COMM_INTERFACE_USB = 1,
  ACS_COMM_INTERFACE_NETWORK = 2,
  ACS_COMM_INTERFACE_EMULATOR = 8
};
enum ACS_RecorderState {
  ACS_RECORDER_STATE_STOPPED = 0,
  ACS_RECORDER_STATE_PAUSED = 1,
  ACS_RECORDER_STATE_RECORDING = 2
};
enum ACS_AuthStatus {
  ACS_AUTH_STATUS_UNKNOWN = 0,
  ACS_AUTH_STATUS_APPROVED = 1,
  ACS_AUTH_STATUS_PENDING = 2
};
#define ACS_AUTH_USE_DEFAULT_TIMEOUT (-1)
enum ACS_IsothermTypeCode {
  ACS_ISOTHERM_UNSUPPORTED = 0,
  ACS_ISOTHERM_ABOVE = 1,
  ACS_ISOTHERM_BELOW = 2,
  ACS_ISOTHERM_INTERVAL = 3,
  ACS_ISOTHERM_HUMIDITY = 4,
  ACS_ISOTHERM_INSULATION = 5
};
enum ACS_BlendingMode {
  ACS_BLENDING_SOLID = 0,
  ACS_BLENDING_TRANSPARENT = 1,
  ACS_BLENDING_FOLLOW_Y = 2,
  ACS_BLENDING_LINKED_Y = 3
};
enum ACS_FillModeCode { ACS_FILLMODE_BLENDED_COLOR = 0, ACS_FILLMODE_PALETTE = 1 };

/* ---- Records ------------------------------------------------------------ */
typedef struct ACS_Error {
  int32_t code; /* 0 = no error */
  const void* category;
} ACS_Error;

typedef struct ACS_AuthenticationResponse {
  int32_t authenticationStatus;
} ACS_AuthenticationResponse;

typedef struct ACS_Point {
  int32_t x;
  int32_t y;
} ACS_Point;

typedef struct ACS_Rectangle {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} ACS_Rectangle;

typedef struct ACS_ThermalValue {
  double value;
  int32_t unit;  /* ACS_TemperatureUnit */
  int32_t state; /* 1 = valid */
} ACS_ThermalValue;

typedef struct ACS_ThermalDelta {
  double value;
  int32_t unit;
  int32_t state;
} ACS_ThermalDelta;

typedef struct ACS_GpsInformation {
  bool isValid;
  float dop;
  float altitude;
  int32_t altitudeRef;
  double latitude;
  char latitudeRef;
  double longitude;
  char longitudeRef;
  char mapDatum[20];
  char satellites[20];
  int32_t timeStamp;
} ACS_GpsInformation;

typedef struct ACS_Ycbcr {
  uint8_t y;
  uint8_t cb;
  uint8_t cr;
} ACS_Ycbcr;

typedef struct ACS_Rgb {
  uint8_t r;
  uint8_t g;
  uint8_t b;
} ACS_Rgb;

typedef struct ACS_Fusion_MsxSettings {
  double alpha; /* 0..100 */
} ACS_Fusion_MsxSettings;

typedef struct ACS_Fusion_PipSettings {
  ACS_Rectangle area;
  int32_t colorMode;
} ACS_Fusion_PipSettings;

typedef struct ACS_Fusion_VisualOnlySettings {
  int32_t colorMode;
} ACS_Fusion_VisualOnlySettings;

typedef struct ACS_Fusion_BlendingSettings {
  double level; /* 1.0 thermal only, 0.0 visual only */
  int32_t colorMode;
} ACS_Fusion_BlendingSettings;

/* Where the whole thermal image lies in a rendered picture, in picture
   pixels: its pixel (0, 0) starts at (x, y) and its last pixel ends at
   (x + width, y + height). May reach outside the picture. */
typedef struct ACS_InfraredArea {
  double x;
  double y;
  double width;
  double height;
} ACS_InfraredArea;

typedef void (*ACS_ContextDeleter)(void* context);

typedef struct ACS_CallbackContext {
  void* context;
  ACS_ContextDeleter deleter;
} ACS_CallbackContext;

typedef struct ACS_Isotherm_Above {
  ACS_ThermalValue cutoff;
} ACS_Isotherm_Above;

typedef struct ACS_Isotherm_Below {
  ACS_ThermalValue cutoff;
} ACS_Isotherm_Below;

typedef struct ACS_Isotherm_Interval {
  ACS_ThermalValue min;
  ACS_ThermalValue max;
} ACS_Isotherm_Interval;

typedef struct ACS_Isotherm_Humidity {
  float airHumidity;
  float airHumidityAlarmLevel;
  ACS_ThermalValue atmosphericTemperature;
  ACS_ThermalValue dewPointTemperature;
  ACS_ThermalValue thresholdTemperature;
} ACS_Isotherm_Humidity;

typedef struct ACS_Isotherm_Insulation {
  ACS_ThermalValue indoorAirTemperature;
  ACS_ThermalValue outdoorAirTemperature;
  float insulationFactor;
  ACS_ThermalValue insulationTemperature;
} ACS_Isotherm_Insulation;

typedef union ACS_Isotherm_TypeValue {
  ACS_Isotherm_Above above;
  ACS_Isotherm_Below below;
  ACS_Isotherm_Interval interval;
  ACS_Isotherm_Humidity humidity;
  ACS_Isotherm_Insulation insulation;
} ACS_Isotherm_TypeValue;

typedef struct ACS_Isotherm_Type {
  int32_t type; /* ACS_IsothermTypeCode */
  ACS_Isotherm_TypeValue value;
} ACS_Isotherm_Type;

typedef struct ACS_FillMode_BlendedColor {
  int32_t blendingMode;
  ACS_Ycbcr color;
} ACS_FillMode_BlendedColor;

typedef struct ACS_FillMode_Palette {
  const void* colors;
} ACS_FillMode_Palette;

typedef union ACS_FillModeType {
  ACS_FillMode_Palette palette;
  ACS_FillMode_BlendedColor color;
} ACS_FillModeType;

typedef struct ACS_Isotherm_FillMode {
  int32_t type; /* ACS_FillModeCode */
  ACS_FillModeType value;
} ACS_Isotherm_FillMode;

typedef struct ACS_CompassInformation {
  int32_t degrees;
  int32_t roll;
  int32_t pitch;
  int32_t tilt;
} ACS_CompassInformation;

typedef struct ACS_DisplaySettings {
  float zoomFactor;
  int32_t zoomPanX;
  int32_t zoomPanY;
  int32_t flip;
} ACS_DisplaySettings;

typedef struct ACS_Transformation {
  int32_t panX;
  int32_t panY;
  float scale;
  float rotation;
} ACS_Transformation;

/* ---- Callback signatures -------------------------------------------------- */
typedef void (*ACS_OnImageReceived)(void* context);
typedef void (*ACS_OnError)(ACS_Error error, void* context);
typedef void (*ACS_OnDisconnected)(ACS_Error error, void* context);
typedef void (*ACS_OnCameraFound)(const ACS_DiscoveredCamera* camera, void* context);
typedef void (*ACS_OnCameraLost)(const ACS_Identity* identity, void* context);
typedef void (*ACS_OnDiscoveryFinished)(uint32_t commInterface, void* context);
typedef void (*ACS_OnDiscoveryError)(uint32_t commInterface, ACS_Error error, void* context);
typedef void (*ACS_WithThermalImageFunc)(ACS_ThermalImage* image, void* context);
typedef void (*ACS_WithFrameFunc)(const ACS_Frame* frame, void* context);
typedef void (*ACS_ForEachEnumerateFunc)(size_t index, void* item, void* context);

/* ---- Errors and strings ------------------------------------------------- */
ACS_API ACS_Error ACS_getLastError(void);
ACS_API int32_t ACS_getLastErrorCode(void);
/* Detail text of the last error; borrowed, NULL when there is none. */
ACS_API const char* ACS_getLastErrorMessage(void);
/* Text of an error code; an owned string object. */
ACS_API ACS_String* ACS_getErrorMessage(ACS_Error error);
ACS_API const char* ACS_String_get(const ACS_String* string);
ACS_API void ACS_String_free(ACS_String* string);
ACS_API ACS_NativeString* ACS_NativeString_createFrom(const char* utf8);
ACS_API const ACS_NativeChar* ACS_NativeString_get(const ACS_NativeString* string);
ACS_API void ACS_NativeString_free(ACS_NativeString* string);

/* ---- Thermal image: opening, temperatures, statistics ----------------------- */
ACS_API ACS_ThermalImage* ACS_ThermalImage_alloc(void);
ACS_API void ACS_ThermalImage_free(ACS_ThermalImage* image);
ACS_API void ACS_ThermalImage_openFromFile(ACS_ThermalImage* image, const ACS_NativeChar* path);
/* Also accepts the file's bytes: opens an in-memory radiometric JPEG or FFF. */
ACS_API void ACS_ThermalImage_openFromMemory(ACS_ThermalImage* image, const uint8_t* data, size_t size);
ACS_API ACS_ThermalImage* ACS_ThermalImage_create(int32_t width, int32_t height);
ACS_API bool ACS_ThermalImage_isThermalImageFromFile(const char* utf8Path);
ACS_API int32_t ACS_ThermalImage_getWidth(const ACS_ThermalImage* image);
ACS_API int32_t ACS_ThermalImage_getHeight(const ACS_ThermalImage* image);
ACS_API ACS_ThermalValue ACS_ThermalImage_getValueAt(const ACS_ThermalImage* image, int32_t x, int32_t y);
/* Fills `buffer` (bufferSize bytes) row by row with the temperatures of `area`. */
ACS_API void ACS_ThermalImage_getValues(const ACS_ThermalImage* image, double* buffer, size_t bufferSize,
                                        const ACS_Rectangle* area);
/* Raw 16-bit counts of `area`, row by row (bufferSize in bytes). */
ACS_API void ACS_ThermalImage_getRawValues(const ACS_ThermalImage* image, uint16_t* buffer, size_t bufferSize,
                                           const ACS_Rectangle* area);
ACS_API const ACS_ImageStatistics* ACS_ThermalImage_getStatistics(ACS_ThermalImage* image);
ACS_API ACS_ThermalValue ACS_ImageStatistics_getMin(const ACS_ImageStatistics* stats);
ACS_API ACS_ThermalValue ACS_ImageStatistics_getMax(const ACS_ImageStatistics* stats);
ACS_API ACS_ThermalValue ACS_ImageStatistics_getAverage(const ACS_ImageStatistics* stats);
ACS_API ACS_ThermalValue ACS_ImageStatistics_getStandardDeviation(const ACS_ImageStatistics* stats);
ACS_API ACS_Point ACS_ImageStatistics_getHotSpot(const ACS_ImageStatistics* stats);
ACS_API ACS_Point ACS_ImageStatistics_getColdSpot(const ACS_ImageStatistics* stats);
/* Pixels without a temperature (outside the calibration), which the
 * statistics above leave out. */
ACS_API size_t ACS_ImageStatistics_getInvalidPixelCount(const ACS_ImageStatistics* stats);
/* Pixels with a temperature outside the camera's calibrated range (its
 * measuring range), which the statistics above include. */
ACS_API size_t ACS_ImageStatistics_getOutOfRangePixelCount(const ACS_ImageStatistics* stats);
ACS_API void ACS_ThermalImage_setTemperatureUnit(ACS_ThermalImage* image, int32_t unit);
ACS_API int32_t ACS_ThermalImage_getTemperatureUnit(const ACS_ThermalImage* image);

/* ---- Colour mapping, fusion, rendering ------------------------------------ */
ACS_API void ACS_ThermalImage_setPalettePreset(ACS_ThermalImage* image, int32_t preset);
ACS_API ACS_Palette* ACS_ThermalImage_getPalette(const ACS_ThermalImage* image);
ACS_API const char* ACS_Palette_getName(const ACS_Palette* palette);
/* The palette's colour table, coldest entry first (the colours spread over the
 * span). An index past the end fails with ACS_ERR_OUT_OF_RANGE and gives black. */
ACS_API size_t ACS_Palette_getColorCount(const ACS_Palette* palette);
ACS_API ACS_Rgb ACS_Palette_getColor(const ACS_Palette* palette, size_t index);
ACS_API void ACS_Palette_free(ACS_Palette* palette);
ACS_API ACS_Scale* ACS_ThermalImage_getScale(ACS_ThermalImage* image);
ACS_API ACS_ThermalValue ACS_Scale_getScaleMin(const ACS_Scale* scale);
ACS_API ACS_ThermalValue ACS_Scale_getScaleMax(const ACS_Scale* scale);
ACS_API void ACS_Scale_setScale(ACS_Scale* scale, ACS_ThermalValue min, ACS_ThermalValue max);
ACS_API int32_t ACS_ThermalImage_getColorDistributionMode(const ACS_ThermalImage* image);
ACS_API void ACS_ThermalImage_setColorDistributionMode(ACS_ThermalImage* image, int32_t mode);
/* Where the rendered picture's colours put each of count temperatures (in
 * the image's unit) under the current span and colour distribution: 0 at
 * the span's low end, 1 at its high end, beyond [0, 1] outside the span, NaN
 * without a valid temperature. For the filtering distributions (DDE, ADE,
 * FSX, LCE) it is the curve they start from. A colour scale places its
 * labels by it. */
ACS_API void ACS_ThermalImage_getPalettePositions(ACS_ThermalImage* image, const double* temperatures,
                                                  double* positions, size_t count);
/* 0 = 0°, 1 = 90°, 2 = 180°, 3 = 270° clockwise. */
ACS_API void ACS_ThermalImage_setRotationAngle(ACS_ThermalImage* image, int32_t angle);
/* The thermal image's place in the picture the renderer gives for the current
   fusion mode and rotation: the whole picture in thermal-only mode, the
   infrared field of the visual photo in visual and picture-in-picture modes.
   With a rotation the area is rotated with the picture. */
ACS_API ACS_InfraredArea ACS_ThermalImage_getInfraredArea(ACS_ThermalImage* image);

ACS_API ACS_Fusion* ACS_ThermalImage_getFusion(ACS_ThermalImage* image);
ACS_API int32_t ACS_Fusion_getCurrentFusionMode(const ACS_Fusion* fusion);
ACS_API void ACS_Fusion_setFusionMode(ACS_Fusion* fusion, int32_t mode);
ACS_API void ACS_Fusion_setMsx(ACS_Fusion* fusion, ACS_Fusion_MsxSettings settings);
ACS_API ACS_Fusion_MsxSettings ACS_Fusion_getMsx(const ACS_Fusion* fusion);
ACS_API void ACS_Fusion_setPictureInPicture(ACS_Fusion* fusion, ACS_Fusion_PipSettings settings);
ACS_API ACS_Fusion_PipSettings ACS_Fusion_getPictureInPicture(const ACS_Fusion* fusion);
ACS_API void ACS_Fusion_setVisualOnly(ACS_Fusion* fusion, ACS_Fusion_VisualOnlySettings settings);
ACS_API void ACS_Fusion_setBlending(ACS_Fusion* fusion, ACS_Fusion_BlendingSettings settings);
/* Copies the decoded visual photo (RGBA) into `buffer`; 0 x 0 when none. */
ACS_API void ACS_Fusion_getVisualData(const ACS_Fusion* fusion, ACS_ImageBuffer* buffer);

ACS_API ACS_ImageBuffer* ACS_ImageBuffer_alloc(void);
ACS_API void ACS_ImageBuffer_free(ACS_ImageBuffer* buffer);
ACS_API int32_t ACS_ImageBuffer_getWidth(const ACS_ImageBuffer* buffer);
ACS_API int32_t ACS_ImageBuffer_getHeight(const ACS_ImageBuffer* buffer);
ACS_API int32_t ACS_ImageBuffer_getStride(const ACS_ImageBuffer* buffer);
ACS_API int32_t ACS_ImageBuffer_getBytesPerPixel(const ACS_ImageBuffer* buffer);
ACS_API int32_t ACS_ImageBuffer_getColorSpace(const ACS_ImageBuffer* buffer);
ACS_API const uint8_t* ACS_ImageBuffer_getData(const ACS_ImageBuffer* buffer);

ACS_API ACS_ImageColorizer* ACS_ImageColorizer_alloc(ACS_ThermalImage* image);
ACS_API void ACS_ImageColorizer_free(ACS_ImageColorizer* colorizer);
ACS_API ACS_Colorizer* ACS_ImageColorizer_asColorizer(ACS_ImageColorizer* colorizer);
ACS_API ACS_Renderer* ACS_Colorizer_asRenderer(ACS_Colorizer* colorizer);
ACS_API void ACS_Colorizer_setAutoScale(ACS_Colorizer* colorizer, bool autoScale);
ACS_API bool ACS_Colorizer_getAutoScale(const ACS_Colorizer* colorizer);
ACS_API void ACS_Colorizer_setPalettePreset(ACS_Colorizer* colorizer, int32_t preset);
ACS_API void ACS_Renderer_setOutputColorSpace(ACS_Renderer* renderer, int32_t colorSpace);
ACS_API void ACS_Renderer_update(ACS_Renderer* renderer);
ACS_API const ACS_ImageBuffer* ACS_Renderer_getImage(ACS_Renderer* renderer);

/* ---- Metadata and thermal parameters ------------------------------------ */
ACS_API ACS_Image_CameraInformation* ACS_ThermalImage_getCameraInformation(const ACS_ThermalImage* image);
ACS_API void ACS_Image_CameraInformation_free(ACS_Image_CameraInformation* info);
ACS_API const char* ACS_Image_CameraInformation_getProgramVersion(const ACS_Image_CameraInformation* info);
ACS_API const char* ACS_Image_CameraInformation_getModelName(const ACS_Image_CameraInformation* info);
ACS_API const char* ACS_Image_CameraInformation_getSerialNumber(const ACS_Image_CameraInformation* info);
ACS_API const char* ACS_Image_CameraInformation_getLens(const ACS_Image_CameraInformation* info);
ACS_API const char* ACS_Image_CameraInformation_getFilter(const ACS_Image_CameraInformation* info);
ACS_API ACS_ThermalValue ACS_Image_CameraInformation_getRangeMin(const ACS_Image_CameraInformation* info);
ACS_API ACS_ThermalValue ACS_Image_CameraInformation_getRangeMax(const ACS_Image_CameraInformation* info);
ACS_API uint16_t ACS_Image_CameraInformation_getHorizontalFoV(const ACS_Image_CameraInformation* info);
ACS_API float ACS_Image_CameraInformation_getFocalLength(const ACS_Image_CameraInformation* info);

ACS_API ACS_ThermalParameters* ACS_ThermalImage_getThermalParameters(ACS_ThermalImage* image);
ACS_API double ACS_ThermalParameters_getObjectDistance(const ACS_ThermalParameters* params);
ACS_API double ACS_ThermalParameters_getObjectEmissivity(const ACS_ThermalParameters* params);
ACS_API ACS_ThermalValue
ACS_ThermalParameters_getObjectReflectedTemperature(const ACS_ThermalParameters* params);
ACS_API double ACS_ThermalParameters_getRelativeHumidity(const ACS_ThermalParameters* params);
ACS_API ACS_ThermalValue ACS_ThermalParameters_getAtmosphericTemperature(const ACS_ThermalParameters* params);
ACS_API double ACS_ThermalParameters_getAtmosphericTransmission(const ACS_ThermalParameters* params);
ACS_API ACS_ThermalValue
ACS_ThermalParameters_getExternalOpticsTemperature(const ACS_ThermalParameters* params);
ACS_API double ACS_ThermalParameters_getExternalOpticsTransmission(const ACS_ThermalParameters* params);
ACS_API void ACS_ThermalParameters_setObjectDistance(ACS_ThermalParameters* params, double meters);
ACS_API void ACS_ThermalParameters_setObjectEmissivity(ACS_ThermalParameters* params, double emissivity);
ACS_API void ACS_ThermalParameters_setObjectReflectedTemperature(ACS_ThermalParameters* params,
                                                                 ACS_ThermalValue value);
ACS_API void ACS_ThermalParameters_setRelativeHumidity(ACS_ThermalParameters* params, double fraction);
ACS_API void ACS_ThermalParameters_setAtmosphericTemperature(ACS_ThermalParameters* params,
                                                             ACS_ThermalValue value);
ACS_API void ACS_ThermalParameters_setExternalOpticsTemperature(ACS_ThermalParameters* params,
                                                                ACS_ThermalValue value);
ACS_API void ACS_ThermalParameters_setExternalOpticsTransmission(ACS_ThermalParameters* params,
                                                                 double fraction);

ACS_API ACS_GpsInformation ACS_ThermalImage_getGpsInformation(const ACS_ThermalImage* image);
ACS_API ACS_VoiceAnnotation* ACS_ThermalImage_getVoiceAnnotation(const ACS_ThermalImage* image);
ACS_API size_t ACS_VoiceAnnotation_dataSize(const ACS_VoiceAnnotation* voice);
ACS_API int32_t ACS_VoiceAnnotation_format(const ACS_VoiceAnnotation* voice);
ACS_API const uint8_t* ACS_VoiceAnnotation_data(const ACS_VoiceAnnotation* voice);
ACS_API void ACS_VoiceAnnotation_free(ACS_VoiceAnnotation* voice);
/* Problems found in the opened file that did not stop the open (a record or
 * header failing its CRC-32 check) and settings that leave no pixel with a
 * temperature; one sentence per line, "" when there are none. An owned
 * string object (free it with ACS_String_free); NULL on failure. */
ACS_API ACS_String* ACS_ThermalImage_getWarnings(const ACS_ThermalImage* image);
/* The bytes of the image's index-th FFF record of the given type (directory
 * order; the frame it holds, for a recording's frame): up to bufferSize of
 * them are copied when buffer is not NULL. Returns the record's length, 0
 * when the image has no such record. */
ACS_API size_t ACS_ThermalImage_getRecordData(const ACS_ThermalImage* image, uint16_t type, size_t index,
                                              uint8_t* buffer, size_t bufferSize);
/* When the picture was taken, as the camera stored it: seconds since
 * 1970-01-01 UTC, milliseconds, and the camera's time zone as minutes east of
 * UTC (local time = UTC + offset). false, with nothing written and no error,
 * when the file stores no time. */
ACS_API bool ACS_ThermalImage_getDateTaken(const ACS_ThermalImage* image, int64_t* utcSeconds,
                                           int32_t* milliseconds, int32_t* utcOffsetMinutes);

/* ---- Saving ----------------------------------------------------------------- */
ACS_API void ACS_ThermalImage_saveAs(ACS_ThermalImage* image, const ACS_NativeChar* path, int32_t format);
ACS_API void ACS_ThermalImage_saveAsWithOverlay(ACS_ThermalImage* image, const ACS_NativeChar* path,
                                                const ACS_ImageBuffer* overlay, int32_t format);

/* ---- Measurements ------------------------------------------------------------ */
ACS_API ACS_Measurements* ACS_ThermalImage_getMeasurements(ACS_ThermalImage* image);

#define ACS_DECLARE_MEASUREMENT_LIST(Kind)                                                             \
  ACS_API ACS_ListMeasurement##Kind* ACS_Measurements_getAll##Kind##s(ACS_Measurements* measurements); \
  ACS_API size_t ACS_ListMeasurement##Kind##_size(const ACS_ListMeasurement##Kind* list);              \
  ACS_API ACS_Measurement##Kind* ACS_ListMeasurement##Kind##_item(ACS_ListMeasurement##Kind* list,     \
                                                                  size_t index);                       \
  ACS_API void ACS_ListMeasurement##Kind##_free(ACS_ListMeasurement##Kind* list);                      \
  ACS_API ACS_MeasurementShape* ACS_Measurement##Kind##_asMeasurementShape(ACS_Measurement##Kind* item);
ACS_DECLARE_MEASUREMENT_LIST(Spot)
ACS_DECLARE_MEASUREMENT_LIST(Rectangle)
ACS_DECLARE_MEASUREMENT_LIST(Ellipse)
ACS_DECLARE_MEASUREMENT_LIST(Polyline)
ACS_DECLARE_MEASUREMENT_LIST(Line)
ACS_DECLARE_MEASUREMENT_LIST(Delta)
ACS_DECLARE_MEASUREMENT_LIST(Reference)
#undef ACS_DECLARE_MEASUREMENT_LIST

ACS_API int32_t ACS_MeasurementShape_getId(const ACS_MeasurementShape* shape);
ACS_API ACS_String* ACS_MeasurementShape_getLabel(const ACS_MeasurementShape* shape);
ACS_API void ACS_MeasurementShape_setLabel(ACS_MeasurementShape* shape, const char* utf8Label);

ACS_API ACS_Point ACS_MeasurementSpot_getPosition(const ACS_MeasurementSpot* spot);
ACS_API ACS_ThermalValue ACS_MeasurementSpot_getValue(const ACS_MeasurementSpot* spot);
ACS_API ACS_Point ACS_MeasurementRectangle_getPosition(const ACS_MeasurementRectangle* rectangle);
ACS_API ACS_MeasurementArea* ACS_MeasurementRectangle_asMeasurementArea(ACS_MeasurementRectangle* rectangle);
ACS_API int32_t ACS_MeasurementArea_getWidth(const ACS_MeasurementArea* area);
ACS_API int32_t ACS_MeasurementArea_getHeight(const ACS_MeasurementArea* area);
ACS_API ACS_Point ACS_MeasurementEllipse_getPosition(const ACS_MeasurementEllipse* ellipse);
ACS_API int32_t ACS_MeasurementEllipse_getRadiusX(const ACS_MeasurementEllipse* ellipse);
ACS_API int32_t ACS_MeasurementEllipse_getRadiusY(const ACS_MeasurementEllipse* ellipse);
ACS_API ACS_ListPoint* ACS_MeasurementPolyline_getPolylinePoints(const ACS_MeasurementPolyline* polyline);
ACS_API void ACS_MeasurementPolyline_offsetPolyline(ACS_MeasurementPolyline* polyline, int32_t dx,
                                                    int32_t dy);
ACS_API ACS_MeasurementMarker* ACS_MeasurementLine_asMeasurementMarker(ACS_MeasurementLine* line);
/* Minimum, maximum and mean of the pixels a rectangle, ellipse, polyline or
 * line covers inside the image, in the image's unit, with the first pixel of
 * each extreme: the values a marker of the shape shows. False, with no
 * error, when the shape covers no pixel of the image or has no area. */
typedef struct ACS_ShapeValues {
  ACS_ThermalValue min;
  ACS_ThermalValue max;
  ACS_ThermalValue average;
  ACS_Point minPosition;
  ACS_Point maxPosition;
} ACS_ShapeValues;
ACS_API bool ACS_MeasurementShape_getValues(const ACS_MeasurementShape* shape, ACS_ShapeValues* values);
ACS_API ACS_ThermalValue ACS_MeasurementMarker_getMinValue(const ACS_MeasurementMarker* marker);
ACS_API ACS_ThermalValue ACS_MeasurementMarker_getMaxValue(const ACS_MeasurementMarker* marker);
ACS_API ACS_ThermalValue ACS_MeasurementMarker_getAvgValue(const ACS_MeasurementMarker* marker);
ACS_API bool ACS_MeasurementMarker_getMinMarker(const ACS_MeasurementMarker* marker);
ACS_API bool ACS_MeasurementMarker_getMaxMarker(const ACS_MeasurementMarker* marker);
ACS_API ACS_Point ACS_MeasurementMarker_getMinMarkerPosition(const ACS_MeasurementMarker* marker);
ACS_API ACS_Point ACS_MeasurementMarker_getMaxMarkerPosition(const ACS_MeasurementMarker* marker);
ACS_API ACS_ThermalDelta ACS_MeasurementDelta_getDeltaValue(const ACS_MeasurementDelta* delta);
ACS_API ACS_ThermalValue ACS_MeasurementReference_getValue(const ACS_MeasurementReference* reference);
ACS_API void ACS_MeasurementReference_setValue(ACS_MeasurementReference* reference, ACS_ThermalValue value);

ACS_API ACS_MeasurementSpot* ACS_Measurements_addSpot(ACS_Measurements* measurements, int32_t x, int32_t y);
ACS_API ACS_MeasurementRectangle* ACS_Measurements_addRectangle(ACS_Measurements* measurements, int32_t x,
                                                                int32_t y, int32_t width, int32_t height,
                                                                bool markerMin, bool markerMax);
ACS_API ACS_MeasurementEllipse* ACS_Measurements_addEllipse(ACS_Measurements* measurements, int32_t cx,
                                                            int32_t cy, int32_t rx, int32_t ry,
                                                            bool markerMin, bool markerMax);
ACS_API ACS_MeasurementPolyline* ACS_Measurements_addPolyline(ACS_Measurements* measurements,
                                                              const ACS_ListPoint* points, bool markerMin,
                                                              bool markerMax);
ACS_API ACS_MeasurementReference* ACS_Measurements_addReference(ACS_Measurements* measurements,
                                                                ACS_ThermalValue value);
ACS_API bool ACS_Measurements_removeSpot(ACS_Measurements* measurements, int32_t id);
ACS_API bool ACS_Measurements_removeRectangle(ACS_Measurements* measurements, int32_t id);
ACS_API bool ACS_Measurements_removeEllipse(ACS_Measurements* measurements, int32_t id);
ACS_API bool ACS_Measurements_removePolyline(ACS_Measurements* measurements, int32_t id);
ACS_API bool ACS_Measurements_removeDelta(ACS_Measurements* measurements, int32_t id);
ACS_API bool ACS_Measurements_removeReference(ACS_Measurements* measurements, int32_t id);
ACS_API ACS_MeasurementSpot* ACS_Measurements_moveSpot(ACS_Measurements* measurements, int32_t id, int32_t x,
                                                       int32_t y);
ACS_API ACS_MeasurementRectangle* ACS_Measurements_moveRectangle(ACS_Measurements* measurements, int32_t id,
                                                                 int32_t x, int32_t y, int32_t width,
                                                                 int32_t height);
ACS_API ACS_MeasurementEllipse* ACS_Measurements_moveEllipse(ACS_Measurements* measurements, int32_t id,
                                                             int32_t cx, int32_t cy, int32_t rx, int32_t ry);
ACS_API ACS_MeasurementPolyline* ACS_Measurements_movePolyline(ACS_Measurements* measurements, int32_t id,
                                                               const ACS_ListPoint* points);
ACS_API ACS_MeasurementSpot* ACS_Measurements_findSpot(ACS_Measurements* measurements, int32_t id);
ACS_API ACS_MeasurementRectangle* ACS_Measurements_findRectangle(ACS_Measurements* measurements, int32_t id);
ACS_API ACS_MeasurementEllipse* ACS_Measurements_findEllipse(ACS_Measurements* measurements, int32_t id);
ACS_API ACS_MeasurementPolyline* ACS_Measurements_findPolyline(ACS_Measurements* measurements, int32_t id);

ACS_API ACS_ListPoint* ACS_ListPoint_create(void);
ACS_API void ACS_ListPoint_free(ACS_ListPoint* list);
ACS_API size_t ACS_ListPoint_size(const ACS_ListPoint* list);
ACS_API ACS_Point ACS_ListPoint_item(const ACS_ListPoint* list, size_t index);
ACS_API void ACS_ListPoint_addPoints(ACS_ListPoint* list, const ACS_Point* points, size_t count);

/* ---- Isotherms -------------------------------------------------------------- */
/* An isotherm marks the pixels whose temperature meets its type's condition
 * and paints them with its fill in every rendering (colorizer, fusion views,
 * every output colour space, saved previews); later isotherms paint over
 * earlier ones. Temperatures are degrees Celsius whatever the image's unit
 * (the `unit` field is ignored on input, 0 = Celsius on output); humidity,
 * alarm level and insulation factor are percentages.
 *   ABOVE       temperature >= cutoff
 *   BELOW       temperature <= cutoff
 *   INTERVAL    between min and max, both included, either order
 *   HUMIDITY    condensation risk: at or below the surface temperature at which
 *               air of atmosphericTemperature and airHumidity reaches
 *               airHumidityAlarmLevel (Magnus formula over water, b = 17.62,
 *               c = 243.12 degC); the engine fills dewPointTemperature and
 *               thresholdTemperature
 *   INSULATION  thermal index (T - outdoor) / (indoor - outdoor) * 100 below
 *               insulationFactor; the engine fills insulationTemperature (the
 *               surface temperature at the factor)
 * Values a type cannot use (not finite, below absolute zero, a humidity or
 * alarm level outside (0, 100], an air temperature outside -100..100 degC)
 * fail with ACS_ERR_OUT_OF_RANGE, an unknown type, fill or blending mode with
 * ACS_ERR_INVALID_ARGUMENT; the isotherm then stays as it was.
 * Fills (ACS_Isotherm_FillMode):
 *   BLENDED_COLOR  color (full-range BT.601, see ACS_Ycbcr_fromRgb) by
 *                  blendingMode: SOLID the colour; TRANSPARENT half colour,
 *                  half palette colour; FOLLOW_Y the colour's Cb, Cr with the
 *                  palette colour's luminance; LINKED_Y the colour's Cb, Cr
 *                  with a luminance halfway between the colour's and the
 *                  palette colour's.
 *   PALETTE        palette.colors points to 256 ACS_Ycbcr, coldest first
 *                  (copied); a marked pixel takes the entry at its palette
 *                  colour's luminance.
 * An image holds at most 256 isotherms (ACS_Isotherms_add fails with
 * ACS_ERR_OUT_OF_RANGE beyond). Ids are unique within the image, never change
 * and are not given again after a removal. The handle ACS_Isotherms_add returns is valid until the
 * isotherm is removed; a list's items stay valid until the list is freed.
 * Saving keeps the isotherms (docs/isotherm-record.md). */
ACS_API ACS_Isotherms* ACS_ThermalImage_getIsotherms(ACS_ThermalImage* image);
ACS_API size_t ACS_Isotherms_size(const ACS_Isotherms* isotherms);
ACS_API ACS_Isotherm* ACS_Isotherms_add(ACS_Isotherms* isotherms, const ACS_Isotherm_Type* type,
                                        const ACS_Isotherm_FillMode* fill);
ACS_API ACS_ListIsotherm* ACS_Isotherms_getAll(ACS_Isotherms* isotherms);
ACS_API void ACS_Isotherms_remove(ACS_Isotherms* isotherms, size_t id);
ACS_API void ACS_Isotherms_clear(ACS_Isotherms* isotherms);
ACS_API size_t ACS_ListIsotherm_size(const ACS_ListIsotherm* list);
ACS_API ACS_Isotherm* ACS_ListIsotherm_item(ACS_ListIsotherm* list, size_t index);
ACS_API void ACS_ListIsotherm_free(ACS_ListIsotherm* list);
ACS_API size_t ACS_Isotherm_getId(const ACS_Isotherm* isotherm);
ACS_API void ACS_Isotherm_setType(ACS_Isotherm* isotherm, const ACS_Isotherm_Type* type);
ACS_API void ACS_Isotherm_setFillMode(ACS_Isotherm* isotherm, const ACS_Isotherm_FillMode* fill);
/* The type record as the engine completed it, and the fill (a palette fill's
   colors stay valid until the isotherm changes or goes). */
ACS_API ACS_Isotherm_Type ACS_Isotherm_getType(const ACS_Isotherm* isotherm);
ACS_API ACS_Isotherm_FillMode ACS_Isotherm_getFillMode(const ACS_Isotherm* isotherm);
/* Full-range BT.601 (JFIF), the conversion of the palette records. */
ACS_API ACS_Ycbcr ACS_Ycbcr_fromRgb(ACS_Rgb rgb);
ACS_API ACS_Rgb ACS_Rgb_fromYcbcr(ACS_Ycbcr ycbcr);

/* ---- Sequences ---------------------------------------------------------------- */
/* A player's frames are one image object it owns and refills (getFrame and
 * getCurrentFrame return the same handle); the recorder's calls in the wrong
 * state fail with ACS_ERR_WRONG_STATE and change nothing. */
ACS_API ACS_ThermalSequencePlayer* ACS_ThermalSequencePlayer_alloc(const ACS_NativeChar* path);
ACS_API void ACS_ThermalSequencePlayer_free(ACS_ThermalSequencePlayer* player);
ACS_API size_t ACS_ThermalSequencePlayer_frameCount(const ACS_ThermalSequencePlayer* player);
ACS_API ACS_ThermalImage* ACS_ThermalSequencePlayer_getFrame(ACS_ThermalSequencePlayer* player, size_t index);
ACS_API ACS_ThermalImage* ACS_ThermalSequencePlayer_getCurrentFrame(ACS_ThermalSequencePlayer* player);
ACS_API void ACS_ThermalSequencePlayer_first(ACS_ThermalSequencePlayer* player);
ACS_API void ACS_ThermalSequencePlayer_last(ACS_ThermalSequencePlayer* player);
ACS_API bool ACS_ThermalSequencePlayer_next(ACS_ThermalSequencePlayer* player);
ACS_API bool ACS_ThermalSequencePlayer_previous(ACS_ThermalSequencePlayer* player);
ACS_API size_t ACS_ThermalSequencePlayer_getSelectedIndex(const ACS_ThermalSequencePlayer* player);
ACS_API void ACS_ThermalSequencePlayer_setSelectedIndex(ACS_ThermalSequencePlayer* player, size_t index);
ACS_API double ACS_ThermalSequencePlayer_getPlaybackRate(const ACS_ThermalSequencePlayer* player);
ACS_API void ACS_ThermalSequencePlayer_setPlaybackRate(ACS_ThermalSequencePlayer* player, double fps);
/* A recording is indexed in the background after its first frame: the
 * frames indexed so far, without waiting (*complete, when given, tells
 * whether that is all). frameCount, last, the playback rate, the damaged
 * frames and the warnings wait for the whole index. */
ACS_API size_t ACS_ThermalSequencePlayer_framesIndexed(const ACS_ThermalSequencePlayer* player,
                                                       bool* complete);
ACS_API size_t ACS_ThermalSequencePlayer_damagedFrameCount(const ACS_ThermalSequencePlayer* player);
/* One line per damaged frame, and why the frames end before the file does;
 * empty when the recording is whole. Freed with ACS_String_free. */
ACS_API ACS_String* ACS_ThermalSequencePlayer_getWarnings(const ACS_ThermalSequencePlayer* player);

ACS_API ACS_ThermalSequenceRecorder* ACS_ThermalSequenceRecorder_alloc(void);
ACS_API void ACS_ThermalSequenceRecorder_free(ACS_ThermalSequenceRecorder* recorder);
ACS_API void ACS_ThermalSequenceRecorder_start(ACS_ThermalSequenceRecorder* recorder,
                                               const ACS_NativeChar* path);
ACS_API void ACS_ThermalSequenceRecorder_stop(ACS_ThermalSequenceRecorder* recorder);
ACS_API void ACS_ThermalSequenceRecorder_pause(ACS_ThermalSequenceRecorder* recorder);
ACS_API void ACS_ThermalSequenceRecorder_resume(ACS_ThermalSequenceRecorder* recorder);
ACS_API void ACS_ThermalSequenceRecorder_addImage(ACS_ThermalSequenceRecorder* recorder,
                                                  const ACS_ThermalImage* image);
ACS_API size_t ACS_ThermalSequenceRecorder_getFrameCounter(const ACS_ThermalSequenceRecorder* recorder);
ACS_API size_t ACS_ThermalSequenceRecorder_getLostFramesCounter(const ACS_ThermalSequenceRecorder* recorder);
ACS_API size_t ACS_ThermalSequenceRecorder_elapsedMilliSeconds(const ACS_ThermalSequenceRecorder* recorder);
ACS_API int32_t ACS_ThermalSequenceRecorder_getState(const ACS_ThermalSequenceRecorder* recorder);
ACS_API void ACS_ThermalSequenceRecorder_Settings_setEnableCompression(ACS_ThermalSequenceRecorder* recorder,
                                                                       bool enabled);
ACS_API void ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeEnabled(
    ACS_ThermalSequenceRecorder* recorder, bool enabled);
ACS_API void ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeInMs(
    ACS_ThermalSequenceRecorder* recorder, size_t milliseconds);

/* ---- Camera discovery and connection ------------------------------------------ */
/* A scan sweeps the requested interfaces on a thread of its own until
 * ACS_Discovery_stop (or free, which stops first; both wait for a sweep in
 * progress, about 1 s on the network). Each sweep is compared with the one
 * before: onFound for a camera that appeared, onLost for one that is gone.
 * onFinished comes once per interface after its first sweep; onError when an
 * interface cannot be searched (ACS_ERR_NO_DEVICE_ACCESS: no permission, no
 * driver), with the thread's last error holding code and detail message
 * during the call, followed by onFinished for it. No callback starts after
 * stop returns. ACS_COMM_INTERFACE_EMULATOR lists the engine's emulated
 * cameras without any broadcast. The discovered camera and identity handed
 * to a callback live until it returns; ACS_Identity_copy keeps one. */
ACS_API ACS_Discovery* ACS_Discovery_alloc(void);
ACS_API void ACS_Discovery_free(ACS_Discovery* discovery);
ACS_API void ACS_Discovery_scan(ACS_Discovery* discovery, uint32_t interfaces, ACS_OnCameraFound onFound,
                                ACS_OnDiscoveryError onError, ACS_OnCameraLost onLost,
                                ACS_OnDiscoveryFinished onFinished, void* context);
ACS_API void ACS_Discovery_stop(ACS_Discovery* discovery);
ACS_API bool ACS_Discovery_isScanning(const ACS_Discovery* discovery);
ACS_API const char* ACS_DiscoveredCamera_getDisplayName(const ACS_DiscoveredCamera* camera);
ACS_API const ACS_Identity* ACS_DiscoveredCamera_getIdentity(const ACS_DiscoveredCamera* camera);
ACS_API const char* ACS_Identity_getIpAddress(const ACS_Identity* identity);
ACS_API ACS_Identity* ACS_Identity_copy(const ACS_Identity* identity);
ACS_API void ACS_Identity_free(ACS_Identity* identity);
ACS_API ACS_Identity* ACS_Identity_fromIpAddress(const char* ipAddress);
/* The camera's device id (as the transport layer names it, unique per camera;
 * a USB camera's only name); "" for an identity made from an address.
 * Borrowed. */
ACS_API const char* ACS_Identity_getDeviceId(const ACS_Identity* identity);

/* ACS_Camera_connect returns at once; a thread of the engine opens the camera.
 * ACS_Camera_isConnected tells when it is connected; while it is not, the
 * last error says why: ACS_ERR_WRONG_STATE while still connecting, the
 * failure (ACS_ERR_CAMERA_UNREACHABLE) after a failed connect,
 * ACS_ERR_CONNECTION_LOST after the connection was lost. A lost connection
 * (the camera stops answering, or a started stream gets no frame for 2 s)
 * calls onDisconnected once, on an engine thread, with that code; the
 * camera's streams then answer at once and fail their control calls.
 * A dual camera has the thermal stream at index 0 and the visual one at 1.
 * Stream handles stay valid until the camera is freed.
 * ACS_Camera_authenticate keeps the client's key and certificate in the
 * folder (created when missing): <baseName>.key (P-256, PEM, owner-only,
 * kept once made) and <baseName>.crt (self-signed X.509 for commonName,
 * written anew). GigE Vision and USB3 Vision know no client certificates, so
 * the answer is ACS_AUTH_STATUS_APPROVED; ACS_AUTH_STATUS_UNKNOWN with the
 * last error set when the files cannot be made. */
ACS_API ACS_Camera* ACS_Camera_alloc(void);
ACS_API void ACS_Camera_free(ACS_Camera* camera);
ACS_API void ACS_Camera_connect(ACS_Camera* camera, const ACS_Identity* identity, const void* reserved,
                                ACS_OnDisconnected onDisconnected, void* context, const void* reserved2);
ACS_API ACS_AuthenticationResponse ACS_Camera_authenticate(ACS_Camera* camera, const ACS_Identity* identity,
                                                           const char* certificateFolder,
                                                           const char* baseName, const char* commonName,
                                                           int32_t timeoutMs);
ACS_API void ACS_Camera_disconnect(ACS_Camera* camera);
ACS_API bool ACS_Camera_isConnected(const ACS_Camera* camera);
ACS_API size_t ACS_Camera_getStreamCount(const ACS_Camera* camera);
ACS_API ACS_Stream* ACS_Camera_getStream(ACS_Camera* camera, size_t index);

/* ---- Live streams ---------------------------------------------------------------- */
/* Frames arrive on the stream's acquisition thread: each is handed to the
 * streamers built on the stream and to the attached recorder, then onImage
 * runs (no lock held). onError reports a frame that could not be used, with
 * the thread's last error holding the detail. No callback starts after
 * ACS_Stream_stop returns. The frame rate is passed to the camera as given
 * (no clamping to the minimum and maximum). A recorder attached while
 * streaming records from the next frame; frames the camera sent but the
 * stream never received while it was attached (the recorder held the
 * thread up) count as lost frames of the recorder. detachRecorder waits for
 * a frame being recorded. A thermal streamer's renderer reports
 * ACS_ERR_NO_DATA until the first frame; withThermalImage calls func with the
 * streamer's image locked (no pixels before the first frame). The context
 * deleter, if any, runs when the stream is freed or started with another
 * context. */
ACS_API ACS_StreamSource* ACS_Stream_getSource(ACS_Stream* stream);
ACS_API void ACS_Stream_start(ACS_Stream* stream, ACS_OnImageReceived onImage, ACS_OnError onError,
                              ACS_CallbackContext context);
ACS_API void ACS_Stream_stop(ACS_Stream* stream);
ACS_API bool ACS_Stream_isStreaming(const ACS_Stream* stream);
ACS_API bool ACS_Stream_isThermal(const ACS_Stream* stream);
ACS_API bool ACS_Stream_isDual(const ACS_Stream* stream);
ACS_API double ACS_Stream_getFrameRate(const ACS_Stream* stream);
ACS_API void ACS_Stream_setFrameRate(ACS_Stream* stream, double hz);
ACS_API double ACS_Stream_getMinFrameRate(const ACS_Stream* stream);
ACS_API double ACS_Stream_getMaxFrameRate(const ACS_Stream* stream);
ACS_API void ACS_Stream_attachRecorder(ACS_Stream* stream, ACS_ThermalSequenceRecorder* recorder);
ACS_API void ACS_Stream_detachRecorder(ACS_Stream* stream);
ACS_API ACS_ThermalStreamer* ACS_ThermalStreamer_alloc_cpu(ACS_StreamSource* source);
ACS_API void ACS_ThermalStreamer_free(ACS_ThermalStreamer* streamer);
ACS_API ACS_Colorizer* ACS_ThermalStreamer_asColorizer(ACS_ThermalStreamer* streamer);
ACS_API ACS_Streamer* ACS_ThermalStreamer_asStreamer(ACS_ThermalStreamer* streamer);
ACS_API void ACS_ThermalStreamer_withThermalImage(ACS_ThermalStreamer* streamer,
                                                  ACS_WithThermalImageFunc func, void* context);
ACS_API ACS_VisualStreamer* ACS_VisualStreamer_alloc(ACS_StreamSource* source);
ACS_API void ACS_VisualStreamer_free(ACS_VisualStreamer* streamer);
ACS_API ACS_Streamer* ACS_VisualStreamer_asStreamer(ACS_VisualStreamer* streamer);
ACS_API ACS_Renderer* ACS_Streamer_asRenderer(ACS_Streamer* streamer);

#ifdef __cplusplus
}
#endif

#endif /* ATLAS_C_SDK_H */
