// The story source compiler: what each kind of line makes, text numbers, jumps, parallel
// language files, model rows filled in from the character's previous row, and every error
// reported with its file and line.
#include <map>

#include "game/characters/l2d_model_ctrl.h"
#include "game/data/story/dialog_markers.h"
#include "tests/tools/story/story_test_support.h"

namespace koma::tools {
namespace {

using testing::Compile;
using testing::Errors;

// Finds a row by its id with a linear search. The reference points into `story`, so the compile
// result has to outlive it.
const StoryRow& Row(const Story& story, std::string_view table, int64_t id) {
  for (const auto& row : story.rows[size_t(StoryTableIndex(table))])
    if (row.id() == id) return row;
  // A reference has to be returned even when nothing is found. The static row outlives the call,
  // and ADD_FAILURE marks the test failed without stopping it.
  static StoryRow none;
  ADD_FAILURE() << "no " << table << " row " << id;
  return none;
}

TEST(StoryCompiler, CutsTextsAndElements) {
  // Cuts number themselves from 0: the start cut is 0, the scene 1, the pass 2. The cut with id=10
  // sets the count, so the end cut after it is 11. Element lines take the number of the cut they
  // stand under.
  auto result = Compile({{"a.story", R"(# a comment
* start l2dname=mori l2dvoice=v001
name: 森 | 森 | Mori | 森
zhs: 早上好
zht: 早安
en: Good
  | morning
jp: おはよう
bg image=room isFadeIn=true
model name=mori pose=casual visible=true posX=-1.5 opaValue=1

*
scene 2 Dawn bg_dawn
*
pass 1.5 clear
* id=10
all: "  spaced \"quoted\"\tline"
bgm clip=theme loopEn=1
*
end
)"}});
  ASSERT_TRUE(result.errors.empty()) << Errors(result.errors);
  const Story& s = result.story;
  // Five `*` lines make five text rows; the bg, model and bgm lines go to tables of their own.
  ASSERT_EQ(s.rows[kTextTable].size(), 5u);
  const auto& first = Row(s, "directorText", 0);
  EXPECT_EQ(TextOf(first, 2), "mori");
  EXPECT_EQ(TextOf(first, 3), "v001");
  // Language index 2 is English and 3 Japanese. The four parts of the name line follow the same
  // order, so the third part lands here.
  EXPECT_EQ(TextOf(first, NameColumn(2)), "Mori");
  // The `|` line continues the English text, joined to it by a newline.
  EXPECT_EQ(TextOf(first, DialogColumn(2)), "Good\nmorning");
  EXPECT_EQ(TextOf(first, DialogColumn(3)), "おはよう");
  // Scene, pass and end lines are stored as marker text in the dialogue columns. The checks here
  // and below read different languages on purpose, since a marker has to be there whichever
  // language is shown.
  EXPECT_EQ(TextOf(Row(s, "directorText", 1), DialogColumn(0)), "SCENEINFO-2-Dawn-bg_dawn");
  EXPECT_EQ(TextOf(Row(s, "directorText", 2), DialogColumn(1)), "pass-1.5-clear-");
  // The quotes keep the two leading spaces, and the escapes inside them become a real quote and a
  // real tab.
  EXPECT_EQ(TextOf(Row(s, "directorText", 10), DialogColumn(2)), "  spaced \"quoted\"\tline");
  EXPECT_EQ(TextOf(Row(s, "directorText", 11), DialogColumn(3)), "pass-exit");
  // A true in the source is stored as the integer 1.
  EXPECT_EQ(IntOf(Row(s, "directorBackGround", 0), 2), 1);
  EXPECT_EQ(TextOf(Row(s, "directorL2DModel", 0), 2), "casual");
  EXPECT_DOUBLE_EQ(RealOf(Row(s, "directorL2DModel", 0), 4), -1.5);
  // The bgm line is stored in directorSEBGM, under the id 10 that its cut states.
  EXPECT_EQ(TextOf(Row(s, "directorSEBGM", 10), 2), "theme");
  // Markers parse as the director reads them.
  auto pass = game::ParseDialogMarker(TextOf(Row(s, "directorText", 2), DialogColumn(0)));
  ASSERT_TRUE(std::holds_alternative<game::PassMarker>(pass));
  EXPECT_TRUE(std::get<game::PassMarker>(pass).clearText);
  EXPECT_DOUBLE_EQ(std::get<game::PassMarker>(pass).passTime, 1.5);
  EXPECT_TRUE(std::holds_alternative<game::EndMarker>(
      game::ParseDialogMarker(TextOf(Row(s, "directorText", 11), DialogColumn(0)))));
}

TEST(StoryCompiler, TextNumbersAndExplicitDepartures) {
  auto result = Compile({{"a.story", R"(*
all: one
*
scene 1 S p
*
all: two
* textNo=-1
all: not counted although it is a line
*
pass 2
*
all: three
* textNo=40
all: stated
)"}});
  ASSERT_TRUE(result.errors.empty()) << Errors(result.errors);
  // Only cuts with ordinary text are counted: one, two and three get 0, 1 and 2. The scene and the
  // pass get -1 without using up a number, and the stated -1 and 40 are stored as written, which
  // is why three is 2 although six cuts stand up to it.
  std::vector<int64_t> numbers;
  for (const auto& row : result.story.rows[kTextTable]) numbers.push_back(IntOf(row, kTextNoColumn));
  // A row that states its number takes none from the count.
  EXPECT_EQ(numbers, (std::vector<int64_t>{0, -1, 1, -1, -1, 2, 40}));
}

TEST(StoryCompiler, JumpsCompileLabelsIntoCutNumbers) {
  // Numbering runs on across the files: ch1 has cuts 0 and 1, so `top` in ch2 is cut 2, and
  // `later` states 12. Both jumps point forward into a file not yet read at that point, so labels
  // can be resolved only once every file's cuts are known.
  auto result = Compile({{"ch1.story", "*\nall: go on\ngoto: later\n*\nen: Hello\ngoto: top\n"},
                         {"ch2.story", "* top\nall: x\n* id=12 later\nall: y\n"}});
  ASSERT_TRUE(result.errors.empty()) << Errors(result.errors);
  const auto& s = result.story;
  // The marker goes directly before the text with no separator, so the target 12 and the text `go
  // on` give `12-CutToGogo on`.
  EXPECT_EQ(TextOf(Row(s, "directorText", 0), DialogColumn(0)), "12-CutToGogo on");
  EXPECT_EQ(TextOf(Row(s, "directorText", 1), DialogColumn(2)), "2-CutToGoHello");
  // This cut has only English text, but the other languages still get the bare marker. Without it
  // the jump would be lost for a player reading one of them.
  EXPECT_EQ(TextOf(Row(s, "directorText", 1), DialogColumn(0)), "2-CutToGo");
  // Reads the stored text back with the game's own parser, which must split it into the target and
  // the spoken line again.
  auto jump = game::ParseDialogMarker(TextOf(Row(s, "directorText", 1), DialogColumn(2)));
  ASSERT_TRUE(std::holds_alternative<game::JumpMarker>(jump));
  EXPECT_EQ(std::get<game::JumpMarker>(jump).targetCut, 2);
  EXPECT_EQ(std::get<game::JumpMarker>(jump).line, "Hello");
}

TEST(StoryCompiler, ParallelLanguageFiles) {
  // Cuts of a language file pair with those of the main file by position. A label may be repeated
  // there, as the English file does, or left out, as the Japanese one does. In such a file `text:`
  // means the file's own language, and the language's own key, `en:`, works too.
  auto result = Compile({{"story/ch1.story", "* a\nname: 森\nzhs: 你好\n*\nzhs: 再见\n"},
                         {"story/ch1.en.story", "* a\nname: Mori\ntext: Hello\n  | there\n*\nen: Bye\n"},
                         {"story/ch1.jp.story", "*\ntext: こんにちは\n*\n"}});
  ASSERT_TRUE(result.errors.empty()) << Errors(result.errors);
  const auto& first = Row(result.story, "directorText", 0);
  // The single name in the main file serves every language; the English file then replaces only
  // the English one, so index 0 keeps its value.
  EXPECT_EQ(TextOf(first, NameColumn(0)), "森");
  EXPECT_EQ(TextOf(first, NameColumn(2)), "Mori");
  EXPECT_EQ(TextOf(first, DialogColumn(2)), "Hello\nthere");
  EXPECT_EQ(TextOf(first, DialogColumn(3)), "こんにちは");
  EXPECT_EQ(TextOf(Row(result.story, "directorText", 1), DialogColumn(2)), "Bye");
}

TEST(StoryCompiler, QuotesAroundATextThatNeedsNoneAreTheTextsOwn) {
  struct Case {
    std::string line;  // the dialogue line of a cut
    std::string en;    // the English dialogue it gives
  };
  // Quotes count as syntax only where the text could not be written without them: spaces at its
  // ends, a `|` inside a part, an escape, or an empty text. Otherwise they are part of what is
  // said and are kept. To show quotes around a text that also needs quoting, the inner ones are
  // escaped.
  const std::vector<Case> cases = {
      {"en: \"Hello.\"", "\"Hello.\""},
      {"en: \"Hi,\" she said. \"Bye.\"", "\"Hi,\" she said. \"Bye.\""},
      {"text: \"Hello.\"", "\"Hello.\""},
      {"text: a | b | \"Hello.\" | d", "\"Hello.\""},
      {"text: a | b | \"x | y\" | d", "x | y"},
      {"en: \"  kept spaces \"", "  kept spaces "},
      {"en: \"\\\"Hello.\\\"\"", "\"Hello.\""},
      {"en: \"tab\\there\"", "tab\there"},
      {"all: \"\"", ""},
  };
  for (const auto& c : cases) {
    auto result = Compile({{"a.story", "*\n" + c.line + "\n"}});
    ASSERT_TRUE(result.errors.empty()) << c.line << "\n" << Errors(result.errors);
    // Index 2 is English, which is the third of four parts in a `text:` line and is covered by
    // `all:` as well.
    EXPECT_EQ(TextOf(Row(result.story, "directorText", 0), DialogColumn(2)), c.en) << c.line;
  }
}

TEST(StoryCompiler, EveryErrorIsReportedWithFileAndLine) {
  struct Case {
    std::string what;
    std::vector<SourceFile> files;
    std::vector<std::string> expected;  // each a prefix "file:line: " plus a part of the message
  };
  const std::vector<Case> cases = {
      {"unknown table and column, bad value, several in one file",
       {{"a.story", "*\nbgg image=x\nbg imgae=x\nbg isFadeIn=maybe\ncamera posX=abc\n"}},
       {"a.story:2: unknown table \"bgg\"",
        "a.story:3: bg has no column \"imgae\"; its columns are id, image and isFadeIn",
        "a.story:4: isFadeIn=maybe: expected true or false", "a.story:5: posX=abc: expected a number"}},
      {"undefined and repeated labels",
       {{"a.story", "* x\nall: a\ngoto: nowhere\n* x\n"}},
       {"a.story:4: label \"x\" is already used at a.story:1", "a.story:3: undefined label \"nowhere\""}},
      {"two rows of a table for one cut, across files",
       {{"a.story", "*\nbg image=a\n"}, {"b.story", "* id=0\nbg image=b\n"}},
       {"b.story:1: cut 0 is already numbered so at a.story:1",
        "b.story:2: bg already has a row for cut 0 (a.story:2)"}},
      {"texts before any cut and given twice",
       {{"a.story", "en: orphan\nbg image=x\n*\nen: one\nen: two\nall: three\n"}},
       {"a.story:1: \"en:\" belongs to a cut", "a.story:2: an element line before the first cut needs id=",
        "a.story:5: this cut already has its en text, given at a.story:4",
        "a.story:6: this cut already has its en text, given at a.story:4"}},
      {"syntax",
       {{"a.story",
         "*\nall: \"not closed\nname: a | b\nbg image=\"x\"y\nwho: x\n| lonely\n*\nscene 1 a-b p\npass soon\n"}},
       {"a.story:2: quoted text is not closed", "a.story:3: name takes one text for every language or four",
        "a.story:4: a space must follow the quoted value", "a.story:5: unknown text line \"who:\"",
        "a.story:6: a \"|\" line continues the text line", "a.story:8: a scene name or picture cannot contain \"-\"",
        "a.story:9: pass takes the pass time"}},
      {"continuation after a blank-free break is refused",
       {{"a.story", "* a b\n| x\n"}},
       {"a.story:1: a cut has one label", "a.story:2: a \"|\" line continues the text line"}},
      {"parallel files that do not match",
       {{"c.story", "* a\nall: x\n*\n"}, {"c.en.story", "* b\ntext: y\nzhs: no\n*\n*\n"}, {"d.jp.story", "*\n"}},
       {"c.en.story:1: label \"b\" does not match cut 1 of c.story", "c.en.story:3: a parallel text for en holds only",
        "c.en.story:5: more cuts than c.story has (2)", "d.jp.story:1: parallel text of d.story"}},
      {"catalogue rows need ids", {{"a.story", "*\nCGNumInfo CGName=ev_0a\n"}}, {"a.story:2: CGNumInfo rows need id="}},
      {"end on a cut that has text, either way round, is one message each",
       {{"a.story", "*\nname: Mori\ntext: Goodbye.\nend\n*\nend\nen: After the end.\n*\npass 1\nend\n"}},
       {"a.story:4: a cut whose end line ends the story shows no text, and this cut has the text at a.story:3",
        "a.story:7: a cut whose end line ends the story shows no text, and this cut's end is at a.story:6; put this "
        "text on a cut of its own",
        "a.story:10: this cut already has its pass line, at a.story:9"}},
      {"names the valid tables and fields",
       {{"a.story", "* voice=v1\nbgmusic clip=x\n"}},
       {"a.story:1: a \"*\" line has no field \"voice\"; its fields are id, textNo, l2dname, l2dvoice,",
        "a.story:2: unknown table \"bgmusic\"; the tables are bg, bgpart, bgshade,"}},
      {"text after a quoted text that needs its quotes",
       {{"a.story", "*\nen: \"\\\"Hi\\\"\" she said\n"}},
       {"a.story:2: text after the closing quote: a quoted text stands alone"}},
  };
  for (const auto& c : cases) {
    auto result = Compile(c.files);
    std::string all = Errors(result.errors);
    // The equal count catches follow-on errors that one mistake might set off; the search below
    // would not notice them. The order of the messages is not checked.
    EXPECT_EQ(result.errors.size(), c.expected.size()) << c.what << "\n" << all;
    for (const auto& e : c.expected)
      EXPECT_NE(all.find(e), std::string::npos) << c.what << ": missing " << e << "\n" << all;
  }
}

// What a character's first model row stands for where its line leaves keys out, written out
// here as the story format documents it.
const std::vector<std::pair<std::string, std::string>> kFirstModelRow = {
    {"pose", "miko"}, {"visible", "1"}, {"posX", "0"},    {"posY", "0"},     {"posZ", "0"},       {"scale", "1"},
    {"ang", "0"},     {"fintime", "0"}, {"idle", "idle"}, {"mtn", ""},       {"mtnLoop", "idle"}, {"face", "nor"},
    {"head", "nor"},  {"eye", "nor"},   {"symName", ""},  {"symValue", "0"}, {"breath", "nor"},   {"ear", "nor"},
    {"tail", "nor"},  {"hair", "nor"},  {"opaValue", "1"}};

// Writes a value as the expected rows spell it. Nulls and any type not handled here both give
// NULL.
std::string ValueText(const game::SqlValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) {
    char buf[32];
    // %g drops trailing zeros, so a real 1.0 becomes `1` and matches the plain text in
    // kFirstModelRow. Its six significant digits are enough for values such as 1.1 or -300.
    std::snprintf(buf, sizeof buf, "%g", *d);
    return buf;
  }
  if (auto* t = std::get_if<std::string>(&value)) return *t;
  return "NULL";
}

// A stored model row as "id name key=value ..." over every column after the name.
std::string ModelRowText(const StoryRow& row) {
  // The columns come from the table itself, so a column added there appears in this text and fails
  // the comparison until kFirstModelRow lists it too. The order in both has to agree as well.
  const auto& table = StoryTables()[size_t(StoryTableIndex("directorL2DModel"))].table;
  std::string text = std::to_string(row.id()) + " " + TextOf(row, 1);
  // Columns 0 and 1 are the id and the name, already written above.
  for (size_t c = 2; c < table.columns.size(); ++c)
    text += " " + table.columns[c].name + "=" + ValueText(row.values[c]);
  return text;
}

// The same text for a row at `id` of `name` whose columns are those of a first row except for
// the "key=value" pairs of `changes`.
std::string ExpectedModelRow(int64_t id, const std::string& name, const std::string& changes) {
  // The map is for overwriting values by key; its sorted order is not the table's, so the output
  // below walks kFirstModelRow instead.
  std::map<std::string, std::string> values(kFirstModelRow.begin(), kFirstModelRow.end());
  std::istringstream in(changes);
  // Pairs are split at white space, so a value in `changes` cannot hold a space. A pair such as
  // `face=` sets an empty value.
  for (std::string pair; in >> pair;) {
    const auto eq = pair.find('=');
    // A mistyped key would otherwise go into the map and never be printed, and the expectation
    // would silently lose that change.
    EXPECT_TRUE(values.count(pair.substr(0, eq))) << pair;
    values[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  std::string text = std::to_string(id) + " " + name;
  for (const auto& [column, unused] : kFirstModelRow) text += " " + column + "=" + values[column];
  return text;
}

TEST(StoryCompiler, ModelLinesLeaveOutWhatKeepsThePreviousRowOfTheCharacter) {
  struct Expected {
    int64_t id;
    std::string name, changes;  // the columns that differ from a first row's
  };
  struct Case {
    std::string what;
    std::vector<SourceFile> files;
    std::vector<Expected> rows;
  };
  // Sets every model column to something other than its first-row value, except visible, so a
  // column that fails to carry over shows up in the next row.
  const std::string full =
      "model name=ruri pose=casual visible=true posX=360 posY=10 posZ=2 scale=1.1 ang=1 fintime=0.8 idle=idle2 "
      "mtn=wave mtnLoop=loop face=laugh head=tilt eye=wide symName=ParamSweat symValue=0.8 breath=fast ear=perk "
      "tail=wag hair=wind opaValue=0.9\n";
  // What the next row keeps of `full`. The motion, its mode and the move time are left out because
  // they apply to one row only and fall back to empty, idle and 0. Visible is left out because it
  // equals the first-row value.
  const std::string fullState =
      "pose=casual posX=360 posY=10 posZ=2 scale=1.1 ang=1 idle=idle2 face=laugh head=tilt eye=wide "
      "symName=ParamSweat symValue=0.8 breath=fast ear=perk tail=wag hair=wind opaValue=0.9";
  // A row starts from the character's nearest earlier row by cut number, then takes the keys its
  // line writes. In the second case cut 2 has no model line, so row 3 carries from row 1 and still
  // has face=smile. In the last case the empty face is carried on, while the empty mtnLoop holds
  // for row 1 only and is idle again in row 2.
  const std::vector<Case> cases = {
      {"a first row that names only the character", {{"a.story", "*\nmodel name=mori\n"}}, {{0, "mori", ""}}},
      {"every key but the motion, its mode and the move time is carried",
       {{"a.story", "*\n" + full + "*\nmodel name=ruri face=smile\n*\nall: no row\n*\nmodel name=ruri mtn=nod\n"}},
       {{0, "ruri", fullState + " fintime=0.8 mtn=wave mtnLoop=loop"},
        {1, "ruri", fullState + " face=smile"},
        {3, "ruri", fullState + " face=smile mtn=nod"}}},
      {"the format's example: on, eyes closed, off where she stands, back as she was",
       {{"a.story",
         "*\nmodel name=mori posX=-300 face=smile\n*\nmodel name=mori eye=close\n*\nmodel name=mori visible=false\n"
         "*\nmodel name=mori visible=true\n"}},
       {{0, "mori", "posX=-300 face=smile"},
        {1, "mori", "posX=-300 face=smile eye=close"},
        {2, "mori", "posX=-300 face=smile eye=close visible=0"},
        {3, "mori", "posX=-300 face=smile eye=close"}}},
      {"each character carries its own rows",
       {{"a.story",
         "*\nmodel name=mori posX=-300 face=smile\n*\nmodel name=ruri eye=wink\n*\nmodel name=mori tail=wag\n"}},
       {{0, "mori", "posX=-300 face=smile"}, {1, "ruri", "eye=wink"}, {2, "mori", "posX=-300 face=smile tail=wag"}}},
      {"rows follow the cut numbers over the files, not the order of the lines",
       {{"a.story", "* id=5\nmodel name=mori eye=close\n"},
        {"b.story", "* id=2\nmodel name=mori posX=-100 face=laugh\n"}},
       {{2, "mori", "posX=-100 face=laugh"}, {5, "mori", "posX=-100 face=laugh eye=close"}}},
      {"a row placed with id= carries too",
       {{"a.story", "*\nall: a\n*\nall: b\nmodel name=mori hair=wind\nmodel id=0 name=mori scale=0.5\n"}},
       {{0, "mori", "scale=0.5"}, {1, "mori", "scale=0.5 hair=wind"}}},
      {"a hidden character stays hidden until a row shows it",
       {{"a.story",
         "*\nmodel name=mori visible=false posX=50\n*\nmodel name=mori face=smile\n*\nmodel name=mori visible=1\n"}},
       {{0, "mori", "visible=0 posX=50"},
        {1, "mori", "visible=0 posX=50 face=smile"},
        {2, "mori", "posX=50 face=smile"}}},
      {"values written on purpose are kept and carried, empty ones too",
       {{"a.story",
         "*\nmodel name=mori face=smile opaValue=0.3\n*\nmodel name=mori face=\"\" mtnLoop=\"\" symName=\"\"\n"
         "*\nmodel name=mori\n"}},
       {{0, "mori", "face=smile opaValue=0.3"},
        {1, "mori", "face= mtnLoop= opaValue=0.3"},
        {2, "mori", "face= opaValue=0.3"}}},
  };
  for (const auto& c : cases) {
    auto result = Compile(c.files);
    ASSERT_TRUE(result.errors.empty()) << c.what << "\n" << Errors(result.errors);
    // The rows are expected in order of cut number even where the source lines run the other way,
    // as with id=5 in the first file and id=2 in the second.
    const auto& rows = result.story.rows[size_t(StoryTableIndex("directorL2DModel"))];
    // Each side is joined into one text, so a missing, extra or misplaced row fails as surely as a
    // wrong value.
    std::string found, expected;
    for (const auto& row : rows) found += ModelRowText(row) + "\n";
    for (const auto& row : c.rows) expected += ExpectedModelRow(row.id, row.name, row.changes) + "\n";
    EXPECT_EQ(found, expected) << c.what;
  }
}

// Ties the compiler's first-row values to the controller's initial members, so changing one
// without the other fails here. Position, scale, angle, move time, motion and symValue are not
// compared with the controller; the test above covers them through kFirstModelRow.
TEST(StoryCompiler, AFirstModelRowMeansTheStateTheCharacterControllerStartsIn) {
  // Apart from being shown: a row that brings a character on names no other pose, motion or
  // expression than the ones the controller has before any row reaches it.
  auto result = Compile({{"a.story", "*\nmodel name=mori\n"}});
  ASSERT_TRUE(result.errors.empty()) << Errors(result.errors);
  const StoryRow& row = Row(result.story, "directorL2DModel", 0);
  const auto& table = StoryTables()[size_t(StoryTableIndex("directorL2DModel"))].table;
  // Looks columns up by name, so this test does not depend on their order in the table.
  auto text = [&](const char* column) { return TextOf(row, table.ColumnIndex(column)); };
  // Default-constructed and given no row, so its members still hold their initial values.
  const game::L2DModelCtrl fresh;
  EXPECT_EQ(text("pose"), fresh.L2DModel_Pose);
  EXPECT_EQ(text("idle"), fresh.currIdleMtn);
  EXPECT_EQ(text("mtnLoop"), fresh.currMtnLoop);
  // Pointers into `fresh`, which lives to the end of the test; each pairs a column with the member
  // it must equal.
  const std::pair<const char*, const std::string*> expressions[] = {
      {"face", &fresh.currFace}, {"head", &fresh.currHead}, {"eye", &fresh.currEye},  {"breath", &fresh.currBreath},
      {"ear", &fresh.currEar},   {"tail", &fresh.currTail}, {"hair", &fresh.currHair}};
  for (const auto& [column, current] : expressions) EXPECT_EQ(text(column), *current) << column;
  EXPECT_EQ(text("symName"), fresh.currSymName);
  EXPECT_DOUBLE_EQ(RealOf(row, table.ColumnIndex("opaValue")), fresh.currOpaValue);
  // The one value checked against a constant instead of the controller: naming a character is
  // enough to show it.
  EXPECT_EQ(IntOf(row, table.ColumnIndex("visible")), 1);
}

}  // namespace
}  // namespace koma::tools
