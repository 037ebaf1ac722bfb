// ReadLines: the story lines the player has read, by text number, as ascending ranges that
// neither overlap nor touch, so that a story read straight through is one range whatever its
// length. Kept in memory while the story plays (a line is added in a few comparisons) and
// stored as a small blob with the progress: pairs of 32-bit little-endian numbers, first and
// last text number of each range. Plain values, main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace koma::game {

class ReadLines {
 public:
  struct Range {
    int first = 0;
    int last = 0;  // inclusive
    bool operator==(const Range&) const = default;
  };

  // Adds the line `textNo` (negative numbers name no line and are ignored); true when it was
  // not read before.
  bool Add(int textNo);
  bool Contains(int textNo) const;
  const std::vector<Range>& ranges() const { return ranges_; }

  std::vector<uint8_t> Encode() const;
  // The record a blob of Encode holds; none when the blob is not one (a damaged row).
  static std::optional<ReadLines> Decode(const std::vector<uint8_t>& blob);

 private:
  // The index of the first range that starts after `textNo`.
  size_t IndexAfter(int textNo) const;
  std::vector<Range> ranges_;
};

}  // namespace koma::game
