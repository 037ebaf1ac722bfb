// The record of lines read: lines added in any order merge into the fewest ranges, a line
// read again changes nothing, and the stored blob reads back as it was while a damaged one
// is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/player/read_lines.h"

namespace koma::game {
namespace {

using Range = ReadLines::Range;

struct MergeCase {
  std::string name;
  std::vector<int> added;
  std::vector<Range> ranges;
  int newlyRead;  // how many of the additions were lines not read before
};

class ReadLinesMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ReadLinesMerge, AddedLinesMergeIntoTheFewestRangesAndReadBack) {
  const MergeCase& c = GetParam();
  ReadLines lines;
  int newlyRead = 0;
  for (int textNo : c.added) newlyRead += lines.Add(textNo) ? 1 : 0;
  EXPECT_EQ(lines.ranges(), c.ranges);
  EXPECT_EQ(newlyRead, c.newlyRead);
  for (int textNo = -2; textNo < 14; ++textNo) {
    const bool added = textNo >= 0 && std::find(c.added.begin(), c.added.end(), textNo) != c.added.end();
    EXPECT_EQ(lines.Contains(textNo), added) << "text number " << textNo;
  }
  const auto decoded = ReadLines::Decode(lines.Encode());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->ranges(), c.ranges);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadLinesMerge,
                         ::testing::Values(MergeCase{"Nothing", {}, {}, 0}, MergeCase{"One", {5}, {{5, 5}}, 1},
                                           MergeCase{"ReadOnInOrder", {1, 2, 3}, {{1, 3}}, 3},
                                           MergeCase{"RolledBackOver", {3, 2, 1}, {{1, 3}}, 3},
                                           MergeCase{"AGapFilled", {1, 3, 2}, {{1, 3}}, 3},
                                           MergeCase{"TwoRangesJoinedByTheLineBetween", {1, 2, 4, 5, 3}, {{1, 5}}, 5},
                                           MergeCase{"ApartStayApart", {10, 2, 6}, {{2, 2}, {6, 6}, {10, 10}}, 3},
                                           MergeCase{"ReadAgain", {4, 4, 5, 4}, {{4, 5}}, 2},
                                           MergeCase{"ExtendedAtEitherEnd", {6, 7, 5, 8, 12}, {{5, 8}, {12, 12}}, 5},
                                           MergeCase{"NoLineBeforeTheFirst", {-1, 0}, {{0, 0}}, 1}),
                         [](const ::testing::TestParamInfo<MergeCase>& param) { return param.param.name; });

std::vector<uint8_t> Blob(const std::vector<int>& numbers) {
  std::vector<uint8_t> blob;
  for (int n : numbers)
    for (int shift = 0; shift < 32; shift += 8) blob.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> shift));
  return blob;
}

TEST(ReadLinesBlob, ADamagedBlobIsRefused) {
  ASSERT_TRUE(ReadLines::Decode(Blob({0, 4, 9, 9})).has_value());
  const std::vector<std::vector<uint8_t>> damaged = {
      {1, 2, 3},            // not whole ranges
      Blob({5, 3}),         // ends before it starts
      Blob({0, 4, 3, 9}),   // overlaps the range before
      Blob({0, 4, 5, 9}),   // touches it: would have been one range
      Blob({9, 12, 0, 4}),  // out of order
      Blob({-4, 2}),        // before the first line
  };
  for (const auto& blob : damaged) EXPECT_FALSE(ReadLines::Decode(blob).has_value()) << blob.size();
}

}  // namespace
}  // namespace koma::game
