// RollbackTrail: the cuts of the lines read since the story scene started, in the order they
// were read, and the one the reader stands on among them. Rolling back and forward moves along
// the trail over lines already read, within the scene being read; reading on from a line rolled back to leaves the
// lines after it behind (the story may branch differently from there). Plain values, main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace koma::game {

class RollbackTrail {
 public:
  // A line reached by reading on (or the first one shown): the lines after the one stood on are
  // dropped and `cut` becomes the last, unless it is the one stood on already.
  void Reached(int cut);
  // The cut one line back (or forward) from the one stood on, which it becomes; none at the
  // first (or last) line of the trail.
  std::optional<int> Back();
  std::optional<int> Forward();
  // A new scene begins: the lines before it are out of reach (its first records set the stage
  // anew, and a restore before them could not take back what they brought).
  void Clear() {
    cuts_.clear();
    at_ = 0;
  }

  bool atLatest() const { return cuts_.empty() || at_ + 1 == cuts_.size(); }
  size_t size() const { return cuts_.size(); }

 private:
  std::vector<int> cuts_;
  size_t at_ = 0;
};

}  // namespace koma::game
