// Checking translation sources against their components: which elements need an entry, the
// problems of an incomplete or wrong source, and the demo's four languages kept in step with
// its UI package (each entry also shows on the component made after loading it).
#include <fstream>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/source_error.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/package/translation_check.h"

namespace koma::toolkit::testing {
namespace {

// The elements carry their words in different attributes: text, prompt and title. Speaker's empty
// text and BtnIcon's missing title leave them with nothing to translate, and Note and the buttons
// sit in a group so that nested elements are covered.
constexpr const char* kDialog = R"(<component size="800,480">
  <text name="Heading" size="800,60" text="Save"/>
  <text name="Speaker" size="800,60" text=""/>
  <input name="Search" size="400,60" prompt="Find"/>
  <group name="Body" size="800,400">
    <richtext name="Note" size="800,60" text="Really?"/>
    <button name="BtnOk" src="Button" title="OK"/>
    <button name="BtnIcon" src="Button"/>
  </group>
</component>)";

// The map only points at `dialog`, which has to outlive it.
std::map<std::string, const ComponentDesc*> DialogOnly(const ComponentDesc& dialog) { return {{"Dialog", &dialog}}; }

ComponentDesc ParseDialog() {
  ComponentDesc dialog = ParseComponentText(kDialog, "Dialog.xml", "Dialog");
  EXPECT_EQ(dialog.error, "");
  return dialog;
}

// A source translating "Dialog" with `entries` (from line 3), then `more` components.
std::string Source(const std::string& entries, const std::string& more = "") {
  return "<translations>\n  <component name=\"Dialog\">\n" + entries + "  </component>\n" + more + "</translations>";
}

const std::string kComplete = R"(    <text element="Heading">セーブ</text>
    <text element="Search">検索</text>
    <text element="Note">本当に？</text>
    <text element="BtnOk">はい</text>
)";

TEST(TranslationCheckTest, ElementsWithTheirOwnTextNeedAnEntry) {
  const ComponentDesc dialog = ParseDialog();
  std::vector<std::string> found;
  // The list is compared in order, so elements must come as they stand in the XML, with Body's
  // children in its place.
  for (const TranslatableElement& e : TranslatableElements(dialog)) found.push_back(e.name + "=" + e.text);
  EXPECT_EQ(found, (std::vector<std::string>{"Heading=Save", "Search=Find", "Note=Really?", "BtnOk=OK"}));
}

TEST(TranslationCheckTest, ReportsEachProblemWithItsLine) {
  const ComponentDesc dialog = ParseDialog();
  // The complete source must give no problem first, so that the one reported in each case below
  // comes from that case's change.
  EXPECT_TRUE(CheckTranslations(Source(kComplete), DialogOnly(dialog)).empty());
  struct Case {
    std::string xml;
    int line;
    std::string message;
  };
  // A missing entry has no line to point at and is reported with 0. An entry without its attribute
  // also gives 0, as the message itself names the line.
  const std::vector<Case> cases = {
      {Source(R"(    <text element="Heading">セーブ</text>
    <text element="Search">検索</text>
    <text element="Note">本当に？</text>
)"),
       0, "no translation of \"BtnOk\" of component \"Dialog\""},
      {Source(kComplete + "    <text element=\"Speaker\">話者</text>\n"), 7,
       "\"Speaker\" of component \"Dialog\" is no element that shows a text of its own"},
      {Source(kComplete + "    <text element=\"Missing\">x</text>\n"), 7,
       "\"Missing\" of component \"Dialog\" is no element that shows a text of its own"},
      {Source(kComplete + "    <text element=\"Note\">もう一度</text>\n"), 7,
       "\"Note\" of component \"Dialog\" is translated twice"},
      {Source(R"(    <text element="Heading">セーブ</text>
    <text element="Search">検索</text>
    <text element="Note"></text>
    <text element="BtnOk">はい</text>
)"),
       5, "\"Note\" of component \"Dialog\" has no text"},
      {Source(kComplete, "  <component name=\"Other\">\n  </component>\n"), 8, "no component \"Other\" to translate"},
      {"<translations>\n  <component name=\"Dialog\">\n    <text>x</text>\n  </component>\n</translations>", 0,
       "line 3: expected <text element=\"…\">"},
  };
  for (const Case& c : cases) {
    const auto problems = CheckTranslations(c.xml, DialogOnly(dialog));
    // Exactly one: an entry with an empty text, for example, is reported as having no text and not
    // as missing too. Stopping here also keeps problems[0] from reading an empty list.
    ASSERT_EQ(problems.size(), 1u) << c.xml;
    EXPECT_EQ(problems[0].line, c.line) << c.xml;
    EXPECT_EQ(problems[0].message, c.message) << c.xml;
  }
}

// The demo's languages in the order of their index in the game's settings.
struct DemoLanguage {
  const char* source;         // the asset LangCtrl loads
  bool translatesThePackage;  // false for the package's own language
};
constexpr DemoLanguage kDemoLanguages[] = {
    {"UI/UILangCont_zhs", true}, {"UI/UILangCont_zht", true}, {"UI/UILangCont_en", false}, {"UI/UILangCont_jp", true}};

class DemoTranslationsTest : public UITest {
 protected:
  const std::filesystem::path demo = std::filesystem::path(KOMA_SOURCE_DIR) / "content/demo";

  // Returns null after recording the failure, so callers assert on the result before using it.
  UIPackage* LoadDemoPackage() {
    std::string error;
    UIPackage* package = toolkit->packages().AddPackage(demo / "AVGUI", &error);
    EXPECT_NE(package, nullptr) << error;
    if (package) {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(package->errors().empty()) << package->errors().front();
    }
    return package;
  }

  static std::map<std::string, const ComponentDesc*> ComponentsOf(const UIPackage& package) {
    std::map<std::string, const ComponentDesc*> components;
    // The pointers come from the package, so it has to stay loaded while the map is used.
    for (const std::string& name : package.ComponentNames()) components[name] = package.Find(name);
    return components;
  }

  std::string ReadSource(const char* source) {
    const auto file = engine::Assets(demo).Resolve(source, engine::AssetKind::kText);
    EXPECT_TRUE(file.has_value()) << source << " is not in " << demo;
    if (!file) return {};
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(DemoTranslationsTest, EveryLanguageTranslatesEveryTextOfThePackage) {
  UIPackage* package = LoadDemoPackage();
  ASSERT_NE(package, nullptr);
  const auto components = ComponentsOf(*package);
  for (const DemoLanguage& language : kDemoLanguages) {
    // Each problem is a failure of its own, so one run lists what is wrong in all languages. The
    // source in the package's own language is checked too and needs every entry, though it may
    // repeat the package's words.
    for (const TranslationProblem& p : CheckTranslations(ReadSource(language.source), components))
      ADD_FAILURE() << engine::FormatSourceError({std::string(language.source) + ".xml", p.line}, p.message);
  }
}

TEST_F(DemoTranslationsTest, EveryEntryLoadsAndLeavesNoTextInThePackagesWords) {
  UIPackage* package = LoadDemoPackage();
  ASSERT_NE(package, nullptr);
  for (const DemoLanguage& language : kDemoLanguages) {
    std::string error;
    ASSERT_TRUE(toolkit->translations().LoadFromXml(ReadSource(language.source), &error))
        << language.source << ": " << error;
    for (const auto& [name, desc] : ComponentsOf(*package)) {
      for (const TranslatableElement& element : TranslatableElements(*desc)) {
        const std::string where = std::string(language.source) + ": " + name + "/" + element.name;
        const std::string* entry = toolkit->translations().Find(name, element.name);
        // Has to stop the test, as `entry` is dereferenced below.
        ASSERT_NE(entry, nullptr) << where;
        // An entry left in the package's own words would show English in that language.
        if (language.translatesThePackage) {
          // A translation that happens to be spelled like the package's text fails here as well.
          EXPECT_NE(*entry, element.text) << where << " is untranslated";
        }
      }
    }
  }
}

}  // namespace
}  // namespace koma::toolkit::testing
