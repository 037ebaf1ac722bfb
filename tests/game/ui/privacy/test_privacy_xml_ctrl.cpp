// PrivacyXMLCtrl: a first start writes the record with "0" at once; a record is read wherever
// its element stands; a record that cannot be read or lacks the element counts as not accepted
// and is rewritten whole when saved; a saved answer is on disk at once, with no temporary file
// left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/ui/privacy/privacy_xml_ctrl.h"
#include "tests/support/temp_dir.h"

namespace koma::game {
namespace {

class PrivacyRecord : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(data()); }
  std::filesystem::path data() const { return dir.path() / "data"; }
  std::filesystem::path file() const { return data() / "privacycheck.xml"; }
  std::string FileText() const {
    const auto bytes = engine::ReadFileBytes(file());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
  }
  // A title scene with the record on its object, created as a scene file creates it.
  PrivacyXMLCtrl& Open() {
    engine = std::make_unique<engine::Engine>(nullptr, engine::Paths{dir.path() / "game", data()});
    engine->log.SetStderr(false);
    auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "opentheme"));
    return *scene.CreateObject("PrivacyShow")->AddComponent<PrivacyXMLCtrl>();
  }

  koma::testing::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(PrivacyRecord, AFirstStartWritesTheRecordWithNotAcceptedAtOnce) {
  PrivacyXMLCtrl& record = Open();
  EXPECT_EQ(record.xmlFilePath, data().string() + "/privacycheck.xml");
  EXPECT_EQ(FileText(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <PrivacyCheck>0</PrivacyCheck>\n</Root>\n");
  EXPECT_EQ(record.LoadNodeValue("PrivacyCheck"), "0");
}

TEST_F(PrivacyRecord, AnAcceptedAnswerIsOnDiskAsSoonAsItIsSaved) {
  PrivacyXMLCtrl& record = Open();
  record.UpdateNodeValue("PrivacyCheck", "1");
  EXPECT_NE(FileText().find("<PrivacyCheck>0</PrivacyCheck>"), std::string::npos);  // memory only so far
  ASSERT_TRUE(record.SaveAllValue());
  EXPECT_NE(FileText().find("<PrivacyCheck>1</PrivacyCheck>"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(data()))
    EXPECT_EQ(entry.path().filename(), "privacycheck.xml");  // no temporary file left
  EXPECT_EQ(Open().LoadNodeValue("PrivacyCheck"), "1");      // the next start reads it
}

TEST_F(PrivacyRecord, TheFirstElementOfTheNameCountsWhereverItStands) {
  dir.Write("data/privacycheck.xml",
            "<Root><Other><PrivacyCheck>1</PrivacyCheck></Other><PrivacyCheck>0</PrivacyCheck></Root>");
  PrivacyXMLCtrl& record = Open();
  EXPECT_EQ(record.LoadNodeValue("PrivacyCheck"), "1");
  EXPECT_EQ(record.LoadNodeValue("Missing"), "");
  EXPECT_EQ(record.LoadNodeValue("no such name!"), "");  // not an XML name: matches nothing
}

TEST_F(PrivacyRecord, ARecordThatCannotBeReadCountsAsNotAcceptedAndIsRewrittenWholeOnSave) {
  const std::string broken[] = {"<Root><PrivacyCheck>1</Priv", "<Root><Other>1</Other></Root>", "", "\xff\xfe\x00"};
  for (const std::string& text : broken) {
    dir.Write("data/privacycheck.xml", text);
    PrivacyXMLCtrl& record = Open();
    EXPECT_EQ(record.LoadNodeValue("PrivacyCheck"), "0") << text;
    EXPECT_EQ(FileText(), text) << "left as it was until an answer is saved";
    record.UpdateNodeValue("PrivacyCheck", "1");
    ASSERT_TRUE(record.SaveAllValue());
    EXPECT_EQ(FileText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <PrivacyCheck>1</PrivacyCheck>\n</Root>\n")
        << text;
  }
}

TEST_F(PrivacyRecord, AnElementNotThereIsAddedUnderTheRoot) {
  PrivacyXMLCtrl& record = Open();
  record.UpdateNodeValue("Extra", "7");
  EXPECT_EQ(record.LoadNodeValue("Extra"), "7");
  EXPECT_EQ(record.globalXml.document_element().child("Extra").text().as_string(), std::string("7"));
}

TEST_F(PrivacyRecord, TheDocumentIsSavedWhenTheApplicationQuits) {
  PrivacyXMLCtrl& record = Open();
  record.UpdateNodeValue("PrivacyCheck", "1");
  record.OnApplicationQuit();
  EXPECT_NE(FileText().find("<PrivacyCheck>1</PrivacyCheck>"), std::string::npos);
}

TEST_F(PrivacyRecord, ARecordThatCannotBeWrittenIsLogged) {
  std::filesystem::create_directories(file());  // a folder where the file should be
  std::vector<std::string> log;
  PrivacyXMLCtrl* record = nullptr;
  engine = std::make_unique<engine::Engine>(nullptr, engine::Paths{dir.path() / "game", data()});
  engine->log.SetStderr(false);
  engine->log.AddListener([&](std::string_view line) { log.emplace_back(line); });
  auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "opentheme"));
  record = scene.CreateObject("PrivacyShow")->AddComponent<PrivacyXMLCtrl>();
  EXPECT_EQ(record->LoadNodeValue("PrivacyCheck"), "0");
  EXPECT_FALSE(record->SaveAllValue());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "PrivacyCheck not written: " + file().string());
}

}  // namespace
}  // namespace koma::game
