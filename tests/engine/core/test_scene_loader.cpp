// Scene files: objects, transforms, component fields, and errors that name file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::MakeEngine;
using testing::TempDir;

// Writes scene XML into a temporary game folder, loads it, and checks either the resulting object
// tree or the error text. A component with one field of each tested type shows how attribute
// strings become typed values. Tests of good files load through the engine and inspect its current
// scene; tests of includes and refused files mostly call the loader directly and read the error
// from its result. Errors are expected to start with the path and line of the faulty element, so
// the line breaks inside the XML strings matter.
class Fields : public Component {
  KOMA_COMPONENT(Fields)
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  Vec3 where;
  Color tint;
  std::vector<std::string> names;
  // These names are the attribute names accepted in a component element. An attribute that is not
  // visited here, such as "cnt" in a case below, fails the load.
  void Reflect(FieldVisitor& v) override {
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("flag", flag);
    v.Field("text", text);
    v.Field("where", where);
    v.Field("tint", tint);
    v.Field("names", names);
  }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Registration has to come before any load, since the loader finds component types by name and
  // treats an unknown one as an error.
  void SetUp() override {
    engine = MakeEngine(dir);
    engine->registry.Register<Fields>();
  }
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneLoaderTest, ReadsObjectsTransformsAndFields) {
  dir.Write("game/scenes/s.xml", R"(<scene>
  <object name="Root" tag="DataBase" layer="UI" position="1 2 3" rotation="0 0 90" scale="2 2 1">
    <component type="Fields" count="7" speed="1.5" flag="true" text="hello" where="4 5 6" tint="#FF000080" names="a, b ,c"/>
    <object name="Hidden" active="false"/>
  </object>
</scene>)");
  ASSERT_TRUE(engine->LoadSceneNow("s")) << engine->error();
  Scene& s = *engine->scene();
  GameObject* root = s.FindWithTag("DataBase");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layer(), "UI");
  EXPECT_EQ(root->localPosition, (Vec3{1, 2, 3}));
  EXPECT_EQ(root->localEulerAngles, (Vec3{0, 0, 90}));
  auto* f = root->GetComponent<Fields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->count, 7);
  EXPECT_FLOAT_EQ(f->speed, 1.5f);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->text, "hello");
  EXPECT_EQ(f->where, (Vec3{4, 5, 6}));
  EXPECT_FLOAT_EQ(f->tint.r, 1.0f);
  // The colour is written as RRGGBBAA: the last pair, 80, is 128 in decimal, giving an alpha of
  // 128/255, about 0.502.
  EXPECT_NEAR(f->tint.a, 128 / 255.0, 1e-6);
  // Blanks around the commas in "a, b ,c" are dropped, so the entries compare equal without them.
  EXPECT_EQ(f->names, (std::vector<std::string>{"a", "b", "c"}));
  // FindChild also returns inactive children, unlike the scene-wide Find checked below.
  GameObject* hidden = root->FindChild("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeInHierarchy());
  EXPECT_EQ(s.Find("Hidden"), nullptr);  // finding by name sees active objects only
  EXPECT_EQ(s.Find("Root"), root);
  // A child at world position: parent's translation, 90° turn and scale 2 applied.
  hidden->localPosition = {1, 0, 0};
  // Scale comes first, then rotation, then translation: (1,0,0) becomes (2,0,0), turned 90° about
  // z it is (0,2,0), and adding (1,2,3) gives (1,4,3).
  Vec3 w = hidden->WorldPosition();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 4, 1e-5);
}

// One faulty scene file. The first text becomes the test's name, the line counts from 1 and is
// where the error must point, and the message need only occur somewhere in the error.
struct BadScene {
  const char* what;
  const char* body;
  int line;
  const char* message;
};

class SceneLoaderErrors : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoaderErrors, NameTheFileAndLineAndLoadNothing) {
  const BadScene& c = GetParam();
  auto file = dir.Write("game/scenes/bad.xml", c.body);
  EXPECT_FALSE(engine->LoadSceneNow("bad"));
  // The engine is new for each case, so null shows that no half-built scene was installed.
  EXPECT_EQ(engine->scene(), nullptr);
  const std::string expected = file.string() + ":" + std::to_string(c.line) + ": ";
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // check on "path:line: ".
  EXPECT_EQ(engine->error().rfind(expected, 0), 0u) << engine->error();
  EXPECT_NE(engine->error().find(c.message), std::string::npos) << engine->error();
  // A failed load also asks the application to quit with exit code 1, so a run does not go on
  // without a scene.
  EXPECT_TRUE(engine->app.quitting());
  EXPECT_EQ(engine->app.exitCode(), 1);
}

// The expected line follows from the line breaks in each body. For the malformed case it is 3,
// where the closing scene tag meets an object that is still open, not 2, where that object began.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        BadScene{"unknown type", "<scene>\n<object>\n  <component type=\"Nope\"/>\n</object>\n</scene>", 3,
                 "unknown component type \"Nope\""},
        BadScene{"unknown field", "<scene>\n<object>\n<component type=\"Fields\" cnt=\"1\"/>\n</object></scene>", 3,
                 "unknown field \"cnt\" of Fields"},
        BadScene{"bad value", "<scene>\n\n<object><component type=\"Fields\" count=\"many\"/></object></scene>", 3,
                 "bad value for field \"count\""},
        BadScene{"malformed", "<scene>\n<object name=\"a\">\n</scene>", 3, "malformed XML"},
        BadScene{"bad transform", "<scene>\n<object position=\"1 2\"/>\n</scene>", 2, "bad value for \"position\""},
        BadScene{"unknown element", "<scene>\n<objekt/>\n</scene>", 2, "unknown element <objekt>"},
        BadScene{"no scene", "<other/>", 1, "no <scene> element"}),
    [](const auto& paramInfo) {
      // GoogleTest accepts only letters, digits and underscores in such names, so "bad value"
      // becomes "bad_value". The names must also differ from each other.
      std::string n = paramInfo.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(SceneLoaderTest, MissingSceneIsAnErrorNamingTheFile) {
  EXPECT_FALSE(engine->LoadSceneNow("absent"));
  EXPECT_NE(engine->error().find("scenes/absent.xml"), std::string::npos);
  EXPECT_NE(engine->error().find("not found"), std::string::npos);
}

}  // namespace
}  // namespace koma::engine

namespace koma::engine {
namespace {

TEST_F(SceneLoaderTest, GameSettingsFillAttributesAndSecretsAreKnown) {
  // Settings must be in place before the load, which is when the placeholders are replaced.
  engine->settings["game.db_key"] = "s3cret";
  engine->settings["game.title"] = "Demo";
  dir.Write("game/scenes/s.xml", R"(<scene>
  <object name="${game.db_key}" tag="Holder"><component type="Fields" text="Title: ${game.title}"/></object>
</scene>)");
  ASSERT_TRUE(engine->LoadSceneNow("s")) << engine->error();
  // Looked up by tag, because the object's name itself comes from a setting.
  GameObject* holder = engine->scene()->FindWithTag("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "s3cret");
  // A placeholder may be just part of a value; the text around it is kept.
  EXPECT_EQ(holder->GetComponent<Fields>()->text, "Title: Demo");
  EXPECT_TRUE(engine->IsSecret("s3cret"));
  EXPECT_FALSE(engine->IsSecret("Demo"));

  auto file = dir.Write("game/scenes/t.xml", "<scene>\n<object name=\"${game.nope}\"/>\n</scene>");
  EXPECT_FALSE(engine->LoadSceneNow("t"));
  // An unknown setting stops the load at the element that names it, instead of leaving the
  // placeholder or an empty text behind.
  EXPECT_EQ(engine->error(), file.string() + ":2: unknown game setting \"game.nope\"");
}

}  // namespace
}  // namespace koma::engine

namespace koma::engine {
namespace {

TEST_F(SceneLoaderTest, IncludedFilesPlaceTheirObjectsWhereTheyAreIncluded) {
  dir.Write("game/scenes/s.xml", R"(<scene>
  <object name="Stage">
    <include file="parts/layers.xml"/>
    <object name="After"/>
  </object>
</scene>)");
  // An included file is a full scene document of its own, with its own scene element around the
  // objects.
  dir.Write("game/scenes/parts/layers.xml", R"(<scene>
  <object name="Back" tag="BackGround"><component type="Fields" count="3"/></object>
  <object name="Front"/>
</scene>)");
  ASSERT_TRUE(engine->LoadSceneNow("s")) << engine->error();
  GameObject* stage = engine->scene()->Find("Stage");
  ASSERT_NE(stage, nullptr);
  // Two included objects plus "After" make three: the included scene element adds no object of its
  // own, and its children take the place of the include, ahead of what follows it.
  ASSERT_EQ(stage->children().size(), 3u);
  EXPECT_EQ(stage->children()[0]->name(), "Back");
  EXPECT_EQ(stage->children()[1]->name(), "Front");
  EXPECT_EQ(stage->children()[2]->name(), "After");
  EXPECT_EQ(engine->scene()->FindWithTag("BackGround")->GetComponent<Fields>()->count, 3);
}

TEST_F(SceneLoaderTest, IncludeErrorsNameTheFileAndLineWhereTheyArise) {
  // Reads the file from disk on each call, so a test can rewrite a part and ask again. Each call
  // also checks that no scene came back along with the error.
  auto errorOf = [&](const std::string& name) {
    SceneLoadResult result = LoadSceneFile(*engine, engine->SceneFile(name), name);
    EXPECT_EQ(result.scene, nullptr);
    return result.error;
  };
  const auto main = dir.Write("game/scenes/s.xml",
                              "<scene>\n<include file=\"parts/bad.xml\"/>\n<include file=\"gone.xml\"/>\n</scene>");
  const auto part =
      dir.Write("game/scenes/parts/bad.xml", "<scene>\n\n<object><component type=\"Nope\"/></object>\n</scene>");
  EXPECT_EQ(errorOf("s"), part.string() + ":3: unknown component type \"Nope\"");

  dir.Write("game/scenes/parts/bad.xml", "<scene/>");
  EXPECT_EQ(errorOf("s").rfind(main.string() + ":3: included file", 0), 0u) << errorOf("s");

  // A file that includes itself would recurse without end; the limit on nesting turns this into an
  // error.
  dir.Write("game/scenes/loop.xml", "<scene>\n<include file=\"loop.xml\"/>\n</scene>");
  EXPECT_NE(errorOf("loop").find("nested too deeply"), std::string::npos);

  dir.Write("game/scenes/up.xml", "<scene>\n<include file=\"../secret.xml\"/>\n</scene>");
  // The target was never written, yet the complaint is about its place rather than about a missing
  // file.
  EXPECT_NE(errorOf("up").find("inside the scene's folder"), std::string::npos);
}

// A game folder comes from anyone: what its scene files name must stay inside it and be files
// of a bounded size and depth, each refusal naming the file and line.
TEST_F(SceneLoaderTest, HostileSceneFilesAreRefusedNamingTheFileAndLine) {
  auto errorOf = [&](const std::string& name) {
    SceneLoadResult result = LoadSceneFile(*engine, engine->SceneFile(name), name);
    EXPECT_EQ(result.scene, nullptr) << name;
    return result.error;
  };
  // A valid scene beside the game folder, so its location is the only possible reason to refuse
  // it.
  const auto outside = dir.Write("elsewhere/x.xml", "<scene><object name=\"Stolen\"/></scene>");
  std::filesystem::create_directories(dir.path() / "game/scenes/parts");
  // The link's own path lies within the scenes folder and contains no "..", so only following it
  // reveals where it leads.
  std::filesystem::create_symlink(outside, dir.path() / "game/scenes/parts/link.xml");
  const auto link = dir.Write("game/scenes/link.xml", "<scene>\n<include file=\"parts/link.xml\"/>\n</scene>");
  // The message gives the path of the link as named by the scene, not the target.
  EXPECT_EQ(errorOf("link"), link.string() + ":2: included file " +
                                 (dir.path() / "game/scenes/parts/link.xml").string() +
                                 " lies outside the game folder");
  std::filesystem::create_symlink(outside, dir.path() / "game/scenes/linked.xml");
  // The same rule holds for the scene file itself. No include led to it, so no line number stands
  // in front of the message.
  EXPECT_NE(errorOf("linked").find("linked.xml: the scene file lies outside the game folder"), std::string::npos);

  // Opening a pipe for reading normally blocks until a writer comes, so a loader that simply
  // opened it would hang this test.
  ASSERT_EQ(::mkfifo((dir.path() / "game/scenes/parts/fifo.xml").c_str(), 0600), 0);
  const auto fifo = dir.Write("game/scenes/fifo.xml", "<scene>\n\n<include file=\"parts/fifo.xml\"/>\n</scene>");
  EXPECT_EQ(errorOf("fifo").rfind(fifo.string() + ":3: included file", 0), 0u) << errorOf("fifo");
  EXPECT_NE(errorOf("fifo").find("is not a regular file"), std::string::npos);

  std::string deep = "<scene>\n";
  for (int i = 0; i < 10000; ++i) deep += "<object>";
  for (int i = 0; i < 10000; ++i) deep += "</object>";
  const auto nested = dir.Write("game/scenes/deep.xml", deep + "\n</scene>");
  EXPECT_EQ(errorOf("deep"), nested.string() + ":2: elements nested more than 64 deep");

  std::string flat = "<scene>";  // 64 elements deep with the <scene> itself: the most allowed
  for (int i = 0; i < 63; ++i) flat += "<object>";
  for (int i = 0; i < 63; ++i) flat += "</object>";
  dir.Write("game/scenes/flat.xml", flat + "</scene>");
  EXPECT_TRUE(engine->LoadSceneNow("flat")) << engine->error();
}

TEST_F(SceneLoaderTest, ASceneNameThatIsNoPlainFileNameLoadsNothing) {
  dir.Write("outside.xml", "<scene/>");
  for (const char* name : {"../outside", "parts/x", "", ".hidden"}) {
    // A new engine for each name, so an error left by the previous one cannot satisfy the checks.
    auto fresh = MakeEngine(dir);
    EXPECT_FALSE(fresh->LoadSceneNow(name)) << name;
    EXPECT_NE(fresh->error().find("is not a plain name"), std::string::npos) << fresh->error();
    EXPECT_EQ(fresh->scene(), nullptr) << name;
  }
}

}  // namespace
}  // namespace koma::engine
