// ReadLines: adding a line with the merge of the ranges it joins, and the blob's encoding.
#include "game/data/player/read_lines.h"

#include <algorithm>
#include <iterator>

namespace koma::game {
namespace {

// Two 32-bit numbers for each range, first then last; Encode and Decode both step by this size.
constexpr size_t kRangeBytes = 8;

void PutNumber(std::vector<uint8_t>& out, int value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// Reads four bytes without a bounds check, so `at` + 4 must not pass the blob's end. The 64-bit
// result lets Decode compute end + 1 without overflow.
int64_t NumberAt(const std::vector<uint8_t>& blob, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(blob[at + size_t(i)]) << (8 * i);
  return static_cast<int32_t>(bits);
}

}  // namespace

// Binary search that relies on the ascending order: only the range just before the returned index
// can hold `textNo`.
size_t ReadLines::IndexAfter(int textNo) const {
  const auto next = std::upper_bound(ranges_.begin(), ranges_.end(), textNo,
                                     [](int no, const Range& range) { return no < range.first; });
  return static_cast<size_t>(next - ranges_.begin());
}

bool ReadLines::Add(int textNo) {
  if (textNo < 0) return false;
  const auto next = ranges_.begin() + static_cast<std::ptrdiff_t>(IndexAfter(textNo));
  // With ranges 1-3 and 5-8, adding 4 joins both sides (3 + 1 >= 4 and 5 == 4 + 1) and leaves 1-8.
  const bool joinsPrevious = next != ranges_.begin() && std::prev(next)->last + 1 >= textNo;
  if (joinsPrevious && std::prev(next)->last >= textNo) return false;
  const bool joinsNext = next != ranges_.end() && next->first == textNo + 1;
  if (joinsPrevious && joinsNext) {
    // The end is copied first, since erase invalidates `next`.
    std::prev(next)->last = next->last;
    ranges_.erase(next);
  } else if (joinsPrevious) {
    std::prev(next)->last = textNo;
  } else if (joinsNext) {
    next->first = textNo;
  } else {
    ranges_.insert(next, Range{textNo, textNo});
  }
  return true;
}

bool ReadLines::Contains(int textNo) const {
  const size_t next = IndexAfter(textNo);
  return next > 0 && ranges_[next - 1].last >= textNo;
}

std::vector<uint8_t> ReadLines::Encode() const {
  std::vector<uint8_t> out;
  out.reserve(ranges_.size() * kRangeBytes);
  for (const Range& range : ranges_) {
    PutNumber(out, range.first);
    PutNumber(out, range.last);
  }
  return out;
}

std::optional<ReadLines> ReadLines::Decode(const std::vector<uint8_t>& blob) {
  // An empty blob passes and gives a record with no lines read.
  if (blob.size() % kRangeBytes != 0) return std::nullopt;
  ReadLines lines;
  lines.ranges_.reserve(blob.size() / kRangeBytes);
  int64_t end = -2;  // the last text number of the range before, which the next may not touch
  for (size_t at = 0; at < blob.size(); at += kRangeBytes) {
    const int64_t first = NumberAt(blob, at), last = NumberAt(blob, at + 4);
    // Starting from -2, this also refuses a negative first number. After 1-3, a range starting at
    // 4 is refused, because Add would have merged them.
    if (first <= end + 1 || last < first) return std::nullopt;
    lines.ranges_.push_back(Range{static_cast<int>(first), static_cast<int>(last)});
    end = last;
  }
  return lines;
}

}  // namespace koma::game
