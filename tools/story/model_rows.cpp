// What a left-out key of a model row stands for: the character's previous row, its starting
// state, or for the one-shot keys their defaults.
#include "tools/story/model_rows.h"

#include <bit>
#include <cstdint>

namespace koma::tools {
namespace {

const game::TableInfo& ModelTable() { return StoryTables()[size_t(StoryTableIndex(kModelTable))].table; }

// Keys that describe something done at that cut, not a state of the character, and so are
// never carried: a carried motion would replay on every later row of the character (the
// director plays a one-shot motion each time a row names it), and a carried move time would
// give a later move a time its own line never stated.
constexpr const char* kOneShotColumns[] = {"mtn", "mtnLoop", "fintime"};

std::vector<game::SqlValue> BuildFirstRow() {
  const auto& table = ModelTable();
  std::vector<game::SqlValue> values;
  for (const auto& column : table.columns) values.push_back(DefaultValue(column.kind));
  // A row that brings a character in shows it, whole, at its natural size, in the pose and
  // with the idle motion and neutral expressions the character controller starts with, at the
  // centre of the stage, facing the default way. Its other keys keep the column defaults: no
  // motion, no direct parameter, a move at once.
  const struct {
    const char* column;
    game::SqlValue value;
  } starting[] = {
      {"pose", std::string("miko")},
      {"visible", int64_t(1)},
      {"scale", 1.0},
      {"idle", std::string("idle")},
      {"opaValue", 1.0},
      // A motion named without a mode plays once and returns to the idle motions; stored as
      // "idle", a restore later in the story knows it as finished and does not replay it.
      {"mtnLoop", std::string("idle")},
      {"face", std::string("nor")},
      {"head", std::string("nor")},
      {"eye", std::string("nor")},
      {"breath", std::string("nor")},
      {"ear", std::string("nor")},
      {"tail", std::string("nor")},
      {"hair", std::string("nor")},
  };
  for (const auto& [column, value] : starting) values[size_t(table.ColumnIndex(column))] = value;
  return values;
}

// Columns whose left-out value is the same on every row: the cut, the character, the one-shots.
const std::vector<int>& FreshColumns() {
  static const std::vector<int> columns = [] {
    const auto& table = ModelTable();
    std::vector<int> out = {0, table.ColumnIndex("name")};
    for (const char* column : kOneShotColumns) out.push_back(table.ColumnIndex(column));
    return out;
  }();
  return columns;
}

}  // namespace

ModelRowCarry::ModelRowCarry() = default;

const std::vector<game::SqlValue>& ModelRowCarry::FirstRowValues() {
  static const std::vector<game::SqlValue> values = BuildFirstRow();
  return values;
}

const std::string& ModelRowCarry::CharacterOf(const StoryRow& row) {
  static const int name = ModelTable().ColumnIndex("name");
  return TextOf(row, name);
}

const std::vector<game::SqlValue>& ModelRowCarry::Omitted(const std::string& character) const {
  auto it = next_.find(character);
  return it == next_.end() ? FirstRowValues() : it->second;
}

void ModelRowCarry::Pass(const StoryRow& row) {
  std::vector<game::SqlValue> next = row.values;
  for (int column : FreshColumns()) next[size_t(column)] = FirstRowValues()[size_t(column)];
  next_[CharacterOf(row)] = std::move(next);
}

bool SameValue(const game::SqlValue& a, const game::SqlValue& b) {
  const double* x = std::get_if<double>(&a);
  const double* y = std::get_if<double>(&b);
  if (x && y) return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(*y);
  return a == b;
}

}  // namespace koma::tools
