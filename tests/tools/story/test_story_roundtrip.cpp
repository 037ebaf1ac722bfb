// Dumping a story and building the dump gives the same rows, for stories with tricky rows, for
// model rows whose left-out keys the compiler fills in, and for many generated ones.
#include <random>
#include <sstream>

#include "tests/tools/story/story_test_support.h"

namespace koma::tools {
namespace {

// Gives a row as long as the table has columns, each at the default of its kind, so a test sets
// just the columns it cares about. Column 0 is taken to be the id whatever the table, and is
// overwritten last.
StoryRow MakeRow(size_t table, int64_t id) {
  StoryRow row;
  for (const auto& column : StoryTables()[table].table.columns) row.values.push_back(DefaultValue(column.kind));
  row.values[0] = id;
  return row;
}

TEST(StoryRoundTrip, TrickyRows) {
  Story story;
  // A list of one stands for all four languages; a longer list needs four entries, one for each
  // language. Without names the name columns keep their default.
  auto text = [&](int64_t id, int64_t textNo, std::vector<std::string> dialogs, std::vector<std::string> names = {}) {
    StoryRow row = MakeRow(kTextTable, id);
    row.values[kTextNoColumn] = textNo;
    for (int l = 0; l < 4; ++l) {
      row.values[size_t(DialogColumn(l))] = dialogs[dialogs.size() == 1 ? 0 : size_t(l)];
      if (!names.empty()) row.values[size_t(NameColumn(l))] = names[names.size() == 1 ? 0 : size_t(l)];
    }
    story.rows[kTextTable].push_back(row);
  };
  text(0, 0, {"plain"}, {"Mori"});
  text(1, 5, {"multi\nline\n\nwith empty line\n"}, {"a|b", "", " lead", "trail "});
  // This row and the next ones hold markers as the stored text has them. Cut 7 exists and 99 does
  // not, `07` would lose its zero if it were written back from the number 7, and the four
  // languages may agree on the marker but not on what follows it.
  text(2, -1, {"SCENEINFO-1-Name-pic"});
  text(3, 1, {"7-CutToGoJump to seven"});
  text(4, 2, {"7-CutToGo", "7-CutToGoB", "7-CutToGoC", "7-CutToGoD"});
  text(5, 3, {"99-CutToGoout of range"});
  text(6, 4, {"07-CutToGoleading zero", "7-CutToGox", "7-CutToGox", "7-CutToGox"});
  // Texts that look like the format's own syntax have to come back as text: an opening quote, a
  // comment sign, a continuation bar and the word `null`.
  text(7, 6, {"\"quoted\" start", "# not a comment", "| not a continuation", "null"});
  text(9, 7, {"tab\there\r\n", "\x01 control", "  ", "trailing\\"});
  text(-3, -1, {"pass-"});
  StoryRow odd = MakeRow(kTextTable, 20);
  // `std::monostate` is SQL NULL, which must stay distinct from a 0 or an empty string.
  odd.values[kTextNoColumn] = std::monostate{};
  odd.values[2] = std::monostate{};
  odd.values[size_t(DialogColumn(1))] = std::monostate{};
  story.rows[kTextTable].push_back(odd);

  StoryRow bg = MakeRow(1, 3);
  bg.values[1] = std::string("has space");
  bg.values[2] = int64_t(2);  // a flag stored as 2
  story.rows[1].push_back(bg);
  StoryRow camera = MakeRow(size_t(StoryTableIndex("directorCamera")), 4);
  // `-0.0 == 0.0` holds in C++, so a plain comparison with a default of 0 would not see the sign.
  // 0.1 has no exact binary form and comes back equal only if enough digits are written.
  camera.values[2] = -0.0;
  camera.values[3] = 0.1;
  camera.values[4] = 1e300;
  camera.values[5] = std::numeric_limits<double>::infinity();
  story.rows[size_t(StoryTableIndex("directorCamera"))].push_back(camera);
  StoryRow loose = MakeRow(size_t(StoryTableIndex("directorSEBGM")), 1000);
  loose.values[2] = std::string("null");
  story.rows[size_t(StoryTableIndex("directorSEBGM"))].push_back(loose);
  StoryRow anime = MakeRow(size_t(StoryTableIndex("directorEffAnime")), 0);
  anime.values[8] = 2.5;  // a real in an integer column
  story.rows[size_t(StoryTableIndex("directorEffAnime"))].push_back(anime);
  StoryRow cgn = MakeRow(size_t(StoryTableIndex("CGNumInfo")), 1);
  cgn.values[1] = std::string("ev_0a");
  story.rows[size_t(StoryTableIndex("CGNumInfo"))].push_back(cgn);
  story.SortById();
  testing::ExpectRoundTrip(story);
}

// The model lines of a dump, in order.
std::vector<std::string> ModelLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(StoryRoundTrip, ModelRowsAreDumpedWithTheKeysTheCompilerWouldNotFillIn) {
  struct Case {
    std::string what, source;
    std::vector<std::string> lines;  // the dump's model lines
  };
  // A model row takes over what its character's previous row had, except for one-shot keys such as
  // `mtn`, so the dump writes a key only where the value differs. In the third case `face=nor
  // posX=0 opaValue=1` must be written, or the second row would keep `smile`, 5 and 0.5. Keys come
  // out in a fixed order, whatever the source's: `mtn=nod mtnLoop=loop fintime=2 posX=10` is
  // dumped as `posX=10 fintime=2 mtn=nod mtnLoop=loop`.
  const std::vector<Case> cases = {
      {"only what changes",
       "*\nmodel name=mori posX=-300 face=smile\n*\nmodel name=mori eye=close\n*\nmodel name=ruri\n"
       "*\nmodel name=mori visible=false\n",
       {"model name=mori posX=-300 face=smile", "model name=mori eye=close", "model name=ruri",
        "model name=mori visible=false"}},
      {"the one-shot keys where they are given only",
       "*\nmodel name=mori mtn=nod mtnLoop=loop fintime=2 posX=10\n*\nmodel name=mori face=sad\n",
       {"model name=mori posX=10 fintime=2 mtn=nod mtnLoop=loop", "model name=mori face=sad"}},
      {"a value back to a first row's is written",
       "*\nmodel name=mori face=smile posX=5 opaValue=0.5\n*\nmodel name=mori face=nor posX=0 opaValue=1\n",
       {"model name=mori posX=5 face=smile opaValue=0.5", "model name=mori posX=0 face=nor opaValue=1"}},
      {"rows of cuts without dialogue follow the cut order too",
       "*\nall: a\nmodel name=mori face=smile\nmodel id=7 name=mori eye=close\nmodel id=3 name=mori posX=1\n",
       {"model name=mori face=smile", "model id=3 name=mori posX=1", "model id=7 name=mori eye=close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto compiled = CompileStory({{"a.story", c.source}});
    ASSERT_TRUE(compiled.errors.empty()) << testing::Errors(compiled.errors);
    std::vector<Diagnostic> errors;
    EXPECT_EQ(ModelLines(DumpStory(compiled.story, errors)), c.lines);
    // Matching lines show what the dump leaves out; this shows that the compiler fills the same
    // values back in.
    testing::ExpectRoundTrip(compiled.story);
  }
}

TEST(StoryRoundTrip, ModelRowsThatNoLineWouldMakeByItself) {
  // Rows as another writer may have stored them: partial rows with the column defaults, a
  // negative zero after a zero, a mode without a motion, a name that is NULL, a row for a cut
  // without dialogue between two of the same character.
  const size_t model = size_t(StoryTableIndex("directorL2DModel"));
  const auto& table = StoryTables()[model].table;
  Story story;
  for (int64_t id = 0; id < 4; ++id) {
    StoryRow text = MakeRow(kTextTable, id);
    text.values[kTextNoColumn] = id;
    story.rows[kTextTable].push_back(text);
  }
  auto row = [&](int64_t id, std::vector<std::pair<const char*, game::SqlValue>> values) {
    StoryRow r = MakeRow(model, id);
    // Columns not named keep the column default rather than the previous row's value, which is
    // what sets these rows apart from compiled ones.
    for (auto& [column, value] : values) r.values[size_t(table.ColumnIndex(column))] = value;
    story.rows[model].push_back(r);
  };
  row(0, {{"name", std::string("mori")}, {"face", std::string("smile")}});
  // Row 1 leaves `face` at the column default after row 0's `smile`, and its -0.0 follows a 0;
  // both have to be written out, as the compiler would otherwise carry row 0's values on.
  row(1, {{"name", std::string("mori")}, {"posX", -0.0}, {"mtnLoop", std::string("")}, {"visible", int64_t(1)}});
  row(2, {{"name", std::monostate{}}, {"opaValue", 0.25}});
  row(3, {{"name", std::string("ruri")}, {"posX", 0.0}, {"scale", 1.0}});
  row(9, {{"name", std::string("mori")}, {"visible", int64_t(1)}, {"opaValue", 1.0}, {"scale", 1.0}});
  row(10, {{"name", std::string("mori")}, {"pose", std::string("miko")}});
  story.SortById();
  testing::ExpectRoundTrip(story);
}

// Random stories over an alphabet of the characters the format treats specially.
class RandomStory {
 public:
  // Everything random comes from this one generator, so the same seed makes the same story again
  // with the same standard library; the distributions, unlike `mt19937`, may differ between
  // libraries.
  explicit RandomStory(unsigned seed) : random_(seed) {}
  Story Make() {
    Story story;
    int64_t id = Pick(0, 3) == 0 ? -Pick(0, 5) : 0;
    int count = Pick(0, 40);
    for (int i = 0; i < count; ++i) {
      StoryRow row = MakeRow(kTextTable, id);
      // One row in five gets a number from -5 to 50; the others are numbered by position.
      row.values[kTextNoColumn] = int64_t(Pick(-1, 3) == 3 ? Pick(-5, 50) : i);
      for (size_t c = 2; c < row.values.size(); ++c) row.values[c] = Text(id);
      story.rows[kTextTable].push_back(row);
      // One step in six skips one to three ids, which leaves gaps in the cut numbers.
      id += Pick(0, 5) == 0 ? Pick(2, 4) : 1;
    }
    for (size_t t = 1; t < StoryTables().size(); ++t) {
      int rows = Pick(0, 4);
      for (int r = 0; r < rows; ++r) {
        // With cuts 0 to 9 and no gap after them, `id` is 10 here and the row's id is drawn from
        // -2 to 13, so rows also fall outside the cuts that have dialogue.
        StoryRow row = MakeRow(t, Pick(-2, int(id) + 3));
        const auto& columns = StoryTables()[t].table.columns;
        for (size_t c = 1; c < columns.size(); ++c) row.values[c] = Value(columns[c].kind);
        bool clash = false;
        for (const auto& other : story.rows[t]) clash = clash || other.id() == row.id();
        // A row whose id the table already holds is dropped, since the compiler refuses a second
        // row for a cut; a table may end up with fewer than `rows`.
        if (!clash) story.rows[t].push_back(row);
      }
    }
    story.SortById();
    return story;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  std::string Text(int64_t id) {
    static const std::vector<std::string> pieces = {"a",
                                                    "Mori",
                                                    " ",
                                                    "  ",
                                                    "\n",
                                                    "\r",
                                                    "\t",
                                                    "\"",
                                                    "\\",
                                                    "|",
                                                    "#",
                                                    "*",
                                                    ":",
                                                    "=",
                                                    "-",
                                                    "null",
                                                    "森",
                                                    "おは",
                                                    "SCENEINFO-",
                                                    "pass-",
                                                    "-CutToGo",
                                                    "clear",
                                                    "exit",
                                                    "\x02",
                                                    "name: x",
                                                    "all:",
                                                    "goto: cut1",
                                                    "12",
                                                    std::to_string(id)};
    std::string text;
    int n = Pick(0, 6);
    // One text in five opens with a well-formed jump prefix whose target, -1 to 30, may or may not
    // exist; joined pieces such as `12` and `-CutToGo` can form one too.
    if (Pick(0, 4) == 0) text = std::to_string(Pick(-1, 30)) + "-CutToGo";
    for (int i = 0; i < n; ++i) text += pieces[size_t(Pick(0, int(pieces.size()) - 1))];
    return text;
  }
  game::SqlValue Value(game::ColumnKind kind) {
    switch (kind) {
      case game::ColumnKind::kBool: return int64_t(Pick(0, 1));
      case game::ColumnKind::kInteger: return int64_t(Pick(-100000, 100000));
      case game::ColumnKind::kReal: {
        const double specials[] = {0.0, -0.0, 0.1, 1.0 / 3, -2.5e-8, 123456789.125, 1e22, 7};
        return Pick(0, 1) ? specials[Pick(0, 7)] : std::uniform_real_distribution<double>(-1e4, 1e4)(random_);
      }
      default: return Text(0);
    }
  }
  std::mt19937 random_;
};

TEST(StoryRoundTrip, GeneratedStories) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::ExpectRoundTrip(RandomStory(seed).Make());
    // Stops at the first seed that fails, so the output shows one story and its seed from the
    // trace.
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace koma::tools
