// Reading the FFF record directory in either byte order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fff_parser/fff_directory.h"
#include "fff_test_files.h"

namespace fff_parser {
namespace {

using fff_test::Bytes;
using fff_test::FffBlockSpec;

// The data sizes differ, 40 and 16 bytes, so swapped or shifted entries cannot compare equal. The
// first record starts at 128, the second at 168, and the block ends at 184.
FffBlockSpec two_record_block(ByteOrder order) {
  FffBlockSpec spec;
  spec.order = order;
  spec.records = {fff_test::record_of(0x20, Bytes(40, 0x01), 1, 0x69),
                  fff_test::record_of(0x23, Bytes(16, 0x02), 2, 0x101)};
  return spec;
}

// Two records after a 64-byte header and two 32-byte entries start at 128.
const std::vector<FffDirectoryEntry> TWO_ENTRIES{{0x20, 1, 0x69, 128, 40}, {0x23, 2, 0x101, 168, 16}};

TEST(DirectoryTest, ReadsEntriesInEitherByteOrder) {
  for (const ByteOrder order : {ByteOrder::big, ByteOrder::little}) {
    SCOPED_TRACE(order == ByteOrder::big ? "big-endian" : "little-endian");
    EXPECT_EQ(_parse_fff_directory(fff_test::build_fff_block(two_record_block(order))), TWO_ENTRIES);
  }
}

// The field is tried as big-endian first and accepted from 100 to 199: 0x64 and 0xC7 pass, 0x63
// and 0xC8 do not. Anything else, zero included, falls back to little-endian.
TEST(DirectoryTest, VersionFieldDecidesTheByteOrder) {
  struct Case {
    Bytes version_bytes;
    ByteOrder expected;
  };
  const std::vector<Case> cases{
      {{0x00, 0x00, 0x00, 0x64}, ByteOrder::big},    {{0x64, 0x00, 0x00, 0x00}, ByteOrder::little},
      {{0x00, 0x00, 0x00, 0x00}, ByteOrder::little}, {{0x00, 0x00, 0x00, 0xC7}, ByteOrder::big},
      {{0x00, 0x00, 0x00, 0xC8}, ByteOrder::little}, {{0x00, 0x00, 0x00, 0x63}, ByteOrder::little},
      {{0x65, 0x00, 0x00, 0x00}, ByteOrder::little},
  };
  for (const Case& c : cases) {
    Bytes block = fff_test::build_fff_block({});
    // The version field is the four bytes from offset 20.
    std::copy(c.version_bytes.begin(), c.version_bytes.end(), block.begin() + 20);
    EXPECT_EQ(_detect_fff_byte_order(ByteView(block)), c.expected)
        << "version byte " << int(c.version_bytes[3]);
  }
}

TEST(DirectoryTest, UnknownVersionReadsTheDirectoryLittleEndian) {
  FffBlockSpec spec = two_record_block(ByteOrder::little);
  // 7 lies outside the accepted range in both byte orders, so the fallback decides, and it matches
  // the order in which this block was written.
  spec.version = 7;
  EXPECT_EQ(_parse_fff_directory(fff_test::build_fff_block(spec)), TWO_ENTRIES);
}

TEST(DirectoryTest, CountBeyondTheBlockYieldsTheEntriesThatFit) {
  FffBlockSpec spec = two_record_block(ByteOrder::big);
  // With this count, 32 bytes per entry exceed 32 bits, so the end of the directory has to be
  // checked entry by entry or in a wider type.
  spec.claimed_entry_count = 0xFFFFFFFF;
  const Bytes block = fff_test::build_fff_block(spec);
  // The block ends at 184: a third entry (128..160) fits, the fourth (160..192) does not.
  const auto entries = _parse_fff_directory(block);
  // The third entry is made of the first record's data bytes, so it has no meaningful content and
  // only the first two are compared.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], TWO_ENTRIES[0]);
  EXPECT_EQ(entries[1], TWO_ENTRIES[1]);
}

TEST(DirectoryTest, EntryEndingExactlyAtTheBlockEndIsRead) {
  FffBlockSpec spec;
  // A record without data leaves just the header and one entry: 64 + 32 = 96 bytes. Removing a
  // single byte must drop that entry.
  spec.records = {fff_test::record_of(0x2C)};
  const Bytes block = fff_test::build_fff_block(spec);
  ASSERT_EQ(block.size(), 96u);
  EXPECT_EQ(_parse_fff_directory(block).size(), 1u);
  EXPECT_TRUE(_parse_fff_directory(Bytes(block.begin(), block.end() - 1)).empty());
}

TEST(DirectoryTest, MalformedHeadersYieldNoEntries) {
  struct Case {
    std::string name;
    Bytes block;
  };
  const Bytes far_block = fff_test::build_fff_block(two_record_block(ByteOrder::big));
  Bytes directory_far_away = far_block;
  // Patched into the finished block, because the builder would enlarge the block to reach an
  // offset given in its spec. In 32 bits, 0xFFFFFFF0 + 32 would wrap to 16 and seem to lie inside.
  fff_test::put_unsigned(directory_far_away, 24, 0xFFFFFFF0, 4, ByteOrder::big);
  FffBlockSpec no_entries;
  const std::vector<Case> cases{
      {"shorter than the header", Bytes(far_block.begin(), far_block.begin() + 63)},
      {"empty", Bytes{}},
      {"directory offset past the block", directory_far_away},
      {"zero entries", fff_test::build_fff_block(no_entries)},
  };
  for (const Case& c : cases) EXPECT_TRUE(_parse_fff_directory(c.block).empty()) << c.name;
}

}  // namespace
}  // namespace fff_parser
