// Reading an FFF block held in memory by taking over its storage must give
// exactly what copying gives: records, their metadata and every warning.
#include <gtest/gtest.h>

#include <vector>

#include "container/fff_reader.h"
#include "fff_fixture.h"

namespace quarn::test {
namespace {

constexpr size_t kEntries = 64;  // directory offset in the fixture

// The record counts are asserted first because the loop indexes both lists by the first one's
// size. The assertion leaves only this function; the calling test goes on, already marked as
// failed.
void expect_same(const FffBlock& copied, const FffBlock& adopted) {
  ASSERT_EQ(copied.records.size(), adopted.records.size());
  for (size_t i = 0; i < copied.records.size(); ++i) {
    const FffRecord& a = copied.records[i];
    const FffRecord& b = adopted.records[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.subtype, b.subtype);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.index_id, b.index_id);
    EXPECT_EQ(a.checksum, b.checksum);
    // Compares contents, not storage, so the two ways of reading may hold their bytes differently.
    EXPECT_EQ(a.bytes, b.bytes) << "record " << i;
  }
  EXPECT_EQ(copied.warnings, adopted.warnings);
  EXPECT_EQ(copied.creator, adopted.creator);
  EXPECT_EQ(copied.big_endian_header, adopted.big_endian_header);
}

// Every listed record gets a stored checksum that fails.
std::vector<uint8_t> with_failing_checksums(std::vector<uint8_t> block, ByteOrder order) {
  const ByteView view = ByteView(block).with_order(order);
  // This is the number of directory slots, not of records: the fixture has 14 slots and two
  // records, so the loop also meets empty entries.
  const uint32_t count = view.u32_at(0x1C);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = kEntries + i * kFffDirectoryEntrySize;
    // Type 0 marks an unused slot, which is left entirely zero.
    if (view.u16_at(entry) == 0) continue;
    // Writes A5 A6 A7 A8 into the entry's last four bytes. The value is nonzero in either byte
    // order, which matters because a stored 0 means that there is no checksum to verify.
    for (int b = 0; b < 4; ++b) block[entry + 0x1C + b] = static_cast<uint8_t>(0xA5 + b);
  }
  return block;
}

TEST(FffAdoptingRead, GivesWhatCopyingGives) {
  for (const ByteOrder header : {ByteOrder::big, ByteOrder::little}) {
    const auto plain = valid_fff(header, ByteOrder::little);
    for (const auto& block : {plain, with_failing_checksums(plain, header)}) {
      const FffBlock copied = read_fff_block(ByteView(block));
      FffBlock adopted;
      // The adopting read consumes its input, so it gets a copy and the block that the copying
      // read used stays untouched.
      std::vector<uint8_t> storage = block;
      read_fff_block_adopting(std::move(storage), adopted);
      expect_same(copied, adopted);
    }
  }
}

TEST(FffAdoptingRead, ReusedOutputHoldsOnlyTheNewBlock) {
  FffBlock out;
  std::vector<uint8_t> first =
      with_failing_checksums(valid_fff(ByteOrder::big, ByteOrder::little), ByteOrder::big);
  read_fff_block_adopting(std::move(first), out);
  // Makes sure the first read left something behind; without old warnings in the output the reuse
  // below would prove nothing.
  ASSERT_FALSE(out.warnings.empty());
  const auto clean = valid_fff(ByteOrder::big, ByteOrder::little);
  // Keeps the clean block for the copying read that serves as the reference.
  std::vector<uint8_t> second = clean;
  read_fff_block_adopting(std::move(second), out);
  expect_same(read_fff_block(ByteView(clean)), out);
}

}  // namespace
}  // namespace quarn::test
