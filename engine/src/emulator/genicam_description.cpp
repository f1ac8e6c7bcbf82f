/*
 * Builds the GenICam XML that each emulated device hands its clients, and the table of registers
 * they may write. Both descriptions come from the same pieces, appended to one stream in a fixed
 * order: head() opens the document, image_and_acquisition() adds the picture and acquisition
 * nodes, and tail() closes it. The thermal description puts its camera constants, measuring
 * conditions and the visual device's address before the tail. Register addresses appear both in
 * the XML and in writable_registers(), and the two must agree.
 */
#include "emulator/genicam_description.h"

#include <cstdio>
#include <sstream>

#include "camera/camera_features.h"

namespace quarn::emulator {

namespace {

// Register addresses of Aravis's fake camera (arvfakecamera.h) and of the
// GigE Vision bootstrap block.
constexpr const char* kVendorAddress = "0x48";
constexpr const char* kModelAddress = "0x68";
constexpr const char* kVersionAddress = "0x88";
constexpr const char* kSerialAddress = "0xd8";

// 17 significant digits bring any finite double back unchanged when the client parses the text;
// 0.1 is written as 0.10000000000000001.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Describes a 4-byte unsigned big-endian register, reached through the port node "Device" that
// tail() defines. The access mode tells clients what to expect; which writes are accepted is set
// by writable_registers().
void int_reg(std::ostringstream& xml, const char* name, const char* address, const char* access) {
  xml << "<IntReg Name=\"" << name << "\"><Address>" << address << "</Address><Length>4</Length><AccessMode>"
      << access
      << "</AccessMode><pPort>Device</pPort><Sign>Unsigned</Sign><Endianess>BigEndian</Endianess></IntReg>\n";
}

void string_reg(std::ostringstream& xml, const char* name, const char* address, int length) {
  xml << "<StringReg Name=\"" << name << "\"><Address>" << address << "</Address><Length>" << length
      << "</Length><AccessMode>RO</AccessMode><pPort>Device</pPort></StringReg>\n";
}

// A value the camera keeps for its client (no register behind it).
void float_value(std::ostringstream& xml, const char* name, double value) {
  xml << "<Float Name=\"" << name << "\"><Value>" << number(value) << "</Value></Float>\n";
}

// Leaves the RegisterDescription element open for the nodes that follow, so tail() must come last.
// The Root category names ImageFormatControl and AcquisitionControl, which image_and_acquisition()
// defines.
void head(std::ostringstream& xml, const char* model) {
  xml << R"(<?xml version="1.0" encoding="utf-8"?>
<RegisterDescription ModelName=")"
      << model << "\" VendorName=\"" << kVendorName << R"(" StandardNameSpace="None"
  SchemaMajorVersion="1" SchemaMinorVersion="0" SchemaSubMinorVersion="1" MajorVersion="1" MinorVersion="0"
  SubMinorVersion="0" ToolTip="Quarn emulated camera" ProductGuid="0" VersionGuid="0"
  xmlns="http://www.genicam.org/GenApi/Version_1_0">
<Category Name="Root" NameSpace="Standard"><pFeature>DeviceControl</pFeature>
<pFeature>ImageFormatControl</pFeature><pFeature>AcquisitionControl</pFeature></Category>
<Category Name="DeviceControl" NameSpace="Standard"><pFeature>DeviceVendorName</pFeature>
<pFeature>DeviceModelName</pFeature><pFeature>DeviceVersion</pFeature><pFeature>DeviceID</pFeature></Category>
)";
  string_reg(xml, "DeviceVendorName", kVendorAddress, 32);
  string_reg(xml, "DeviceModelName", kModelAddress, 32);
  string_reg(xml, "DeviceVersion", kVersionAddress, 32);
  string_reg(xml, "DeviceID", kSerialAddress, 16);
  // Reads the same 16 bytes as DeviceID, so a client finds the serial number under either name.
  string_reg(xml, "DeviceSerialNumber", kSerialAddress, 16);
}

// The pixel format has a single entry, and pixel_value must be its code in decimal, because
// PayloadSize takes the bits per pixel from bits 16 to 23 of that register. Mono16 is 17825799, or
// 0x01100007, which gives 0x10 = 16 bits, so 640 x 480 pixels make 614400 bytes. RGB8 is 35127316,
// or 0x02180014, which gives 24 bits.
void image_and_acquisition(std::ostringstream& xml, const char* pixel_format, const char* pixel_value,
                           double max_rate) {
  // The frame rate is kept as a period in microseconds, and the converter divides 1000000 by one
  // to get the other: 50 frames per second is a period of 20000. The period's limits, 1000 to
  // 1000000, are repeated in writable_registers().
  xml << R"(<Category Name="ImageFormatControl" NameSpace="Standard"><pFeature>Width</pFeature>
<pFeature>Height</pFeature><pFeature>PixelFormat</pFeature></Category>
<Integer Name="SensorWidth"><pValue>SensorWidthRegister</pValue></Integer>
<Integer Name="SensorHeight"><pValue>SensorHeightRegister</pValue></Integer>
<Integer Name="Width"><pValue>WidthRegister</pValue><Min>1</Min><pMax>SensorWidth</pMax><Inc>1</Inc></Integer>
<Integer Name="Height"><pValue>HeightRegister</pValue><Min>1</Min><pMax>SensorHeight</pMax><Inc>1</Inc></Integer>
<Integer Name="OffsetX"><pValue>OffsetXRegister</pValue><Min>0</Min><Max>0</Max><Inc>1</Inc></Integer>
<Integer Name="OffsetY"><pValue>OffsetYRegister</pValue><Min>0</Min><Max>0</Max><Inc>1</Inc></Integer>
<Enumeration Name="PixelFormat" NameSpace="Standard"><EnumEntry Name=")"
      << pixel_format << "\"><Value>" << pixel_value << R"(</Value></EnumEntry>
<pValue>PixelFormatRegister</pValue></Enumeration>
<Category Name="AcquisitionControl" NameSpace="Standard"><pFeature>AcquisitionMode</pFeature>
<pFeature>AcquisitionStart</pFeature><pFeature>AcquisitionStop</pFeature>
<pFeature>AcquisitionFrameRate</pFeature></Category>
<Command Name="AcquisitionStart"><pValue>AcquisitionCommandRegister</pValue><CommandValue>1</CommandValue></Command>
<Command Name="AcquisitionStop"><pValue>AcquisitionCommandRegister</pValue><CommandValue>0</CommandValue></Command>
<Enumeration Name="AcquisitionMode"><EnumEntry Name="Continuous"><Value>1</Value></EnumEntry>
<EnumEntry Name="SingleFrame"><Value>2</Value></EnumEntry><pValue>AcquisitionModeRegister</pValue></Enumeration>
<Float Name="AcquisitionFrameRate"><pValue>AcquisitionFrameRateConverter</pValue><Min>1</Min><Max>)"
      << number(max_rate) << R"(</Max></Float>
<Converter Name="AcquisitionFrameRateConverter"><FormulaTo>(1000000 / FROM)</FormulaTo>
<FormulaFrom>(1000000 / TO)</FormulaFrom><pValue>AcquisitionFramePeriod</pValue></Converter>
<Integer Name="AcquisitionFramePeriod"><pValue>AcquisitionFramePeriodRegister</pValue><Min>1000</Min>
<Max>1000000</Max></Integer>
<Enumeration Name="TriggerMode"><EnumEntry Name="Off"><Value>0</Value></EnumEntry>
<pValue>TriggerModeRegister</pValue></Enumeration>
<IntSwissKnife Name="PayloadSize"><pVariable Name="WIDTH">Width</pVariable><pVariable Name="HEIGHT">Height</pVariable>
<pVariable Name="PIXELFORMAT">PixelFormatRegister</pVariable>
<Formula>WIDTH * HEIGHT * ((PIXELFORMAT&gt;&gt;16)&amp;0xFF) / 8</Formula></IntSwissKnife>
<Integer Name="TLParamsLocked"><Value>0</Value><Min>0</Min><Max>1</Max></Integer>
)";
  // Each register node named by a pValue above is defined here; without it that feature would
  // point at nothing.
  int_reg(xml, "SensorWidthRegister", "0x11c", "RO");
  int_reg(xml, "SensorHeightRegister", "0x118", "RO");
  int_reg(xml, "WidthRegister", "0x100", "RW");
  int_reg(xml, "HeightRegister", "0x104", "RW");
  int_reg(xml, "OffsetXRegister", "0x130", "RW");
  int_reg(xml, "OffsetYRegister", "0x134", "RW");
  int_reg(xml, "PixelFormatRegister", "0x128", "RW");
  int_reg(xml, "AcquisitionCommandRegister", "0x124", "WO");
  int_reg(xml, "AcquisitionModeRegister", "0x12c", "RW");
  int_reg(xml, "AcquisitionFramePeriodRegister", "0x138", "RW");
  int_reg(xml, "TriggerModeRegister", "0x300", "RW");
}

void tail(std::ostringstream& xml) {
  // The Port node is the target of the pPort in each register node.
  xml << "<Port Name=\"Device\" NameSpace=\"Standard\"></Port>\n</RegisterDescription>\n";
}

}  // namespace

std::string thermal_genicam_xml(const live::SceneFormat& format, const std::string& visual_address) {
  std::ostringstream xml;
  head(xml, kThermalModelName);
  image_and_acquisition(xml, "Mono16", "17825799", 60.0);
  namespace f = quarn::camera::features;
  const auto& planck = format.calibration.planck;
  const auto& air = format.calibration.atmosphere;
  // R is R1/R2 (the curve needs only their ratio).
  float_value(xml, f::kPlanckR, planck.r1 / planck.r2);
  float_value(xml, f::kPlanckB, planck.b);
  float_value(xml, f::kPlanckF, planck.f);
  float_value(xml, f::kPlanckO, planck.o);
  float_value(xml, f::kAtmosphereX, air.x);
  float_value(xml, f::kAtmosphereAlpha1, air.alpha1);
  float_value(xml, f::kAtmosphereAlpha2, air.alpha2);
  float_value(xml, f::kAtmosphereBeta1, air.beta1);
  float_value(xml, f::kAtmosphereBeta2, air.beta2);
  const auto& p = format.parameters;
  float_value(xml, f::kEmissivity, p.emissivity);
  float_value(xml, f::kDistance, p.distance_m);
  float_value(xml, f::kReflectedTemperature, p.reflected_k);
  float_value(xml, f::kAtmosphericTemperature, p.atmospheric_k);
  float_value(xml, f::kRelativeHumidity, p.relative_humidity);
  float_value(xml, f::kWindowTemperature, p.window_k);
  float_value(xml, f::kWindowTransmission, p.window_transmission);
  // The address goes in unescaped, so it must hold no XML markup; a dotted IPv4 address has none.
  xml << "<String Name=\"" << f::kVisualCompanion << "\"><Value>" << visual_address << "</Value></String>\n";
  tail(xml);
  return xml.str();
}

std::vector<WritableRegister> writable_registers(uint32_t width, uint32_t height, uint32_t pixel_format) {
  // The stream channel's packet size: the size itself, plus the fire-test,
  // do-not-fragment and byte-order flags in the top bits.
  constexpr uint32_t kPacketSizeFlags = 0xE0000000;
  return {
      {gvcp::kControlChannelPrivilege, 0, 7, 0x7},
      {gvcp::kHeartbeatTimeout, 100, 60000},
      {gvcp::kStreamChannelPort, 0, 0xFFFF, 0xFFFF},
      {gvcp::kStreamChannelPacketSize, 576, 16384, 0xFFFF, kPacketSizeFlags},
      {gvcp::kStreamChannelDestination, 0x7F000000, 0x7FFFFFFF},
      {0x100, width, width},
      {0x104, height, height},
      {0x130, 0, 0},
      {0x134, 0, 0},
      {0x128, pixel_format, pixel_format},
      {0x124, 0, 1},
      {0x12c, 1, 2},
      {0x138, 1000, 1000000},
      {0x300, 0, 0},
  };
}

// Has neither measuring constants nor a companion address: the link between the pair is given by
// the thermal device alone.
std::string visual_genicam_xml() {
  std::ostringstream xml;
  head(xml, kVisualModelName);
  image_and_acquisition(xml, "RGB8", "35127316", 60.0);
  tail(xml);
  return xml.str();
}

}  // namespace quarn::emulator
