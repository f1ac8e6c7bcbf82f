#!/usr/bin/env python3
"""Writes synthetic seed inputs into fuzz/corpus/<target>/: those of the
firmware-lookup and translation-file targets, and an engine seed with an
embedded photo (derived from the engine's synthetic FFF seed with GPS, voice
and picture-in-picture records). Run again after changing a seed."""
import pathlib
import struct
import zlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def exif_jpeg(software: bytes, little: bool, inline: bool = False) -> bytes:
    """A JPEG start with an APP1 Exif block whose first directory holds the
    software tag (0x131, ASCII), stored inline or after the directory."""
    order = "<" if little else ">"
    count = len(software)
    directory_at = 8
    value_at = directory_at + 2 + 12 + 4
    value = software if inline else struct.pack(order + "I", value_at)
    entry = struct.pack(order + "HHI", 0x131, 2, count) + value.ljust(4, b"\0")
    tiff = (b"II" if little else b"MM") + struct.pack(order + "HI", 42, directory_at)
    tiff += struct.pack(order + "H", 1) + entry + struct.pack(order + "I", 0)
    if not inline:
        tiff += software
    app1 = b"Exif\0\0" + tiff
    return b"\xff\xd8\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + b"\0" * 100


FIRMWARE = {
    "exif_le_offset.jpg": exif_jpeg(b"1.2.3 build 45\0", little=True),
    "exif_be_offset.jpg": exif_jpeg(b"Firmware 7.0\0", little=False),
    "exif_le_inline.jpg": exif_jpeg(b"v1\0", little=True, inline=True),
    "exif_placeholder.jpg": exif_jpeg(b"Common_dll 1.0\0", little=True),
    "exif_non_ascii.jpg": exif_jpeg(b"ver \xe9\xff 2\0", little=False),
}

TRANSLATIONS = {
    "plain.json": '{"open": "Open", "save": "Save"}',
    "placeholders.json": '{"count": "{current} of {total}", "braces": "{{literal}} {name}", "bad": "{"}',
    "escapes.json": '{"esc": "tab\\t quote\\" \\u00e9 \\ud83d\\ude00 \\/ \\\\"}',
    "lone_surrogate.json": '{"lone": "\\ud800"}',
    "not_text.json": '{"n": 3, "a": [], "o": {}}',
    "empty.json": "{}",
    "unicode.json": '{"ja": "日本語 {name}", "de": "Größe"}',
    "trailing.json": '{"a": "b"} x',
}


def png_rgb8(width: int, height: int) -> bytes:
    """A PNG of 8-bit triples (the camera stores Y, Cb, Cr in them)."""
    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(
        b"\0" + bytes(v for x in range(width) for v in ((x * 31 + y * 17) % 256, 128, 128 + x))
        for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def with_photo(fff: bytes, photo: bytes, width: int, height: int) -> bytes:
    """The FFF block with one more directory entry: an embedded image record
    (type 0x0E, 32-byte geometry header with marker 3) appended at its end."""
    directory, slots, used = struct.unpack_from(">III", fff, 0x18)
    records = used - 1
    assert records < slots, "no free directory slot"
    geometry = struct.pack("<HHH", 3, width, height).ljust(32, b"\0")
    record = geometry + photo
    entry = struct.pack(">HHIIII", 0x0E, 0, 100, 1, len(fff), len(record)).ljust(32, b"\0")
    out = bytearray(fff)
    struct.pack_into(">I", out, 0x20, used + 1)
    out[directory + 32 * records:directory + 32 * (records + 1)] = entry
    return bytes(out) + record


def write(target: str, seeds: dict) -> None:
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, content in seeds.items():
        data = content.encode("utf-8") if isinstance(content, str) else content
        (folder / name).write_bytes(data)


base = (CORPUS / "fuzz_engine_open" / "fff_with_gps_voice_pip.fff").read_bytes()
ENGINE = {"fff_with_png_photo.fff": with_photo(base, png_rgb8(12, 9), 12, 9)}

write("fuzz_engine_open", ENGINE)
write("fuzz_firmware_exif", FIRMWARE)
write("fuzz_translation_file", TRANSLATIONS)
