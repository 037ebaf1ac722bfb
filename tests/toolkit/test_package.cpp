// UI packages: loading, creating components by name, malformed files reported with file and
// line, translations applied to components created afterwards and to live ones when the table
// changes (texts the game set left alone), removing packages.
#include "engine/render/texture.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::toolkit::testing {
namespace {

using engine::Vec2;

// Adds nothing to UITest but a suite name of its own; the tests below work with the temporary
// folder, toolkit, engine and root that UITest provides.
class PackageTest : public UITest {};

TEST_F(PackageTest, LoadsEveryComponentOfTheTestPackage) {
  UIPackage* p = LoadTestPackage();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name(), "TestUI");
  // The text streamed after an expectation is built only when that expectation fails, so front()
  // is not called on an empty list when the package loads without errors.
  EXPECT_TRUE(p->errors().empty()) << p->errors().front();
  // Comparing whole vectors checks the order of the names as well as the set, so a component added
  // to the test package has to be added here at its place in that order.
  EXPECT_EQ(p->ComponentNames(), (std::vector<std::string>{"Button", "Cell", "Panel", "PopPanel", "Slider"}));
}

TEST_F(PackageTest, CreatesComponentsWithTheirDesignedElements) {
  LoadTestPackage();
  auto panel = Create("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "Panel");
  EXPECT_EQ(panel->size(), (Vec2{1920, 1080}));
  UIObject* btn = panel->GetChild("BtnOpen");
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->kind(), ElementKind::kButton);
  EXPECT_EQ(btn->position(), (Vec2{840, 140}));
  EXPECT_EQ(btn->size(), (Vec2{240, 64})) << "the template's size";
  EXPECT_EQ(btn->text(), "Open");
  EXPECT_EQ(panel->FindChild("Board/BoardText")->text(), "Scene");
  EXPECT_EQ(panel->FindDescendant("BoardText"), panel->FindChild("Board/BoardText"));
  EXPECT_EQ(panel->GetChild("NoSuchChild"), nullptr);
  EXPECT_EQ(panel->GetChild("Title")->kind(), ElementKind::kRichText);

  auto pop = Create("PopPanel");
  // The path form of FindChild walks through PanelStruct to the nested picture. The cast gives
  // null for a missing child as well as for one of another type, so the single ASSERT below covers
  // both.
  auto* frame = dynamic_cast<UIImage*>(pop->FindChild("PanelStruct/frame"));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->texture(), nullptr);
  EXPECT_EQ(frame->texture()->width(), 12);
  ASSERT_TRUE(frame->scale9Grid.has_value());
  // The grid is the stretchable middle cell as x, y, width and height: 4 pixels of left border, 4
  // of middle and 4 of right add up to the picture's width of 12.
  EXPECT_EQ(*frame->scale9Grid, (engine::Rect{4, 4, 4, 4}));
  // A second instance has to be a new object with its own controllers, starting on the designed
  // page Out.
  auto other = Create("PopPanel");
  EXPECT_NE(other.get(), pop.get());
  EXPECT_EQ(other->GetController("PopCtrl")->selectedPage(), "Out");
}

TEST_F(PackageTest, LoaderFitsItsPictureByFillMode) {
  LoadTestPackage();
  auto panel = Create("Panel");
  auto* loader = dynamic_cast<UILoader*>(panel->GetChild("Picture"));
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->texture(), nullptr);
  struct Case {
    FillMode fill;
    engine::Rect expected;
  };
  // The expected rectangles follow from a 12 by 12 picture in a 400 by 300 loader. Unscaled, it is
  // centred at ((400 - 12) / 2, (300 - 12) / 2) = (194, 144). kScale takes the smaller of the
  // factors 33.3 and 25, giving 300 by 300 with 50 left over on either side. Matching the width
  // gives 400 by 400, which overhangs by 50 above and below, hence y = -50. Matching the height
  // equals kScale here because the height is the tighter side.
  for (const Case& c :
       {Case{FillMode::kScale, {50, 0, 300, 300}}, Case{FillMode::kNone, {194, 144, 12, 12}},
        Case{FillMode::kScaleMatchWidth, {0, -50, 400, 400}}, Case{FillMode::kScaleMatchHeight, {50, 0, 300, 300}}}) {
    loader->SetFill(c.fill);
    EXPECT_EQ(loader->ContentRect(), c.expected) << int(c.fill);
  }
  // With auto size the loader takes the picture's own size in place of the designed one. The panel
  // is put under the root first, since it is the root's EnsureLayout that settles the size before
  // it is read.
  loader->SetAutoSize(true);
  root->root().AddChild(panel);
  root->EnsureLayout();
  EXPECT_EQ(loader->size(), (Vec2{12, 12}));
}

// One component file that must be refused. The line counts from 1 in the xml string, so each \n
// before the fault adds one; the message is a part of the expected error, not the whole of it.
struct BadFile {
  const char* what;
  const char* xml;
  int line;
  const char* message;
};

// WithParamInterface is used instead of TestWithParam because PackageTest already brings in the
// gtest Test base, and TestWithParam would add a second one.
class MalformedComponent : public PackageTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedComponent, IsReportedWithFileAndLineAndNotCreated) {
  const BadFile& c = GetParam();
  // Two sound files stand beside the bad one, so a count of exactly one error shows that the fault
  // stays with its own file and does not spread to its neighbours.
  dir.Write("Broken/Good.xml", "<component size=\"10,10\"><shape name=\"s\" size=\"10,10\"/></component>");
  dir.Write("Broken/Other.xml", "<component size=\"10,10\"/>");
  const auto bad = dir.Write("Broken/Bad.xml", c.xml);
  UIPackage* p = toolkit->packages().AddPackage(dir.path() / "Broken");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->errors().size(), 1u) << c.what;
  // Errors open with "path:line: ", the form the next check looks for. Calling rfind with position
  // 0 can match only at the very start, so it works as a starts-with test.
  const std::string expected = bad.string() + ":" + std::to_string(c.line) + ": ";
  EXPECT_EQ(p->errors()[0].rfind(expected, 0), 0u) << p->errors()[0];
  EXPECT_NE(p->errors()[0].find(c.message), std::string::npos) << p->errors()[0];
  std::string error;
  // Asking for the broken component gives null and reports the same file and line again, so a
  // caller who never looked at the package's error list still learns where the fault is.
  EXPECT_EQ(toolkit->packages().CreateObject("Broken", "Bad", &error), nullptr);
  EXPECT_NE(error.find(expected), std::string::npos) << error;
  EXPECT_NE(toolkit->packages().CreateObject("Broken", "Good"), nullptr) << "the rest of the package works";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedComponent,
    ::testing::Values(
        BadFile{"unclosed tag", "<component size=\"1,1\">\n  <shape name=\"a\">\n</component>\n", 3, "mismatch"},
        BadFile{"unknown element", "<component>\n\n  <circle name=\"c\"/>\n</component>", 3,
                "unknown element <circle>"},
        BadFile{"unknown attribute", "<component>\n  <text name=\"t\" colour=\"#fff\"/>\n</component>", 2,
                "no attribute \"colour\""},
        BadFile{"bad number", "<component>\n  <text name=\"t\"\n    fontSize=\"big\"/>\n</component>", 2,
                "fontSize=\"big\" is not an integer"},
        BadFile{"bad enum", "<component>\n  <shape type=\"star\"/>\n</component>", 2, "unknown type \"star\""},
        BadFile{"gear without controller",
                "<component>\n  <shape name=\"s\">\n    <gear kind=\"display\" controller=\"c\" pages=\"a\"/>\n"
                "  </shape>\n</component>",
                3, "no controller \"c\""},
        BadFile{"gear page unknown",
                "<component>\n  <controller name=\"c\" pages=\"a,b\"/>\n  <shape name=\"s\">\n"
                "    <gear kind=\"xy\" controller=\"c\"><value page=\"z\" value=\"1,1\"/></gear>\n  </shape>\n"
                "</component>",
                4, "no page \"z\""},
        BadFile{"transition target missing",
                "<component>\n  <transition name=\"t\">\n    <tween target=\"nobody\" property=\"alpha\" to=\"1\"/>\n"
                "  </transition>\n</component>",
                3, "no element \"nobody\""},
        BadFile{"action without transition",
                "<component>\n  <controller name=\"c\" pages=\"a,b\">\n    <action page=\"b\" play=\"Missing\"/>\n"
                "  </controller>\n</component>",
                3, "no transition \"Missing\""},
        BadFile{"missing nested component", "<component>\n  <button name=\"b\" src=\"Nowhere\"/>\n</component>", 2,
                "no component \"Nowhere\""},
        BadFile{"nests itself", "<component>\n  <group>\n    <component src=\"Bad\"/>\n  </group>\n</component>", 3,
                "a cycle"},
        BadFile{"list items without a template",
                "<component>\n  <list name=\"l\">\n    <item/>\n  </list>\n</component>", 2, "needs a defaultItem"},
        BadFile{"wrong root", "<panel/>", 1, "root element must be <component>"}));

// The order of the steps matters: the same TestUI lookup is tried before the package is loaded,
// when the error must name the package, and after it, when the error must name the component
// instead.
TEST_F(PackageTest, MissingPackageAndComponentAreErrorsNotCrashes) {
  std::string error;
  EXPECT_EQ(toolkit->packages().AddPackage(dir.path() / "nope", &error), nullptr);
  EXPECT_NE(error.find("nope"), std::string::npos);
  EXPECT_EQ(toolkit->packages().CreateObject("TestUI", "Panel", &error), nullptr);
  EXPECT_NE(error.find("TestUI"), std::string::npos) << error;
  LoadTestPackage();
  EXPECT_EQ(toolkit->packages().CreateObject("TestUI", "Nothing", &error), nullptr);
  EXPECT_NE(error.find("Nothing"), std::string::npos) << error;
  // The path climbs out of the game folder, and the error has to give that as the reason, not
  // merely that nothing was found.
  EXPECT_EQ(toolkit->packages().AddPackageAsset(engine->assets(), "../outside", &error), nullptr);
  EXPECT_NE(error.find("not inside the game folder"), std::string::npos) << error;
}

// A package comes with a game folder from anyone: its files must lie in its folder, and its
// trees be shallow enough to walk.
TEST_F(PackageTest, HostileFilesAreNotReadOrWalked) {
  std::string deep = "<component>\n";
  for (int i = 0; i < 10000; ++i) deep += "<group>";
  for (int i = 0; i < 10000; ++i) deep += "</group>";
  const auto nested = dir.Write("Hostile/Deep.xml", deep + "\n</component>");
  const auto outside = dir.Write("elsewhere/Stolen.xml", "<component size=\"1,1\"/>");
  // The link lies in the package folder while its target lies in a sibling folder. The target is a
  // valid component, so finding no Stolen component comes from where it lies and not from its
  // content.
  std::filesystem::create_symlink(outside, dir.path() / "Hostile/Stolen.xml");
  dir.Write("Hostile/Good.xml", "<component size=\"10,10\"/>");
  UIPackage* p = toolkit->packages().AddPackage(dir.path() / "Hostile");
  ASSERT_NE(p, nullptr);
  // One error, for Deep.xml alone: the linked file is passed over without adding an entry of its
  // own.
  ASSERT_EQ(p->errors().size(), 1u);
  EXPECT_EQ(p->errors()[0], nested.string() + ":2: elements nested more than 64 deep");
  EXPECT_EQ(p->Find("Stolen"), nullptr) << "a file linked from outside the folder is not read";
  EXPECT_NE(toolkit->packages().CreateObject("Hostile", "Good"), nullptr);
}

TEST_F(PackageTest, RemovingAllPackagesLeavesMadeComponentsWorking) {
  LoadTestPackage();
  auto pop = Create("PopPanel");
  // The pop-up was made before this call and has to go on without its package: its controller
  // still changes page, and its image still holds a texture.
  toolkit->packages().RemoveAllPackages();
  EXPECT_EQ(toolkit->packages().count(), 0u);
  std::string error;
  EXPECT_EQ(toolkit->packages().CreateObject("TestUI", "PopPanel", &error), nullptr);
  pop->GetController("PopCtrl")->SetSelectedPage("In");
  // The change to page In is given twenty frames to finish before the alpha is read.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(pop->GetChild("PanelStruct")->alpha(), 1.0f);
  EXPECT_NE(dynamic_cast<UIImage*>(pop->FindChild("PanelStruct/frame"))->texture(), nullptr);
}

// Entries are keyed by component and element name. The element is named without its path, so
// Message here reaches PanelStruct/Message. BtnReturn has no entry on purpose, to show that an
// untranslated element keeps its designed text, and the title's markup is part of its translation.
constexpr const char* kTranslations = R"(<translations>
  <component name="PopPanel">
    <text element="Message">本当によろしいですか？</text>
    <text element="BtnOk">はい</text>
  </component>
  <component name="Panel">
    <text element="Title">[color=#ffd040]コマ[/color]</text>
    <text element="PageInput">ページ</text>
  </component>
</translations>)";

TEST_F(PackageTest, TranslationsApplyToComponentsCreatedAfterLoading) {
  LoadTestPackage();
  auto before = Create("PopPanel");
  std::string error;
  ASSERT_TRUE(toolkit->translations().LoadFromXml(kTranslations, &error)) << error;
  EXPECT_EQ(toolkit->translations().size(), 4u);
  auto after = Create("PopPanel");
  // The earlier pop-up keeps its English text because it was never put on the root and no frame
  // has run; the later one was translated as it was created.
  EXPECT_EQ(before->FindChild("PanelStruct/Message")->text(), "Are you sure?");
  EXPECT_EQ(after->FindChild("PanelStruct/Message")->text(), "本当によろしいですか？");
  EXPECT_EQ(after->FindChild("PanelStruct/BtnOk")->text(), "はい");
  EXPECT_EQ(after->FindChild("PanelStruct/BtnReturn")->text(), "Back") << "no entry: the design";
  auto panel = Create("Panel");
  EXPECT_EQ(panel->GetChild("Title")->text(), "[color=#ffd040]コマ[/color]");
  EXPECT_EQ(panel->GetChild("PageInput")->text(), "") << "an input field translates its prompt only";
  // Entries belong to their component: the cell's button keeps its title.
  EXPECT_EQ(panel->FindChild("CellList/Cell0/BtnCell")->text(), "Go");
}

// The texts of the translated elements: a pop-up's message and buttons, a panel's title and
// input prompt.
std::vector<std::string> TranslatedTexts(UIObject& pop, UIObject& panel) {
  // The results are compared by position, so this order has to match the expected lists in the
  // tests. The input field gives its prompt, not its text, since the prompt is what gets
  // translated. Lookups are used unchecked, so every element named must exist in the components
  // passed in.
  return {pop.FindChild("PanelStruct/Message")->text(), pop.FindChild("PanelStruct/BtnOk")->text(),
          pop.FindChild("PanelStruct/BtnReturn")->text(), panel.GetChild("Title")->text(),
          dynamic_cast<UIInputField*>(panel.GetChild("PageInput"))->prompt};
}

TEST_F(PackageTest, LiveComponentsTakeATableLoadedOrClearedAfterThem) {
  LoadTestPackage();
  auto pop = Create("PopPanel");
  auto panel = Create("Panel");
  root->AddPanel(panel, 0);
  root->AddPanel(pop, 1);
  // Taken before any table is loaded, this is what the texts must return to once the table is
  // cleared.
  const std::vector<std::string> english = TranslatedTexts(*pop, *panel);
  ASSERT_TRUE(toolkit->translations().LoadFromXml(kTranslations));
  // Panels on the root take up a changed table during a frame, so one has to run after the load,
  // and again after the clear, before the texts are read.
  Frame();
  const std::vector<std::string> translated = {"本当によろしいですか？", "はい", "Back", "[color=#ffd040]コマ[/color]",
                                               "ページ"};
  EXPECT_EQ(TranslatedTexts(*pop, *panel), translated);
  // Made after the load, the same texts: both orders agree.
  EXPECT_EQ(TranslatedTexts(*Create("PopPanel"), *Create("Panel")), translated);
  toolkit->translations().Clear();
  Frame();
  EXPECT_EQ(TranslatedTexts(*pop, *panel), english);
}

TEST_F(PackageTest, APanelAddedAfterTheTableChangedIsTranslatedAsItIsAdded) {
  LoadTestPackage();
  auto pop = Create("PopPanel");
  auto panel = Create("Panel");
  ASSERT_TRUE(toolkit->translations().LoadFromXml(kTranslations));
  Frame();  // the root has seen this table before the panels arrive
  // No frame runs between adding the panels and reading their texts, so AddPanel itself has to
  // translate them. A root that reacted only to a change of table would miss them, having already
  // seen this one.
  root->AddPanel(panel, 0);
  root->AddPanel(pop, 1);
  EXPECT_EQ(TranslatedTexts(*pop, *panel), (std::vector<std::string>{"本当によろしいですか？", "はい", "Back",
                                                                     "[color=#ffd040]コマ[/color]", "ページ"}));
}

TEST_F(PackageTest, TextsTheGameSetOrThePackageLeftEmptyAreNotTranslated) {
  TempFolder folder;
  const std::filesystem::path package = folder.path() / "Board";
  std::filesystem::create_directories(package);
  // The stream is a temporary, closed at the end of this statement, so the file is fully written
  // before AddPackage reads it. The three texts are the three cases: designed empty, set by the
  // game, and left as designed.
  std::ofstream(package / "Board.xml") << R"xml(<component size="800,200">
  <text name="Speaker" size="400,40" fontSize="24"/>
  <text name="Dialogue" xy="0,40" size="800,120" fontSize="24" text="(dialogue)"/>
  <text name="Label" xy="0,160" size="400,40" fontSize="24" text="Name"/>
</component>)xml";
  std::string error;
  ASSERT_NE(toolkit->packages().AddPackage(package, &error), nullptr) << error;
  auto board = toolkit->packages().CreateObject("Board", "Board", &error);
  ASSERT_NE(board, nullptr) << error;
  root->AddPanel(board, 0);
  // The text is set before the table arrives, so the entry for Dialogue must find it already taken
  // over by the game.
  board->GetChild("Dialogue")->SetText("Hello there.");
  ASSERT_TRUE(toolkit->translations().LoadFromXml(R"(<translations><component name="Board">
    <text element="Speaker">話者</text><text element="Dialogue">台詞</text><text element="Label">名前</text>
  </component></translations>)"));
  Frame();
  EXPECT_EQ(board->GetChild("Speaker")->text(), "");
  EXPECT_EQ(board->GetChild("Dialogue")->text(), "Hello there.");
  EXPECT_EQ(board->GetChild("Label")->text(), "名前");
  // Filled by the game later, the empty one stays the game's through another change too.
  board->GetChild("Speaker")->SetText("Alice");
  // Clearing is a second change of table: Label falls back to its designed text, while the two
  // texts the game has set must not fall back to theirs.
  toolkit->translations().Clear();
  Frame();
  EXPECT_EQ(board->GetChild("Speaker")->text(), "Alice");
  EXPECT_EQ(board->GetChild("Dialogue")->text(), "Hello there.");
  EXPECT_EQ(board->GetChild("Label")->text(), "Name");
}

TEST_F(PackageTest, MalformedTranslationsAreRejectedWithTheirLine) {
  std::string error;
  ASSERT_TRUE(toolkit->translations().LoadFromXml(kTranslations));
  // The three faults are a text without its element name, a component left unclosed and a wrong
  // root. The wrong root has to stay last, because the check after the loop reads the error that
  // the final pass left behind.
  for (const char* bad :
       {"<translations>\n  <component name=\"A\">\n    <text>x</text>\n  </component>\n</translations>",
        "<translations>\n  <component name=\"A\">\n\n</translations>", "<strings/>"}) {
    EXPECT_FALSE(toolkit->translations().LoadFromXml(bad, &error)) << bad;
    // A table loaded from a string has no file to name, so its errors start with the line alone.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
  EXPECT_EQ(error, "line 1: the root element must be <translations>");
  // The four entries come from the good load at the start: a failed load must leave the earlier
  // table whole, neither emptied nor partly replaced.
  EXPECT_EQ(toolkit->translations().size(), 4u) << "the table is kept";
}

}  // namespace
}  // namespace koma::toolkit::testing
