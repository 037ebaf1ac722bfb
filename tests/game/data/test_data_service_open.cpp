// Opening the databases: the log lines, the copy of packaged files and its refresh, keying, and
// the failures of a wrong key, a damaged file and an unreadable packaged file.
#include <chrono>
#include <fstream>

#include "game/data/key_derivation.h"
#include "game/data/packaged_copy.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/file_inode.h"

namespace koma::game {
namespace {

using koma::testing::InodeOf;

using testing::DataFixture;
using testing::ReadAll;

// Makes a keyed story database with one dialogue row at `file`.
void MakeStory(const std::filesystem::path& file, const std::string& key, const std::string& line) {
  SqlOpenOptions options;
  options.keyText = key;
  SqlConnection db(file, options);
  db.Execute(CreateTableSql(TableOf<directorText>()));
  auto q = db.Query("insert into directorText (id, textNo, dialog) values (0, 0, ?)");
  // The row with textNo 0 is the one FirstLine reads back. Bind counts parameters from 1, while
  // Text counts columns from 0.
  q.Bind(1, line);
  q.Run();
}

TEST(DataServiceOpen, LogLinesForEachKindOfFile) {
  struct Case {
    std::string file;
    std::vector<std::string> firstOpen, secondOpen;
  };
  DataFixture f;
  // Two files are packaged in the game directory and two are not. The packaged ones log no "not in
  // Persistent path" line; the others log it on the first open only.
  MakeStory(f.gameDir() / "gamedata.db", testing::kTestKey, "hello");
  MakeStory(f.gameDir() / "rsinfo.db", testing::kTestKey, "pictures");
  auto finalPath = [&](const std::string& name) { return "Final PATH: " + (f.dataDir() / name).string(); };
  const std::vector<Case> cases = {
      {"gamedata.db", {"Database written", finalPath("gamedata.db")}, {"Database written", finalPath("gamedata.db")}},
      {"rsinfo.db", {"Database written", finalPath("rsinfo.db")}, {"Database written", finalPath("rsinfo.db")}},
      {"userinfo.db",
       {"Database not in Persistent path", "Database written", finalPath("userinfo.db")},
       {finalPath("userinfo.db")}},
      {"sysinfo.db",
       {"Database not in Persistent path", "Database written", finalPath("sysinfo.db")},
       {finalPath("sysinfo.db")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    f.lines.clear();
    {
      DataService ds(f.setup(), c.file);
      // SQLite writes nothing to a new file until the first change, so a table is made here; the
      // second open then finds a real database.
      TableQueries(ds.connection()).CreateTable<SysInfo>();
    }
    EXPECT_EQ(f.lines, c.firstOpen);
    f.lines.clear();
    { DataService ds(f.setup(), c.file); }
    // "Database written" comes again for the packaged files on the second open, though an
    // unchanged package is not copied again, so that line does not prove a copy.
    EXPECT_EQ(f.lines, c.secondOpen);
    EXPECT_TRUE(std::filesystem::exists(f.dataDir() / c.file));
  }
}

// A new edition of the package, as a later install brings it: the file clock is coarse, so the
// test moves its time on as an install would.
void ReplaceStory(const std::filesystem::path& file, const std::string& line) {
  const auto before = std::filesystem::last_write_time(file);
  std::filesystem::remove(file);
  MakeStory(file, testing::kTestKey, line);
  std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
}

// Every call is a complete open, read and close, so each one runs the refresh check and leaves no
// connection holding the copy.
std::string FirstLine(DataFixture& f) {
  DataService ds(f.setup(), "gamedata.db");
  return ds.story().GetCutText(0) ? ds.story().GetCutText(0)->dialog : "(none)";
}

TEST(DataServiceOpen, PackagedFileIsCopiedOnceWhileThePackageStaysTheSame) {
  DataFixture f;
  MakeStory(f.gameDir() / "gamedata.db", testing::kTestKey, "first edition");
  EXPECT_EQ(FirstLine(f), "first edition");
  const auto copy = f.dataDir() / "gamedata.db";
  // A replaced file gets another inode and a rewritten one another time, so the two together show
  // that the copy was left alone.
  const auto inode = InodeOf(copy);
  const auto written = std::filesystem::last_write_time(copy);
  EXPECT_EQ(FirstLine(f), "first edition");
  EXPECT_EQ(std::filesystem::last_write_time(copy), written);
  EXPECT_EQ(InodeOf(copy), inode);
  EXPECT_TRUE(std::filesystem::exists(SourceRecordOf(copy)));
  // What the player adds to its copy (the cursor's index and kept count, the CG catalogue)
  // makes it larger than the package; that is no reason to copy it again.
  {
    DataService ds(f.setup(), "gamedata.db");
    ds.story().CreateCGNDB();
    ds.story().PrepareStoryReading();
  }
  const auto grown = std::filesystem::file_size(copy);
  EXPECT_EQ(FirstLine(f), "first edition");
  EXPECT_EQ(InodeOf(copy), inode);
  EXPECT_EQ(std::filesystem::file_size(copy), grown);
}

TEST(DataServiceOpen, ChangedPackagedFileReplacesTheCopyAtTheNextOpen) {
  DataFixture f;
  MakeStory(f.gameDir() / "gamedata.db", testing::kTestKey, "first edition");
  EXPECT_EQ(FirstLine(f), "first edition");
  ReplaceStory(f.gameDir() / "gamedata.db", "second edition");
  EXPECT_EQ(FirstLine(f), "second edition");
}

TEST(DataServiceOpen, DamagedOrForeignCopyIsMadeAgainFromThePackage) {
  DataFixture f;
  MakeStory(f.gameDir() / "gamedata.db", testing::kTestKey, "packaged");
  const auto copy = f.dataDir() / "gamedata.db";
  const std::vector<std::pair<std::string, std::function<void()>>> damages = {
      {"five bytes", [&] { std::ofstream(copy, std::ios::binary | std::ios::trunc) << "12345"; }},
      {"no record of its source", [&] { std::filesystem::remove(SourceRecordOf(copy)); }},
      {"another key",
       [&] {
         // The record of the source is still in place beside this foreign file, so a matching
         // record is not enough and the copy must also open with the key.
         std::filesystem::remove(copy);
         MakeStory(copy, "another key", "foreign");
       }},
      {"overwritten header",
       [&] {
         // Opening for both reading and writing keeps the file's length, so only the first 64
         // bytes are spoiled.
         std::fstream file(copy, std::ios::binary | std::ios::in | std::ios::out);
         file << std::string(64, 'x');
       }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    if (name == "another key" && !SqlConnection::KeyedBuild()) continue;  // keys mean nothing on plain SQLite
    // This opens once before each damage, so every case starts from a good copy and not from what
    // the last one left.
    EXPECT_EQ(FirstLine(f), "packaged");
    damage();
    EXPECT_EQ(FirstLine(f), "packaged");
  }
}

TEST(DataServiceOpen, ACopyInUseIsNotReplacedUntilItsConnectionCloses) {
  DataFixture f;
  MakeStory(f.gameDir() / "gamedata.db", testing::kTestKey, "first edition");
  const auto copy = f.dataDir() / "gamedata.db";
  // The job names the same source, copy and key as the data service uses, so the refresh can be
  // called directly and its outcome seen.
  const PackagedCopy job{f.gameDir() / "gamedata.db", copy, testing::kTestKey};
  auto reading = std::make_unique<DataService>(f.setup(), "gamedata.db");
  const auto inode = InodeOf(copy);
  ReplaceStory(f.gameDir() / "gamedata.db", "second edition");
  f.lines.clear();
  EXPECT_EQ(FirstLine(f), "first edition");  // a second open while the first is still open
  EXPECT_EQ(f.lines.front(), InUseLogLine(copy));
  EXPECT_EQ(RefreshPackagedCopy(job), CopyOutcome::kInUse);
  // The same inode means the reader's file was not swapped under it.
  EXPECT_EQ(InodeOf(copy), inode);
  EXPECT_EQ(reading->story().GetCutText(0)->dialog, "first edition");
  reading.reset();
  // Closing the one reader is all it takes: the refresh that was refused above now writes the
  // second edition.
  EXPECT_EQ(RefreshPackagedCopy(job), CopyOutcome::kWritten);
  EXPECT_EQ(FirstLine(f), "second edition");
}

TEST(DataServiceOpen, UnreadablePackagedFileFailsAndWritesNothing) {
  DataFixture f;
  // The error is caught by hand because its text matters: it must name the packaged file that is
  // missing.
  try {
    DataService ds(f.setup(), "rsinfo.db");
    FAIL() << "opened a database that is not packaged";
  } catch (const DataServiceError& e) {
    EXPECT_NE(std::string(e.what()).find((f.gameDir() / "rsinfo.db").string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(f.dataDir() / "rsinfo.db"));
  // An empty data directory also rules out a leftover temporary file or source record.
  EXPECT_TRUE(std::filesystem::is_empty(f.dataDir()));
}

TEST(DataServiceOpen, WrongKeyOrDamagedFileFailsNamingTheFileAndLeavesItUntouched) {
  DataFixture f;
  {
    DataService ds(f.setup(), "userinfo.db");
    ds.player().CreateSaveDB();
    ds.player().AddSaveInfo(5, 1, "s", "t");
  }
  const auto file = f.dataDir() / "userinfo.db";
  // Read after the service has closed; every case below starts by writing these bytes back.
  const std::string before = ReadAll(file);

  struct Case {
    std::string name, key;
    std::function<void()> damage;
  };
  const std::vector<Case> cases = {
      {"wrong key", "another key", [] {}},
      {"empty key", "", [] {}},
      {"damaged header", testing::kTestKey,
       [&] {
         std::string bytes = before;
         // Flipping every bit of the first 64 bytes changes each of them for certain while the
         // length stays the same.
         for (size_t i = 0; i < 64 && i < bytes.size(); ++i) bytes[i] = char(~bytes[i]);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"not a database", testing::kTestKey,
       [&] { std::ofstream(file, std::ios::trunc) << "plain text, not pages of a database at all......."; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.key != testing::kTestKey && !SqlConnection::KeyedBuild()) continue;  // keys mean nothing on plain SQLite
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    c.damage();
    const std::string damaged = ReadAll(file);
    try {
      DataService ds(f.setup(c.key), "userinfo.db");
      FAIL() << "opened with " << c.name;
    } catch (const DataServiceError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    // This file holds the player's own saves and has no packaged source to restore it from. The
    // failed open must not rewrite or recreate it, unlike a damaged copy of a packaged database.
    EXPECT_EQ(ReadAll(file), damaged);
  }
}

TEST(DataServiceOpen, KeyTextIsNeverLogged) {
  DataFixture f;
  MakeStory(f.gameDir() / "gamedata.db", testing::kTestKey, "x");
  // One name takes the path of a packaged copy and the other that of a file made new, so the log
  // lines of both are searched.
  for (const char* name : {"gamedata.db", "userinfo.db"}) DataService ds(f.setup(), name);
  for (const auto& line : f.lines) EXPECT_EQ(line.find(testing::kTestKey), std::string::npos) << line;
}

TEST(DataServiceOpen, FileIsEncryptedWithTheKey) {
  if (!SqlConnection::KeyedBuild()) GTEST_SKIP() << "plain SQLite build";
  DataFixture f;
  {
    DataService ds(f.setup(), "sysinfo.db");
    ds.settings().CreateSysDB();
  }
  const std::string bytes = ReadAll(f.dataDir() / "sysinfo.db");
  // An unencrypted SQLite file begins with this text and keeps its schema readable, so a name such
  // as the one searched for next would show.
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(bytes.find("SliderBGMVol"), std::string::npos);
}

TEST(KeyDerivation, Pbkdf2MatchesPublishedVectors) {
  struct Case {
    // Strings with a stated length are needed because the last case has a zero byte inside both
    // values; a C string would end at "pass" and "sa".
    std::string password, salt;
    int iterations;
    size_t length;
    std::string hex;
  };
  // The lengths matter: 20 bytes is one SHA-1 block of output, 25 needs a second block and 16 cuts
  // the first one short.
  const std::vector<Case> cases = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    std::string key = Pbkdf2HmacSha1(c.password, c.salt, c.iterations, c.length);
    std::string hex;
    // An unsigned char keeps bytes of 0x80 and above from turning negative, which would print as
    // eight digits and be cut to the wrong two.
    for (unsigned char ch : key) {
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02x", ch);
      hex += buf;
    }
    EXPECT_EQ(hex, c.hex) << c.password;
  }
}

// The salt in a codec key "x'<64 hex digits of key><32 of salt>'".
std::string SaltHexOf(const std::string& codecKey) { return codecKey.substr(2 + 64, 32); }

// When the file is shorter than count, substr returns what there is, so the hex text comes out
// shorter as well.
std::string HexOfFirstBytes(const std::filesystem::path& file, size_t count) {
  const std::string bytes = ReadAll(file).substr(0, count);
  return HexOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(KeyDerivation, AKeyDerivedAheadIsTheOneTheFirstOpenUsesForOldAndNewFiles) {
  if (!SqlConnection::KeyedBuild()) GTEST_SKIP() << "plain SQLite build";
  DataFixture f;
  const auto existing = f.dataDir() / "story.db";
  const auto fresh = f.dataDir() / "settings.db";
  MakeStory(existing, "a passphrase", "keyed");
  // For an existing file the salt is its first 16 bytes; for one not yet made a salt is chosen and
  // remembered, so that a later open uses the same key.
  const std::string aheadOld = CodecKeyFor("a passphrase", existing);
  const std::string aheadNew = CodecKeyFor("a passphrase", fresh);
  EXPECT_EQ(SaltHexOf(aheadOld), HexOfFirstBytes(existing, 16));
  EXPECT_EQ(CodecKeyFor("a passphrase", fresh), aheadNew);  // one salt per path and process
  EXPECT_EQ(aheadOld.find("a passphrase"), std::string::npos);

  const size_t derived = DerivedKeyCount();
  SqlOpenOptions options;
  options.keyText = "a passphrase";
  {
    SqlConnection opened(existing, options);  // reads the schema: a wrong key would fail here
    SqlConnection made(fresh, options);
    // Creating a table makes SQLite write the first page, and with it the salt, to the new file.
    made.Execute("create table t(a)");
  }
  // An unchanged count shows that both opens used the keys derived ahead and ran no derivation of
  // their own.
  EXPECT_EQ(DerivedKeyCount(), derived);
  // The new file carries the salt its key was derived with, so it opens again with the key
  // text, and not with another.
  EXPECT_EQ(HexOfFirstBytes(fresh, 16), SaltHexOf(aheadNew));
  EXPECT_TRUE(SqlConnection(fresh, options).TableExists("t"));
  options.keyText = "another passphrase";
  EXPECT_THROW(SqlConnection(fresh, options), DataServiceError);
}

TEST(KeyDerivation, DerivedRawKeyOpensAFileKeyedWithThePassphrase) {
  if (!SqlConnection::KeyedBuild()) GTEST_SKIP() << "plain SQLite build";
  DataFixture f;
  const auto file = f.dataDir() / "story.db";
  MakeStory(file, "a passphrase", "keyed");
  // Every later open of an existing file goes through the derived raw key.
  SqlOpenOptions options;
  options.keyText = "a passphrase";
  SqlConnection db(file, options);
  auto q = db.Query("select dialog from directorText where id = 0");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.Text(0), "keyed");
}

// Deriving ahead (the loading scene does it on its worker) touches no file, leaves a missing or
// too short one alone, and keeps a key under its own key text: a wrong one still fails.
TEST(KeyDerivation, DerivingAheadTouchesNoFileAndKeepsEachKeyTextApart) {
  DataFixture f;
  const auto missing = f.dataDir() / "missing.db", shortFile = f.dataDir() / "short.db",
             story = f.dataDir() / "story.db";
  std::ofstream(shortFile) << "12345";
  MakeStory(story, "a passphrase", "keyed");
  const std::string before = ReadAll(story);
  CodecKeyFor("a passphrase", missing);
  CodecKeyFor("a passphrase", shortFile);
  CodecKeyFor("a passphrase", story);
  // A wrong passphrase is derived last for the same file, so a store keyed by path alone would
  // hand that key to the open below.
  CodecKeyFor("another passphrase", story);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(ReadAll(shortFile), "12345");
  EXPECT_EQ(ReadAll(story), before);
  SqlOpenOptions options;
  options.keyText = "a passphrase";
  SqlConnection db(story, options);
  auto q = db.Query("select dialog from directorText where id = 0");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.Text(0), "keyed");
  // The checks above hold on both builds; only a keyed one can refuse the wrong text.
  if (!SqlConnection::KeyedBuild()) return;
  options.keyText = "another passphrase";
  EXPECT_THROW(SqlConnection(story, options), DataServiceError);
}

}  // namespace
}  // namespace koma::game
