// The story source compiler: a line-by-line reader with one open cut at a time, then the
// resolution of labels, jump prefixes, text numbers and the model rows' left-out keys over all
// files.
#include "tools/story/story_compiler.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "game/data/story/dialog_markers.h"
#include "tools/story/model_rows.h"
#include "tools/story/source_text.h"

namespace koma::tools {
namespace {

// Sizes the per-column arrays of Cut, which CutLine and SetTexts index with column numbers of the
// text table. It has to be at least that table's column count; adding a column there means
// checking this number.
constexpr int kTextColumns = 12;

// What the compiler remembers about a cut beyond its database row. The row is held by index
// because the row vector grows while files are read; the index is good until Finish sorts the
// rows.
struct Cut {
  size_t row;  // index into the directorText rows
  std::string label;
  // Lines count from 1, which leaves 0 free for "not set".
  std::array<int, kTextColumns> setAt{};    // per column: the line that set it (0: not set)
  // An index into `fileNames_`. 0 is also the first file, so it means something only where `setAt`
  // is not 0.
  std::array<int, kTextColumns> setIn{};    // per column: the file that set it
  std::array<bool, kTextColumns> forAll{};  // per column: set by a line for every language
  bool explicitTextNo = false;
  // Kept by name until Finish, since a jump may name a cut further down or in another file. Empty
  // when the cut does not jump.
  std::string gotoLabel;
  SourceLocation gotoWhere;
  std::string marker;  // "end", "pass" or "scene": the line that made this cut's dialogue a marker
  SourceLocation markerWhere;
};

// A parallel file's place: the main file it belongs to and its language.
struct ParallelName {
  std::string mainName;
  int language = -1;
};

// "dir/ch1.en.story" gives the main name "dir/ch1.story" and the language of "en". A name without
// a language code before the extension gives nothing, and CompileStory then reads it as a main
// file.
std::optional<ParallelName> ParallelOf(const std::string& name) {
  std::filesystem::path p(name);
  if (p.extension() != kStoryExtension) return std::nullopt;
  std::filesystem::path stem = p.stem();
  int language = LanguageOfCode(stem.extension().string().empty() ? "" : stem.extension().string().substr(1));
  if (language < 0) return std::nullopt;
  // ParallelFile looks this name up as plain text, so both files must have been passed with the
  // same spelling of their folder.
  return ParallelName{(p.parent_path() / stem.stem()).string() + kStoryExtension, language};
}

// A text column as the story source names it: the language code of a dialogue ("en"), or
// "name." and the code for a speaker's name.
std::string SourceNameOf(int column) {
  for (int l = 0; l < 4; ++l) {
    if (column == DialogColumn(l)) return kLanguageCodes[l];
    if (column == NameColumn(l)) return std::string("name.") + kLanguageCodes[l];
  }
  // Columns that are neither a dialogue nor a name go by their database name.
  return StoryTables()[kTextTable].table.columns[size_t(column)].name;
}

bool IsDialogColumn(int column) {
  for (int l = 0; l < 4; ++l)
    if (column == DialogColumn(l)) return true;
  return false;
}

// A table as the story source names it: its short name where it has one.
const std::string& SourceNameOf(const StoryTableInfo& table) {
  return table.alias.empty() ? table.table.name : table.alias;
}

// "a, b and c" of every column of `table`.
std::string ColumnList(const game::TableInfo& table) {
  std::string list;
  for (size_t i = 0; i < table.columns.size(); ++i)
    list += (i == 0 ? "" : i + 1 == table.columns.size() ? " and " : ", ") + table.columns[i].name;
  return list;
}

// The names a table line may begin with, short names first.
std::string TableList() {
  // The text table is left out because its rows come from "*" lines; ElementLine refuses it as a
  // table word.
  std::string list;
  for (const auto& table : StoryTables())
    if (&table != &StoryTables()[kTextTable]) list += (list.empty() ? "" : ", ") + SourceNameOf(table);
  return list;
}

// Holds the state of one compilation. MainFile runs for every main file first, then ParallelFile,
// which needs their cuts, then Finish once: it moves the story and the errors out. Errors are
// collected and reading goes on, so one run reports as many as it can.
class Compiler {
 public:
  void MainFile(const SourceFile& file);
  void ParallelFile(const SourceFile& file, const ParallelName& parallel);
  CompileResult Finish();

 private:
  using Lines = std::vector<std::string_view>;
  // The lines are views into `text`, which must outlive them.
  static Lines SplitLines(const std::string& text);
  void Error(int line, std::string message) { errors_.push_back({{file_, line}, std::move(message)}); }
  // The reference is good only until CutLine adds the next row, which may move the vector.
  StoryRow& TextRow(const Cut& cut) { return story_.rows[kTextTable][cut.row]; }

  void MainLine(std::string_view line, int number);
  void CutLine(std::string_view rest, int number);
  void TextLine(std::string_view key, std::string_view rest, int number);
  void ShorthandMarker(const std::string& word, const std::vector<Field>& fields, int number);
  void ElementLine(const std::vector<Field>& fields, int number);
  // The one message for a marker line ("end", "pass", "scene") and dialogue on one cut.
  static std::string MarkerMeetsText(const std::string& marker, const std::string& markerOrTextAt,
                                     const std::string& what, bool markerFirst);
  bool Continuation(std::string_view line, int number);
  // Sets text columns of the open cut, refusing a column given twice. A text given for every
  // language at once (`forAll`) gives way to a parallel file's text of its language.
  void SetTexts(const std::vector<int>& columns, const std::vector<std::string>& values, int number,
                bool forAll = false, bool parallel = false);
  // Fills in the keys each model line left out, from its character's previous row in cut order.
  void CarryModelRows();

  Story story_;
  std::vector<Diagnostic> errors_;
  std::vector<Cut> cuts_;
  // A main file has an entry even when it holds no cut, which tells "no cuts" from "not compiled".
  std::map<std::string, std::vector<size_t>> cutsOfFile_;  // main file → its cuts, in order
  std::map<std::string, std::pair<size_t, SourceLocation>> labels_;
  std::string file_;
  std::vector<std::string> fileNames_;
  // Runs on from one main file to the next, so the order of the files decides the automatic ids.
  int64_t nextId_ = 0;
  std::optional<size_t> open_;                 // the cut being written
  // When this is not empty, `open_` is set; Continuation relies on that.
  std::vector<int> continueColumns_;           // text columns a "|" line appends to
  // Grows in step with the model table's rows, so the same index names a row and its flags. This
  // holds until the rows are sorted.
  std::vector<std::vector<bool>> modelGiven_;  // per model row, in line order: the columns its line gave
};

Compiler::Lines Compiler::SplitLines(const std::string& text) {
  Lines lines;
  std::string_view rest(text);
  // A final newline does not add an empty last line. A "\r" before the newline is dropped, so
  // files with Windows line ends read the same.
  while (!rest.empty()) {
    auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

void Compiler::MainFile(const SourceFile& file) {
  file_ = file.name;
  fileNames_.push_back(file_);
  // Without this, an element or text line at the top of a file would land on the last cut of the
  // file before.
  open_.reset();
  continueColumns_.clear();
  // Creates the entry even if no cut follows, so that a parallel file of it is not reported as
  // lacking its main file.
  cutsOfFile_[file_];
  auto lines = SplitLines(file.text);
  for (size_t i = 0; i < lines.size(); ++i) MainLine(lines[i], int(i) + 1);
}

// True means the line was a "|" line and is dealt with, even when it was an error; the caller must
// not read it further.
bool Compiler::Continuation(std::string_view line, int number) {
  std::string_view trimmed = TrimSpace(line);
  if (trimmed.empty() || trimmed.front() != '|') return false;
  if (continueColumns_.empty()) {
    Error(number, "a \"|\" line continues the text line just before it, and there is none");
    return true;
  }
  std::string_view more = trimmed.substr(1);
  // Only one blank after the bar is dropped: "| a" adds "a", and "|  a" adds " a". A bare "|" adds
  // an empty line.
  if (!more.empty() && more.front() == ' ') more.remove_prefix(1);
  // After an `all:` line this holds four columns, and the same line is added to each.
  for (int column : continueColumns_) {
    auto& text = std::get<std::string>(TextRow(cuts_[*open_]).values[size_t(column)]);
    text += '\n';
    text += more;
  }
  return true;
}

void Compiler::MainLine(std::string_view line, int number) {
  std::string_view trimmed = TrimSpace(line);
  // Returns before `continueColumns_` is cleared, so blank lines and comments may stand between a
  // text line and its "|" lines.
  if (trimmed.empty() || trimmed.front() == '#') return;
  if (Continuation(line, number)) return;
  continueColumns_.clear();
  if (trimmed.front() == '*') return CutLine(trimmed.substr(1), number);
  // "key: value" text lines; the key is a word, possibly "name.en".
  auto colon = trimmed.find(':');
  // The colon must come before any blank, "=" or quote to make a text line: `en: Hi` is one, while
  // `move x=a:b` has its blank first and goes on to be split into fields.
  auto space = trimmed.find_first_of(" \t=\"");
  if (colon != std::string_view::npos && (space == std::string_view::npos || colon < space))
    return TextLine(trimmed.substr(0, colon), trimmed.substr(colon + 1), number);
  std::string error;
  auto fields = SplitFields(trimmed, error);
  if (!fields) return Error(number, error);
  // There is at least one field, since the trimmed line is not empty.
  const std::string& word = fields->front().key;
  if (word == "scene" || word == "pass" || word == "end") return ShorthandMarker(word, *fields, number);
  ElementLine(*fields, number);
}

// A bad field is reported and left out, but the cut is opened all the same. Otherwise the lines
// below it would fall on the cut before and bring errors of their own.
void Compiler::CutLine(std::string_view rest, int number) {
  std::string error;
  auto fields = SplitFields(rest, error);
  if (!fields) return Error(number, error);
  Cut cut;
  StoryRow row;
  const auto& text = StoryTables()[kTextTable].table;
  // Every column starts with the default of its kind, so the row is complete whatever the line
  // gives.
  for (const auto& column : text.columns) row.values.push_back(DefaultValue(column.kind));
  row.where = {file_, number};
  std::optional<int64_t> id;
  for (const auto& field : *fields) {
    if (!field.hasValue) {
      if (!cut.label.empty()) {
        Error(number, "a cut has one label; \"" + field.key + "\" is a second one (fields are written name=value)");
        continue;
      }
      cut.label = field.key;
      continue;
    }
    int column = text.ColumnIndex(field.key);
    if (column < 0) {
      Error(number, "a \"*\" line has no field \"" + field.key + "\"; its fields are " + ColumnList(text) +
                        ", and a label before them");
      continue;
    }
    auto value = ParseValue(field, text.columns[size_t(column)].kind, error);
    if (!value) {
      Error(number, error);
      continue;
    }
    if (column == 0) {
      // ParseValue may also give a real, a text or NULL for this field. The later steps read
      // column 0 as an integer without asking, so nothing else may get in.
      if (!std::holds_alternative<int64_t>(*value)) {
        Error(number, "id must be an integer");
        continue;
      }
      id = std::get<int64_t>(*value);
    }
    if (column == kTextNoColumn) cut.explicitTextNo = true;
    row.values[size_t(column)] = *value;
    // Marks the column as taken: a dialogue given as a field here is refused a second text by
    // SetTexts.
    cut.setAt[size_t(column)] = number;
    cut.setIn[size_t(column)] = int(fileNames_.size()) - 1;
  }
  // Counting goes on from a stated id: the first cut gets 0, `* id=10` gets 10 and the next one
  // 11. An id used twice is not noticed here but in Finish, after sorting.
  row.values[0] = id.value_or(nextId_);
  nextId_ = std::get<int64_t>(row.values[0]) + 1;
  if (!cut.label.empty()) {
    // Labels are shared by all main files. On a repeat the first cut keeps the label, and the
    // message points to it.
    auto [it, fresh] = labels_.try_emplace(cut.label, cuts_.size(), row.where);
    if (!fresh)
      Error(number, "label \"" + cut.label + "\" is already used at " + engine::FormatSourcePos(it->second.second));
  }
  cut.row = story_.rows[kTextTable].size();
  story_.rows[kTextTable].push_back(std::move(row));
  // The cut is added two lines below, so the present size is the index it will have.
  open_ = cuts_.size();
  cutsOfFile_[file_].push_back(cuts_.size());
  cuts_.push_back(std::move(cut));
}

void Compiler::SetTexts(const std::vector<int>& columns, const std::vector<std::string>& values, int number,
                        bool forAll, bool parallel) {
  Cut& cut = cuts_[*open_];
  // Only dialogue is refused on a marker's cut; a name line may still be set there.
  if (!cut.marker.empty() && std::any_of(columns.begin(), columns.end(), IsDialogColumn))
    return Error(number, MarkerMeetsText(cut.marker, engine::FormatSourcePos(cut.markerWhere), "this text", true));
  // One message for the line, however many of its columns were given before.
  std::string given, where;
  for (int column : columns) {
    // A parallel `en:` text may replace what an `all:` line gave, but not what an `en:` line of
    // the main file gave.
    if (!cut.setAt[size_t(column)] || (parallel && cut.forAll[size_t(column)])) continue;
    given += (given.empty() ? "" : ", ") + SourceNameOf(column);
    where = engine::FormatSourcePos({fileNames_[size_t(cut.setIn[size_t(column)])], cut.setAt[size_t(column)]});
  }
  // All or nothing: if `en:` was given, a later `text: a | b | c | d` is refused whole and its
  // other three languages stay unset.
  if (!given.empty())
    return Error(number, "this cut already has its " + given + " text, given at " + where +
                             "; a cut holds one text per language (start a new cut with a \"*\" line)");
  for (size_t i = 0; i < columns.size(); ++i) {
    size_t column = size_t(columns[i]);
    cut.setAt[column] = number;
    cut.setIn[column] = int(fileNames_.size()) - 1;
    // A parallel text clears the flag it relied on, so a second one for the same column is
    // refused.
    cut.forAll[column] = forAll;
    TextRow(cut).values[column] = values[i];
    TextRow(cut).textsWhere[int(column)] = {file_, number};
  }
}

void Compiler::TextLine(std::string_view key, std::string_view rest, int number) {
  if (!open_) return Error(number, "\"" + std::string(key) + ":\" belongs to a cut; start one with a \"*\" line");
  std::string error;
  // Only notes the label and its place; Finish puts the jump into the texts. Being no text, it
  // leaves `continueColumns_` empty, so no "|" line can follow it.
  if (key == "goto") {
    std::string label(TrimSpace(rest));
    if (!IsBareToken(label)) return Error(number, "goto needs the label of a cut");
    Cut& cut = cuts_[*open_];
    if (!cut.gotoLabel.empty())
      return Error(number, "the cut already jumps, at line " + std::to_string(cut.gotoWhere.line));
    cut.gotoLabel = label;
    cut.gotoWhere = {file_, number};
    return;
  }
  std::vector<int> columns;
  bool cells = key == "name" || key == "text";
  int language = LanguageOfCode(key);
  if (key == "all") {
    for (int l = 0; l < 4; ++l) columns.push_back(DialogColumn(l));
  } else if (language >= 0) {
    columns.push_back(DialogColumn(language));
  } else if (key.substr(0, 5) == "name." && LanguageOfCode(key.substr(5)) >= 0) {
    columns.push_back(NameColumn(LanguageOfCode(key.substr(5))));
  } else if (!cells) {
    return Error(number, "unknown text line \"" + std::string(key) +
                             ":\" (text lines are name, text, all, zhs, zht, en, jp, name.<language> and goto)");
  }
  std::vector<std::string> values;
  if (cells) {
    auto split = SplitCells(rest, error);
    if (!split) return Error(number, error);
    if (split->size() != 1 && split->size() != 4)
      return Error(number,
                   std::string(key) +
                       " takes one text for every language or four separated by \"|\" (zhs | zht | en | jp); found " +
                       std::to_string(split->size()));
    for (int l = 0; l < 4; ++l) {
      columns.push_back(key == "name" ? NameColumn(l) : DialogColumn(l));
      // A single cell serves all four languages; four cells go in the order zhs, zht, en, jp.
      values.push_back((*split)[split->size() == 1 ? 0 : size_t(l)]);
    }
    if (split->size() == 4) {
      SetTexts(columns, values, number);
      return;  // four cells on one line have no continuation
    }
  } else {
    auto value = LineValue(rest, error);
    if (!value) return Error(number, error);
    values.assign(columns.size(), *value);
  }
  // Four columns at this point mean one text for every language, from `all:` or a single cell of
  // `name:` or `text:`. That is what a parallel file may replace; four separate cells returned
  // above without the flag.
  SetTexts(columns, values, number, columns.size() == 4);
  continueColumns_ = columns;
}

// Turns the short line into the marker text the game reads from a cut's dialogue and stores it in
// all four languages.
void Compiler::ShorthandMarker(const std::string& word, const std::vector<Field>& fields, int number) {
  if (!open_) return Error(number, "\"" + word + "\" belongs to a cut; start one with a \"*\" line");
  std::vector<std::string> words;
  for (size_t i = 1; i < fields.size(); ++i) {
    if (fields[i].hasValue) return Error(number, word + " takes plain words, not name=value");
    words.push_back(fields[i].key);
  }
  std::string text;
  if (word == "scene") {
    if (words.size() != 3)
      return Error(number, "scene takes a number, a name and a title picture: scene 1 Dawn bg_dawn");
    if (!game::ParseDecimalInt(words[0])) return Error(number, "scene number \"" + words[0] + "\" is not an integer");
    // "-" separates the parts of the finished marker, so one inside a name would shift the parts
    // after it.
    for (size_t i = 1; i < 3; ++i)
      if (words[i].find('-') != std::string::npos)
        return Error(number, "a scene name or picture cannot contain \"-\"; write the marker in an all: line");
    // `scene 1 Dawn bg_dawn` gives the scene marker followed by "1-Dawn-bg_dawn".
    text = std::string(game::kSceneMarker) + words[0] + "-" + words[1] + "-" + words[2];
  } else if (word == "pass") {
    bool clear = words.size() == 2 && words[1] == "clear";
    // Accepts one number, or a number and the word "clear", and nothing else: `pass 1.5` and `pass
    // 1.5 clear` are good, `pass` and `pass 1.5 fast` are not.
    if (words.empty() || words.size() > 2 || (words.size() == 2 && !clear) || !game::ParseDecimalReal(words[0]))
      return Error(number, "pass takes the pass time in seconds and an optional \"clear\": pass 1.5 clear");
    // A clearing pass ends in a seven-character tail holding "clear".
    text = std::string(game::kPassMarker) + words[0] + (clear ? "-clear-" : "");
  } else {
    if (!words.empty()) return Error(number, "end takes nothing after it");
    text = "pass-exit";
  }
  Cut& cut = cuts_[*open_];
  if (!cut.marker.empty())
    return Error(number, "this cut already has its " + cut.marker + " line, at " +
                             engine::FormatSourcePos(cut.markerWhere) + "; a cut holds one");
  // Looked up here, before SetTexts, so that the message speaks of a marker meeting text and not
  // of a text given twice. Dialogue set as a field of the "*" line counts too.
  for (int l = 0; l < 4; ++l) {
    const int column = DialogColumn(l);
    if (cut.setAt[size_t(column)])
      return Error(number, MarkerMeetsText(word,
                                           engine::FormatSourcePos({fileNames_[size_t(cut.setIn[size_t(column)])],
                                                                    cut.setAt[size_t(column)]}),
                                           "the text", false));
  }
  std::vector<int> columns;
  for (int l = 0; l < 4; ++l) columns.push_back(DialogColumn(l));
  SetTexts(columns, std::vector<std::string>(4, text), number);
  // Set after SetTexts, which refuses dialogue on a cut that has a marker and would otherwise turn
  // away the marker's own text.
  cut.marker = word;
  cut.markerWhere = {file_, number};
}

std::string Compiler::MarkerMeetsText(const std::string& marker, const std::string& markerOrTextAt,
                                      const std::string& what, bool markerFirst) {
  // `at` throws for a word that is not listed, so a new marker word needs its entry here. The
  // place in the message is that of the line that came first, as `markerFirst` tells.
  static const std::map<std::string, std::string> kMeaning = {
      {"end", "ends the story"}, {"pass", "is a timed pass"}, {"scene", "opens a scene"}};
  const std::string cut = "a cut whose " + marker + " line " + kMeaning.at(marker) + " shows no text";
  if (markerFirst)
    return cut + ", and this cut's " + marker + " is at " + markerOrTextAt + "; put " + what +
           " on a cut of its own: a \"*\" line before it";
  return cut + ", and this cut has " + what + " at " + markerOrTextAt + "; put " + marker +
         " on a cut of its own: a \"*\" line before it";
}

void Compiler::ElementLine(const std::vector<Field>& fields, int number) {
  const Field& head = fields.front();
  // A first field written with "=" cannot name a table, so it ends in the same message as an
  // unknown word.
  const StoryTableInfo* table = head.hasValue ? nullptr : FindStoryTable(head.key);
  if (!table || table == &StoryTables()[kTextTable])
    return Error(number, "unknown table \"" + head.key + "\"; the tables are " + TableList());
  const auto& info = table->table;
  StoryRow row;
  for (const auto& column : info.columns) row.values.push_back(DefaultValue(column.kind));
  row.where = {file_, number};
  // With `ok` false the loop still goes through the remaining fields, so that all their errors are
  // reported; the row is dropped afterwards.
  bool hasId = false, ok = true;
  std::vector<bool> seen(info.columns.size(), false);
  std::string error;
  for (size_t i = 1; i < fields.size(); ++i) {
    int column = info.ColumnIndex(fields[i].key);
    if (column < 0) {
      Error(number,
            SourceNameOf(*table) + " has no column \"" + fields[i].key + "\"; its columns are " + ColumnList(info));
      ok = false;
      continue;
    }
    if (seen[size_t(column)]) {
      Error(number, fields[i].key + " is given twice");
      ok = false;
      continue;
    }
    // Set before the value is parsed, so a second use of a column is reported even when the first
    // one was bad.
    seen[size_t(column)] = true;
    auto value = ParseValue(fields[i], info.columns[size_t(column)].kind, error);
    if (!value || (column == 0 && !std::holds_alternative<int64_t>(*value))) {
      Error(number, value ? std::string("id must be an integer") : error);
      ok = false;
      continue;
    }
    row.values[size_t(column)] = *value;
    hasId = hasId || column == 0;
  }
  if (!hasId) {
    if (!table->keyedByCut) return Error(number, SourceNameOf(*table) + " rows need id=");
    if (!open_) return Error(number, "an element line before the first cut needs id=");
    // Copies the id of the open cut: under `* id=10` the row gets 10. A given id= wins over this,
    // and tables not keyed by cut must have one.
    row.values[0] = TextRow(cuts_[*open_]).values[0];
  }
  if (!ok) return;
  // The distance from the first table is the table's index, so `table` must point into the list
  // StoryTables() returns.
  story_.rows[size_t(table - StoryTables().data())].push_back(std::move(row));
  // Reached only when the row was kept, so rows and flags stay paired.
  if (info.name == kModelTable) modelGiven_.push_back(std::move(seen));
}

// Cuts are matched by place, not by id: the third "*" here is the third cut of the main file.
// Labels only confirm the match.
void Compiler::ParallelFile(const SourceFile& file, const ParallelName& parallel) {
  file_ = file.name;
  fileNames_.push_back(file_);
  continueColumns_.clear();
  auto main = cutsOfFile_.find(parallel.mainName);
  if (main == cutsOfFile_.end())
    return Error(1, "parallel text of " + parallel.mainName + ", which is not among the files compiled");
  const std::string code = kLanguageCodes[parallel.language];
  auto lines = SplitLines(file.text);
  size_t ordinal = 0;
  // Still points to the last main cut read; without this, text above the first "*" would go there.
  open_.reset();
  for (size_t i = 0; i < lines.size(); ++i) {
    int number = int(i) + 1;
    std::string_view trimmed = TrimSpace(lines[i]);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // Continuation uses `open_` without a test, so it is asked only while a cut is open.
    if (open_ && Continuation(lines[i], number)) continue;
    continueColumns_.clear();
    if (trimmed.front() == '*') {
      // The cut too many is reported once. With no cut open its texts are dropped, and `ordinal`
      // still counts it, which keeps the "fewer cuts" message below away.
      if (ordinal >= main->second.size()) {
        Error(number, "more cuts than " + parallel.mainName + " has (" + std::to_string(main->second.size()) + ")");
        open_.reset();
        ++ordinal;
        continue;
      }
      // The step comes first, so `ordinal` in the message below counts from 1, as a reader would.
      open_ = main->second[ordinal++];
      std::string label(TrimSpace(trimmed.substr(1)));
      if (!label.empty() && label != cuts_[*open_].label)
        Error(number, "label \"" + label + "\" does not match cut " + std::to_string(ordinal) + " of " +
                          parallel.mainName +
                          (cuts_[*open_].label.empty() ? " (unlabelled)" : " (\"" + cuts_[*open_].label + "\")"));
      continue;
    }
    auto colon = trimmed.find(':');
    // A line without a colon gets an empty key and is refused by the next test.
    std::string key(trimmed.substr(0, colon == std::string_view::npos ? 0 : colon));
    if (key != "name" && key != "text" && key != code && key != "name." + code) {
      Error(number, "a parallel text for " + code + " holds only \"*\" lines and name:, text:, " + code + ": lines");
      continue;
    }
    if (!open_) {
      // Past the first "*", no open cut means one too many, already reported, so this stays
      // silent.
      if (ordinal == 0) Error(number, "\"" + key + ":\" belongs to a cut; start one with a \"*\" line");
      continue;
    }
    std::string error;
    // One language means one value: a "|" inside the line is plain text here, even after `name:`
    // or `text:`, which split into cells in a main file.
    auto value = LineValue(trimmed.substr(colon + 1), error);
    if (!value) {
      Error(number, error);
      continue;
    }
    int column =
        key == "name" || key == "name." + code ? NameColumn(parallel.language) : DialogColumn(parallel.language);
    // The last argument lets this text take the place of one the main file gave for every
    // language.
    SetTexts({column}, {*value}, number, false, true);
    continueColumns_ = {column};
  }
  if (ordinal < main->second.size())
    Error(int(lines.size()), "fewer cuts (" + std::to_string(ordinal) + ") than " + parallel.mainName + " has (" +
                                 std::to_string(main->second.size()) + ")");
}

void Compiler::CarryModelRows() {
  auto& rows = story_.rows[size_t(StoryTableIndex(kModelTable))];
  // Indices are sorted and the rows stay put, because `modelGiven_` is matched to them by
  // position. The stable sort keeps rows of the same cut in the order they were written.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].id() < rows[b].id(); });
  ModelRowCarry carry;
  for (size_t i : order) {
    StoryRow& row = rows[i];
    const auto& omitted = carry.Omitted(ModelRowCarry::CharacterOf(row));
    // Column 0, the cut, comes from the line's place when it has no id=.
    for (size_t c = 1; c < row.values.size(); ++c)
      if (!modelGiven_[i][c]) row.values[c] = omitted[c];
    // Passed on after the gaps are filled, so values carry over several lines: a key given at cut
    // 3 and left out at 5 and 8 reaches 8 through 5.
    carry.Pass(row);
  }
}

// The order of the steps matters. Jumps, numbering and the model rows use indices taken while
// reading, so they come before SortById; the search for repeated ids needs sorted rows and comes
// after it.
CompileResult Compiler::Finish() {
  // Jumps: the target cut's number before "-CutToGo" in every language.
  for (auto& cut : cuts_) {
    if (cut.gotoLabel.empty()) continue;
    auto target = labels_.find(cut.gotoLabel);
    if (target == labels_.end()) {
      errors_.push_back({cut.gotoWhere, "undefined label \"" + cut.gotoLabel + "\""});
      continue;
    }
    // Uses the target's id, not its place in the file: a jump to a cut with id 12 begins with "12"
    // and the jump marker. The cut's own text follows the prefix.
    const std::string prefix =
        std::to_string(std::get<int64_t>(story_.rows[kTextTable][cuts_[target->second.first].row].values[0])) +
        std::string(game::kJumpMarker);
    for (int l = 0; l < 4; ++l) {
      auto& text = std::get<std::string>(TextRow(cut).values[size_t(DialogColumn(l))]);
      text = prefix + text;
    }
  }
  // Text numbers in id order, except where a cut states its own.
  std::vector<size_t> order(cuts_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Ids may be stated in any order, so the numbering goes by id and not by line. Cuts with equal
  // ids keep the order they were read in.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::get<int64_t>(TextRow(cuts_[a]).values[0]) < std::get<int64_t>(TextRow(cuts_[b]).values[0]);
  });
  TextNumbering numbering;
  for (size_t i : order) {
    StoryRow& row = TextRow(cuts_[i]);
    if (!cuts_[i].explicitTextNo) row.values[kTextNoColumn] = numbering.Automatic(row);
    // Stated numbers are passed on as well, so the numbering knows of every cut and not only of
    // those it numbered itself.
    numbering.Pass(row, cuts_[i].explicitTextNo);
  }
  CarryModelRows();
  story_.SortById();
  for (size_t t = 0; t < story_.rows.size(); ++t) {
    const auto& rows = story_.rows[t];
    for (size_t i = 1; i < rows.size(); ++i) {
      // Equal ids are neighbours after sorting, so comparing with the row before is enough. Three
      // rows with one id give two errors.
      if (rows[i].id() != rows[i - 1].id()) continue;
      const std::string first = engine::FormatSourcePos(rows[i - 1].where);
      const std::string id = std::to_string(rows[i].id());
      errors_.push_back({rows[i].where, t == kTextTable
                                            ? "cut " + id + " is already numbered so at " + first +
                                                  "; every cut has a number of its own (id= on a \"*\" line)"
                                            : SourceNameOf(StoryTables()[t]) + " already has a row for cut " + id +
                                                  " (" + first + "); a table holds one row per cut"});
    }
  }
  // The story is handed back even when there are errors; the caller has to look at them before
  // using it.
  return {std::move(story_), std::move(errors_)};
}

}  // namespace

CompileResult CompileStory(const std::vector<SourceFile>& files) {
  Compiler compiler;
  // Parallel files wait here until all main files are read, so a parallel file may stand before
  // its main file in the list. The pointers stay good because `files` does not change.
  std::vector<std::pair<const SourceFile*, ParallelName>> parallels;
  for (const auto& file : files) {
    if (auto parallel = ParallelOf(file.name)) parallels.emplace_back(&file, *parallel);
    else compiler.MainFile(file);
  }
  for (const auto& [file, parallel] : parallels) compiler.ParallelFile(*file, parallel);
  return compiler.Finish();
}

std::vector<SourceFile> ReadSources(const std::vector<std::filesystem::path>& paths, std::vector<Diagnostic>& errors) {
  std::vector<std::filesystem::path> files;
  for (const auto& path : paths) {
    // With the error code a path that does not exist raises nothing: it is not a folder, so it
    // goes on as a file and is reported below as unreadable.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      std::vector<std::filesystem::path> found;
      for (auto it = std::filesystem::recursive_directory_iterator(path, ec); !ec && it != std::filesystem::end(it);
           it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == kStoryExtension) found.push_back(it->path());
      // The order of a folder walk is not fixed, while the order of the files decides the
      // automatic ids. Sorting gives the same ids in every run; paths named one by one keep the
      // order given.
      std::sort(found.begin(), found.end());
      if (found.empty())
        errors.push_back({{path.string(), 0}, "no " + std::string(kStoryExtension) + " files in this folder"});
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(path);
    }
  }
  std::vector<SourceFile> sources;
  for (const auto& file : files) {
    // Opened as binary so that the text arrives unchanged on every platform; SplitLines takes care
    // of the "\r".
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      errors.push_back({{file.string(), 0}, "cannot read this file"});
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({file.string(), text.str()});
  }
  return sources;
}

}  // namespace koma::tools
