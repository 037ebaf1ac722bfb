// Rows of the character-model table as the story source writes them. A `model` line names only
// the keys that change; every key it leaves out takes the value of the same character's
// previous row, so that each stored row describes the character whole. The director applies
// every column of a model row, and a restore in mid-story applies nothing but the character's
// last row, so a row that described only what changed would hide, move or scale the character.
// The compiler fills rows in with this; the dumper leaves out what it would fill in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

inline constexpr const char* kModelTable = "directorL2DModel";

// Walks the model rows of a story in cut order and says what a left-out key stands for.
class ModelRowCarry {
 public:
  ModelRowCarry();

  // The value every column of the next row of `character` takes when its line leaves the
  // column out: the character's previous row's value, or the character's starting state for
  // its first row; the cut, the name and the one-shot keys always take their own defaults.
  const std::vector<game::SqlValue>& Omitted(const std::string& character) const;
  // Makes `row` its character's latest row.
  void Pass(const StoryRow& row);

  // The character a model row is for (its name; a name that is no text counts as empty).
  static const std::string& CharacterOf(const StoryRow& row);
  // What a character's first row stands for where it leaves keys out.
  static const std::vector<game::SqlValue>& FirstRowValues();

 private:
  std::map<std::string, std::vector<game::SqlValue>, std::less<>> next_;
};

// Whether two stored values are the same value in the same storage type (0.0 and -0.0 differ,
// as a dump must keep them apart).
bool SameValue(const game::SqlValue& a, const game::SqlValue& b);

}  // namespace koma::tools
