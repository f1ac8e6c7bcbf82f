// Fuzz target of the FFF metadata reader. The whole-file entry point rarely
// gets past the JPEG and FFF framing on random input, so the same bytes also
// go straight to the block walker and to both record decoders.
//
// Nothing may escape: the reader never fails on malformed input, so any
// exception (ByteRangeError included) is a bug and aborts the run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fff_parser/fff_parser.h"
#include "fff_parser/fff_records.h"
#include "fff_parser/meterlink_decoder.h"
#include "fff_parser/text_info_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)fff_parser::parse_flir_bytes(bytes);
  (void)fff_parser::_parse_fff_records(bytes);
  (void)fff_parser::_parse_text_info(bytes, 0, size);
  (void)fff_parser::_parse_meterlink(bytes, 0, size);
  return 0;
}
