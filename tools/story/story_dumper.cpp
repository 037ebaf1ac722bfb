// The story dumper: one "*" entry per dialogue row, its texts side by side where they agree,
// its element rows under it with the columns a line must state, and rows of cuts without
// dialogue at the end with their ids.
#include "tools/story/story_dumper.h"

#include <map>
#include <set>
#include <sstream>

#include "game/data/story/dialog_markers.h"
#include "tools/story/model_rows.h"
#include "tools/story/source_text.h"

namespace koma::tools {
namespace {

// Both the "*" line of a jump target and the goto lines that name it get their label here, so the
// two spellings always agree.
std::string Label(int64_t id) { return "cut" + std::to_string(id); }

// The jump target that the compiler's goto line would give all four texts, or nothing.
std::optional<int64_t> JumpOf(const StoryRow& row, const std::set<int64_t>& cutIds) {
  // All four languages must name one cut. A single text without the marker, or with another
  // number, makes the row dump as ordinary text with its marker left in.
  std::optional<int64_t> target;
  for (int l = 0; l < 4; ++l) {
    const std::string& text = TextOf(row, DialogColumn(l));
    auto at = text.find(game::kJumpMarker);
    if (at == std::string::npos) return std::nullopt;
    auto number = game::ParseDecimalInt(text.substr(0, at));
    // The number must print back exactly as it stood: a goto line keeps only the value, so a
    // target spelled "007" could not be restored from 7 and stays in the text.
    if (!number || std::to_string(*number) != text.substr(0, at)) return std::nullopt;
    if (target && *target != *number) return std::nullopt;
    target = *number;
  }
  // A label can only stand on a dialogue row, so a jump to an id without one has nothing for a
  // goto line to name.
  if (!target || !cutIds.count(*target)) return std::nullopt;
  return target;
}

// Serves one dump: Run gathers ids, targets and model defaults first, then appends to out_ from
// top to bottom. It keeps references and row pointers into the story, which must outlive it and
// stay unchanged meanwhile.
class Dumper {
 public:
  Dumper(const Story& story, std::vector<Diagnostic>& errors) : story_(story), errors_(errors) {}
  std::string Run();

 private:
  void Cut(const StoryRow& row, TextNumbering& numbering, bool labelled);
  void Texts(const std::vector<std::string>& dialogs);
  void Names(const StoryRow& row);
  void TextValue(const std::string& key, const std::string& text);
  void Element(size_t table, const StoryRow& row, bool withId);
  // What each left-out column of a model row would be built as, per row.
  void ModelRowsOmitted();
  // Gives nothing, after adding an error, when the value has no source form; callers then leave
  // that column out and carry on, so one dump reports every such value it meets.
  std::optional<std::string> Value(size_t table, const StoryRow& row, size_t column);

  const Story& story_;
  std::vector<Diagnostic>& errors_;
  std::set<int64_t> cutIds_;
  // Keyed by the row's address in story_, since several rows may share an id.
  std::map<const StoryRow*, std::vector<game::SqlValue>> modelOmitted_;
  std::ostringstream out_;
};

std::optional<std::string> Dumper::Value(size_t table, const StoryRow& row, size_t column) {
  const auto& info = StoryTables()[table].table;
  auto text = FormatValue(row.values[column], info.columns[column].kind);
  if (!text)
    errors_.push_back({{},
                       info.name + " row " + std::to_string(row.id()) + ": the value of " + info.columns[column].name +
                           " cannot be written in the story source"});
  return text;
}

void Dumper::TextValue(const std::string& key, const std::string& text) {
  // Plain lines when every line of the text survives trimming; a quoted text otherwise.
  auto lines = game::SplitAt(text, '\n');
  // One line that fails the test turns the whole text into a quoted one; the two forms are never
  // mixed within a value.
  bool plain = true;
  for (const auto& line : lines) plain = plain && IsPlainLine(line) && line.find('\r') == std::string::npos;
  if (!plain) {
    out_ << key << ": " << Quote(text) << "\n";
    return;
  }
  // The first line follows the key and each further one gets a "|" line. Under the key "en", the
  // lines "a", "" and "b" become "en: a", "  |" and "  | b", with no trailing space on the empty
  // one.
  out_ << key << ":" << (lines[0].empty() ? "" : " ") << lines[0] << "\n";
  for (size_t i = 1; i < lines.size(); ++i) out_ << "  |" << (lines[i].empty() ? "" : " ") << lines[i] << "\n";
}

void Dumper::Texts(const std::vector<std::string>& dialogs) {
  bool same = dialogs[0] == dialogs[1] && dialogs[1] == dialogs[2] && dialogs[2] == dialogs[3];
  if (same) {
    if (!dialogs[0].empty()) TextValue("all", dialogs[0]);
    return;
  }
  for (int l = 0; l < 4; ++l)
    if (!dialogs[size_t(l)].empty()) TextValue(kLanguageCodes[l], dialogs[size_t(l)]);
}

void Dumper::Names(const StoryRow& row) {
  std::vector<std::string> names;
  for (int l = 0; l < 4; ++l) names.push_back(TextOf(row, NameColumn(l)));
  if (names[0].empty() && names[1].empty() && names[2].empty() && names[3].empty()) return;
  bool same = names[0] == names[1] && names[1] == names[2] && names[2] == names[3];
  // A "|" separates the languages on a shared name line, so a name that contains one, or a line
  // break, sends all the names to lines of their own, even when the four are equal.
  bool cells = true;
  for (const auto& n : names)
    cells = cells && IsPlainLine(n) && n.find('|') == std::string::npos && n.find('\n') == std::string::npos;
  if (same && cells) {
    out_ << "name: " << names[0] << "\n";
  } else if (cells) {
    out_ << "name: " << names[0] << " | " << names[1] << " | " << names[2] << " | " << names[3] << "\n";
  } else {
    for (int l = 0; l < 4; ++l)
      if (!names[size_t(l)].empty()) TextValue(std::string("name.") + kLanguageCodes[l], names[size_t(l)]);
  }
}

// Leaves the "*" line open, without its line break, because Run may still add the id to it.
void Dumper::Cut(const StoryRow& row, TextNumbering& numbering, bool labelled) {
  const auto& info = StoryTables()[kTextTable].table;
  out_ << "\n*";
  if (labelled) out_ << " " << Label(row.id());
  // Columns the "*" line carries when they differ from what the compiler gives by itself.
  bool stated = IntOf(row, kTextNoColumn) != numbering.Automatic(row) ||
                !std::holds_alternative<int64_t>(row.values[kTextNoColumn]);
  numbering.Pass(row, stated);
  if (stated)
    if (auto v = Value(kTextTable, row, kTextNoColumn)) out_ << " textNo=" << *v;
  for (size_t c = 2; c < 4; ++c)
    if (row.values[c] != DefaultValue(info.columns[c].kind))
      if (auto v = Value(kTextTable, row, c)) out_ << " " << info.columns[c].name << "=" << *v;
  // A name or dialogue column that holds something other than text, such as a null, cannot be told
  // by the text lines below, so its raw value goes on the "*" line.
  for (int l = 0; l < 4; ++l)
    for (size_t c : {size_t(NameColumn(l)), size_t(DialogColumn(l))})
      if (!std::holds_alternative<std::string>(row.values[c]))
        if (auto v = Value(kTextTable, row, c)) out_ << " " << info.columns[c].name << "=" << *v;
}

void Dumper::ModelRowsOmitted() {
  // In cut order, as the compiler fills rows in.
  ModelRowCarry carry;
  // Omitted comes before Pass, so that each row is compared with what the rows before it carry on,
  // not with itself. This is worked out ahead because rows without a dialogue row are written
  // last, out of table order.
  for (const auto& row : story_.rows[size_t(StoryTableIndex(kModelTable))]) {
    modelOmitted_[&row] = carry.Omitted(ModelRowCarry::CharacterOf(row));
    carry.Pass(row);
  }
}

void Dumper::Element(size_t table, const StoryRow& row, bool withId) {
  const auto& info = StoryTables()[table];
  auto model = modelOmitted_.find(&row);
  out_ << (info.alias.empty() ? info.table.name : info.alias);
  // Column 0 is the id. Under a cut it is left out, as the entry above gives it; a loose row has
  // no such entry and states it whatever its value.
  for (size_t c = withId ? 0 : 1; c < row.values.size(); ++c) {
    // A column is written unless the compiler would build the same value without it.
    const auto omitted = model != modelOmitted_.end() ? model->second[c] : DefaultValue(info.table.columns[c].kind);
    if (c != 0 && SameValue(row.values[c], omitted)) continue;
    if (auto v = Value(table, row, c)) out_ << " " << info.table.columns[c].name << "=" << *v;
  }
  out_ << "\n";
}

std::string Dumper::Run() {
  const auto& textRows = story_.rows[kTextTable];
  for (const auto& row : textRows) cutIds_.insert(row.id());
  ModelRowsOmitted();
  // Collected before anything is written, because a cut's label must be known at its "*" line
  // while the goto that needs it may come much later.
  std::set<int64_t> targets;
  std::vector<std::optional<int64_t>> jumps;
  for (const auto& row : textRows) {
    jumps.push_back(JumpOf(row, cutIds_));
    if (jumps.back()) targets.insert(*jumps.back());
  }
  // Element rows by cut, and those of ids that have no dialogue row.
  std::map<int64_t, std::vector<std::pair<size_t, const StoryRow*>>> elementsOf;
  std::vector<std::pair<size_t, const StoryRow*>> loose;
  for (size_t t = 1; t < story_.rows.size(); ++t)
    for (const auto& row : story_.rows[t]) {
      // Walking table by table keeps a cut's elements in table order, then row order. Rows of
      // tables not keyed by cut are loose even if their id equals a cut's.
      if (StoryTables()[t].keyedByCut && cutIds_.count(row.id())) elementsOf[row.id()].emplace_back(t, &row);
      else loose.emplace_back(t, &row);
    }

  out_ << "# Story source written by koma dump; koma build turns it back into the same rows.\n";
  // One numbering runs through all the cuts, as each automatic text number builds on the rows
  // before.
  TextNumbering numbering;
  int64_t nextId = 0;
  for (size_t i = 0; i < textRows.size(); ++i) {
    const StoryRow& row = textRows[i];
    Cut(row, numbering, targets.count(row.id()) > 0);
    // An id is stated only where it breaks the count: for ids 0, 1, 5, 6 just the third entry
    // carries id=5, and 6 follows by itself.
    if (row.id() != nextId) out_ << " id=" << row.id();
    out_ << "\n";
    nextId = row.id() + 1;
    Names(row);
    std::vector<std::string> dialogs;
    for (int l = 0; l < 4; ++l) {
      std::string text = TextOf(row, DialogColumn(l));
      // The goto line stands for the number and marker, so only the text after them is kept.
      // JumpOf found the marker in all four texts, so the search cannot fail here.
      if (jumps[i]) text = text.substr(text.find(game::kJumpMarker) + game::kJumpMarker.size());
      dialogs.push_back(text);
    }
    Texts(dialogs);
    if (jumps[i]) out_ << "goto: " << Label(*jumps[i]) << "\n";
    for (const auto& [table, element] : elementsOf[row.id()]) Element(table, *element, false);
  }
  if (!loose.empty()) {
    out_ << "\n# Rows of ids without a dialogue row.\n";
    for (const auto& [table, element] : loose) Element(table, *element, true);
  }
  return out_.str();
}

}  // namespace

// Errors are added to those already in the list, and the text is returned even then, without the
// values they name; the caller has to look at the list before using it.
std::string DumpStory(const Story& story, std::vector<Diagnostic>& errors) { return Dumper(story, errors).Run(); }

}  // namespace koma::tools
