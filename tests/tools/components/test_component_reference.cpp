// The components reference: docs/components.md is what `koma components` prints, every type the
// player registers is listed once with a purpose, and each documented default is the field's
// value in a text the scene loader reads back to that value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/core/engine.h"
#include "tools/commands.h"
#include "tools/components/component_reference.h"
#include "tools/play/game_layer.h"

namespace koma::tools {
namespace {

// The line where two texts first differ, for a message that says what to look at.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string left, right;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(a, left));
    const bool moreRight = static_cast<bool>(std::getline(b, right));
    // Texts that differ only in the newline after the last line end here at the same time, since
    // getline() drops it.
    if (!moreLeft && !moreRight) return "the line breaks differ";
    if (left != right || moreLeft != moreRight)
      return "line " + std::to_string(line) + ": the file has \"" + (moreLeft ? left : "(end)") +
             "\", the command prints \"" + (moreRight ? right : "(end)") + "\"";
  }
}

std::string PrintedByCommand() {
  CLI::App app;
  AddComponentsCommand(app);
  std::ostringstream printed;
  // The command writes to std::cout, so its buffer is swapped while parse() runs it. It is put
  // back before `printed` is destroyed, which would otherwise leave std::cout with a dead buffer.
  // The false tells parse() that the string holds no program name.
  std::streambuf* saved = std::cout.rdbuf(printed.rdbuf());
  app.parse("components", false);
  std::cout.rdbuf(saved);
  return printed.str();
}

TEST(ComponentReference, DocsFileIsWhatTheCommandPrints) {
  const std::filesystem::path file = std::filesystem::path(KOMA_SOURCE_DIR) / "docs" / "components.md";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file << " is missing";
  const std::string kept{std::istreambuf_iterator<char>(in), {}};
  const std::string printed = PrintedByCommand();
  // Compared with == inside EXPECT_TRUE so that a failure shows the first differing line and not
  // both whole texts.
  EXPECT_TRUE(kept == printed) << file.string() << " is out of date (" << FirstDifference(kept, printed)
                               << "); write it again with: build/koma components > docs/components.md";
}

TEST(ComponentReference, ListsEveryTypeThePlayerRegistersOnceWithAPurpose) {
  engine::Engine engine(nullptr, engine::Paths{});
  InstallGameLayer(engine);
  const std::vector<std::string> registered = engine.registry.TypeNames();
  // A multiset keeps repeats, so a type listed twice makes the lists differ, and it sorts, so the
  // order of the sections does not matter. TypeNames() is expected in sorted order.
  std::multiset<std::string> listed;
  for (const ComponentSection& section : PlayerComponents())
    for (const ComponentDoc& doc : section.components) {
      listed.insert(doc.type);
      EXPECT_FALSE(doc.description.empty()) << doc.type << " is registered without a description";
    }
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.end()), registered);
}

// Checks each field of a new component against the default its reference gives: the text must
// read back, through the scene loader's parser, to the field's value.
class DefaultReader : public engine::FieldVisitor {
 public:
  explicit DefaultReader(const ComponentDoc& doc) : doc_(doc) {}
  void Field(std::string_view n, bool& v) override { Check(n, v); }
  void Field(std::string_view n, int& v) override { Check(n, v); }
  void Field(std::string_view n, float& v) override { Check(n, v); }
  void Field(std::string_view n, double& v) override { Check(n, v); }
  void Field(std::string_view n, std::string& v) override { Check(n, v); }
  void Field(std::string_view n, engine::Vec2& v) override { Check(n, v); }
  void Field(std::string_view n, engine::Vec3& v) override { Check(n, v); }
  void Field(std::string_view n, engine::Color& v) override { Check(n, v); }
  void Field(std::string_view n, engine::Rect& v) override { Check(n, v); }
  void Field(std::string_view n, std::vector<int>& v) override { Check(n, v); }
  void Field(std::string_view n, std::vector<float>& v) override { Check(n, v); }
  void Field(std::string_view n, std::vector<std::string>& v) override { Check(n, v); }
  size_t checked() const { return next_; }

 private:
  // Each Field() call from Reflect() takes the next documented field, so the reference must list
  // fields in Reflect()'s order. The index moves on before the name and value are checked: a wrong
  // name or an unreadable default then does not shift the fields after it. A failed ASSERT leaves
  // only this call, and Reflect() goes on with its next field.
  template <class T>
  void Check(std::string_view name, const T& value) {
    ASSERT_LT(next_, doc_.fields.size()) << doc_.type << "." << name << " is not in the reference";
    const FieldDoc& field = doc_.fields[next_++];
    EXPECT_EQ(field.name, name) << doc_.type;
    T read{};
    ASSERT_TRUE(engine::ParseField(field.defaultValue, read))
        << doc_.type << "." << name << ": \"" << field.defaultValue << "\"";
    // Floats are compared exactly, so the documented text needs enough digits to read back as the
    // same value.
    EXPECT_TRUE(read == value) << doc_.type << "." << name << ": \"" << field.defaultValue << "\" reads back otherwise";
  }
  const ComponentDoc& doc_;
  size_t next_ = 0;
};

TEST(ComponentReference, EveryDefaultReadsBackAsTheFieldsValue) {
  engine::Engine engine(nullptr, engine::Paths{});
  InstallGameLayer(engine);
  const std::vector<ComponentDoc> docs = DescribeComponents(engine, engine.registry.TypeNames());
  engine::Scene& scene = engine.SetScene(std::make_unique<engine::Scene>(engine, "fresh"));
  engine::GameObject* holder = scene.CreateObject("holder");
  // Switched off before the first component joins, so the fields are read from components that
  // were added to an inactive object.
  holder->SetActive(false);
  for (const ComponentDoc& doc : docs) {
    engine::Component* fresh = engine.registry.Create(doc.type, *holder);
    ASSERT_NE(fresh, nullptr) << doc.type;
    DefaultReader reader(doc);
    fresh->Reflect(reader);
    // Check() finds fields the reference lacks; this finds documented ones that Reflect() did not
    // reach.
    EXPECT_EQ(reader.checked(), doc.fields.size()) << doc.type;
  }
}

// One field of every type the field visitor knows, each away from its type's zero.
class EveryFieldType : public engine::Component {
  KOMA_COMPONENT(EveryFieldType)
 public:
  // The values try out the text form: 0.1f must come out as 0.1 without further digits, the bar in
  // `text` must stay unescaped in the field's description, and the empty `none` must give an empty
  // default.
  bool flag = true;
  int count = -3;
  float ratio = 0.1f;
  double seconds = 2.5;
  std::string text = "a|b";
  engine::Vec2 pivot{0.5f, -1};
  engine::Vec3 where{1, 2, 3};
  engine::Color tint{1, 0.5f, 0, 0.25f};
  engine::Rect area{-10, 20, 300, 40};
  std::vector<int> steps{1, 2};
  std::vector<float> weights{0.25f};
  std::vector<std::string> names{"x", "y"};
  std::vector<std::string> none;
  // The order of these calls is the order of the rows the test below expects.
  void Reflect(engine::FieldVisitor& v) override {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("ratio", ratio);
    v.Field("seconds", seconds);
    v.Field("text", text);
    v.Field("pivot", pivot);
    v.Field("where", where);
    v.Field("tint", tint);
    v.Field("area", area);
    v.Field("steps", steps);
    v.Field("weights", weights);
    v.Field("names", names);
    v.Field("none", none);
  }
};

TEST(ComponentReference, DescribesEachFieldTypeByNameTypeAndText) {
  engine::Engine engine(nullptr, engine::Paths{});
  engine.registry.Register<EveryFieldType>("Has one field of each type.");
  const std::vector<ComponentDoc> docs = DescribeComponents(engine, {"EveryFieldType", "NoSuchType"});
  ASSERT_EQ(docs.size(), 1u) << "an unknown type is left out";
  EXPECT_EQ(docs[0].type, "EveryFieldType");
  EXPECT_EQ(docs[0].description, "Has one field of each type.");
  // Parts of a vector, colour or rectangle are separated by spaces, list items by a comma and a
  // space.
  const std::vector<std::vector<std::string>> expected = {
      {"flag", "bool", "true"},          {"count", "int", "-3"},
      {"ratio", "float", "0.1"},         {"seconds", "double", "2.5"},
      {"text", "string", "a|b"},         {"pivot", "Vec2", "0.5 -1"},
      {"where", "Vec3", "1 2 3"},        {"tint", "Color", "1 0.5 0 0.25"},
      {"area", "Rect", "-10 20 300 40"}, {"steps", "int list", "1, 2"},
      {"weights", "float list", "0.25"}, {"names", "string list", "x, y"},
      {"none", "string list", ""}};
  ASSERT_EQ(docs[0].fields.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const FieldDoc& f = docs[0].fields[i];
    EXPECT_EQ((std::vector<std::string>{f.name, f.type, f.defaultValue}), expected[i]);
  }
}

TEST(ComponentReference, MarkdownGivesEachTypeItsPurposeAndATableOfFields) {
  // A plain bar in the default would end the table cell, so it must come out as \| and the string
  // in quotes. Bare has neither purpose nor fields, and gets "No fields." without an empty
  // paragraph or table.
  const std::vector<ComponentSection> sections = {
      {"Tests", "hand", {{"Piped", "Keeps a bar.", {{"text", "string", "a|b"}}}, {"Bare", "", {}}}}};
  const std::string markdown = ComponentReferenceMarkdown(sections);
  const std::string expected =
      "## Tests\n\nRegistered by hand.\n\n"
      "### Piped\n\nKeeps a bar.\n\n"
      "| Field | Type | Default |\n|---|---|---|\n"
      "| `text` | string | `\"a\\|b\"` |\n\n"
      "### Bare\n\nNo fields.\n";
  // The sizes are unsigned, so for a shorter text the subtraction below would wrap around. Only
  // the end is compared, which leaves the introduction free to change.
  ASSERT_GE(markdown.size(), expected.size());
  EXPECT_EQ(markdown.substr(markdown.size() - expected.size()), expected);
  // Searching back from 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(markdown.rfind("# Components\n", 0), 0u) << "the reference opens with its title";
}

}  // namespace
}  // namespace koma::tools
