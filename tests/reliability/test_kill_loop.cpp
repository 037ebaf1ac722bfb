// A writer of saves, progress and settings killed at random moments, first runs among them
// (the packaged databases copied and the player's files made while the kill comes): afterwards
// every database opens with the game's key and passes SQLite's integrity check, and every write
// the writer saw return is there, whole. The position is written with the record of lines read
// in one transaction, as the game does, and the two never disagree. KOMA_KILLS sets how many kills
// (scripts/kill-loop.sh runs a long loop).
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "game/data/player/pref_keys.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/child_process.h"

namespace koma::game {
namespace {

using testing::DataFixture;
using testing::ReadAll;

constexpr const char* kEdition = "the story";  // the record of lines read the writer keeps

// The writer: before each write it reports what it is about to write ("try"), after it returns
// what was written ("done"), one line each through `fd`.
[[noreturn]] void Writer(DataFixture& f, int fd, unsigned seed) {
  auto tell = [&](const std::string& line) {
    std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) _exit(3);
  };
  try {
    // As the player starts: the packaged databases are brought in step first.
    { DataService story(f.setup(), "rsinfo.db"); }
    { DataService story(f.setup(), "gamedata.db"); }
    DataService user(f.setup(), "userinfo.db");
    DataService sys(f.setup(), "sysinfo.db");
    user.player().CreateSaveDB();
    user.player().CreateAchievedDB();
    user.player().CreateReadLineDB();
    sys.settings().CreateSysDB();
    ReadLines lines = user.player().LoadReadLines(kEdition);
    std::mt19937 random(seed);
    for (int i = 0;; ++i) {
      int value = int(random() % 100000);
      switch (random() % 4) {
        case 0: {
          tell("try save " + std::to_string(value));
          int id = user.player().AddSaveInfo(value, 1, "scene", std::string(size_t(random() % 3000), 'x'));
          tell("done save " + std::to_string(id) + " " + std::to_string(value));
          break;
        }
        case 1:
          tell("try vol " + std::to_string(value));
          sys.settings().UpdateSysInfo(pref_keys::kSliderBGMVol, value);
          tell("done vol " + std::to_string(value));
          break;
        case 2:
          tell("try pos " + std::to_string(value));
          user.connection().InTransaction([&] {
            user.player().UpdateCurrAchievedInfo(value, 2, "scene", "text", "ScreenShot0000.jpg");
            lines.Add(value);
            user.player().WriteReadLines(kEdition, lines);
          });
          tell("done pos " + std::to_string(value));
          break;
        default:
          tell("try reset 50");
          sys.settings().ResetSysDB();
          tell("done reset 50");
          break;
      }
    }
  } catch (const std::exception& e) {
    tell(std::string("error ") + e.what());
    _exit(2);
  }
}

struct Confirmed {
  std::map<int, int> saves;      // id → cut
  std::vector<int> volumes{50};  // every value "SliderBGMVol" may hold
  int lastVolume = 50;
  std::optional<int> pendingVolume;  // tried, not seen to return
  int lastPosition = 0;
  std::optional<int> pendingPosition;
  std::vector<int> linesRead;  // a confirmed position is a line read
};

void Read(const std::string& text, Confirmed& c) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string stage, what;
    int a = 0, b = 0;
    words >> stage >> what >> a >> b;
    ASSERT_NE(stage, "error") << line;
    if (!in.good() && text.back() != '\n') break;  // the last line was cut by the kill
    if (what == "vol" || what == "reset") {
      int v = what == "reset" ? 50 : a;
      if (stage == "try") c.pendingVolume = v;
      else c.lastVolume = v, c.pendingVolume.reset();
    } else if (what == "pos") {
      if (stage == "try") c.pendingPosition = a;
      else c.lastPosition = a, c.pendingPosition.reset(), c.linesRead.push_back(a);
    } else if (what == "save" && stage == "done") {
      c.saves[a] = b;
    }
  }
}

// How many kills a loop makes: KOMA_KILLS when set, else a few hundred.
int KillsToMake() {
  const char* asked = std::getenv("KOMA_KILLS");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 300;
}

// Opens `file` as it stands, with the game's key and without the refresh or table creation a
// DataService would do first, and runs SQLite's whole-file check.
void ExpectIntact(const std::filesystem::path& file) {
  SCOPED_TRACE(file.string());
  SqlOpenOptions options;
  options.keyText = testing::kTestKey;
  SqlConnection db(file, options);
  auto q = db.Query("pragma integrity_check");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.Text(0), "ok");
}

// A copy of a packaged database is either not made yet or whole: the package's bytes.
void ExpectCopyWholeOrAbsent(const DataFixture& f, const char* name) {
  const auto copy = f.dataDir() / name;
  if (!std::filesystem::exists(copy)) return;
  EXPECT_EQ(ReadAll(copy), ReadAll(f.gameDir() / name)) << name;
  ExpectIntact(copy);
}

// A data folder's life: a first run, then runs that each continue from what the last left.
constexpr int kRunsPerLife = 20;

TEST(KillLoop, WriterKilledAtRandomMomentsLeavesEveryDatabaseIntactAndLosesNoConfirmedWrite) {
  const int kills = KillsToMake();
  std::mt19937 random(20240601);
  std::unique_ptr<DataFixture> f;
  Confirmed confirmed;
  size_t savesConfirmed = 0;  // over every life of a data folder
  for (int run = 0; run < kills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const bool firstRun = run % kRunsPerLife == 0;
    if (firstRun) {
      f = std::make_unique<DataFixture>();
      testing::WriteStory(*f, 40);
      std::filesystem::copy_file(f->gameDir() / "gamedata.db", f->gameDir() / "rsinfo.db");
      savesConfirmed += confirmed.saves.size();
      confirmed = Confirmed{};
    }
    int firstSaveOfRun = confirmed.saves.empty() ? 0 : confirmed.saves.rbegin()->first + 1;
    auto child = koma::testing::ChildProcess::Fork([&](int out) { Writer(*f, out, unsigned(run)); });
    koma::testing::ChildWait killed;
    killed.signalToSend = SIGKILL;
    if (firstRun) {
      // Anywhere in the first start: copying, keying, making the files and their tables.
      killed.signalAfterSeconds = (1000 + random() % 150000) * 1e-6;
    } else {
      killed.signalAfterSeconds = (1000 + random() % 40000) * 1e-6;
      killed.signalClockStartsAtOutput = "done save";  // every later run confirms a save before it dies
    }
    const koma::testing::ChildResult result = child.Wait(killed);
    const std::string& text = result.out;
    ASSERT_NE(result.signal, 0) << "the writer stopped by itself: " << text;
    Read(text, confirmed);

    for (const char* name : {"gamedata.db", "rsinfo.db"}) ExpectCopyWholeOrAbsent(*f, name);
    for (const char* name : {"userinfo.db", "sysinfo.db"})
      if (std::filesystem::exists(f->dataDir() / name)) ExpectIntact(f->dataDir() / name);
    if (::testing::Test::HasFailure()) return;

    // Opened as the player opens them, tables created where a run was killed before.
    DataService user(f->setup(), "userinfo.db");
    DataService sys(f->setup(), "sysinfo.db");
    user.player().CreateSaveDB();
    user.player().CreateAchievedDB();
    sys.settings().CreateSysDB();
    // Every confirmed save now and then; those of this run always.
    for (const auto& [id, cut] : confirmed.saves) {
      if (run % 25 != 24 && id < firstSaveOfRun) continue;
      auto save = user.player().LoadSaveInfo(id);
      ASSERT_TRUE(save) << "confirmed save " << id << " is lost";
      ASSERT_EQ(save->SaveCutNo, cut);
    }
    int volume = sys.settings().GetSysInfo(pref_keys::kSliderBGMVol);
    ASSERT_TRUE(volume == confirmed.lastVolume || volume == confirmed.pendingVolume)
        << volume << " is neither the confirmed " << confirmed.lastVolume << " nor the pending write";
    ASSERT_EQ(sys.settings().GetSysInfo(pref_keys::kSliderTextVelo), 60);  // never half a reset
    auto position = user.player().GetCurrAchievedInfo();
    ASSERT_TRUE(position);
    ASSERT_TRUE(position->AchievedCutNo == confirmed.lastPosition ||
                position->AchievedCutNo == confirmed.pendingPosition);
    user.player().CreateReadLineDB();
    bool damaged = false;
    const ReadLines lines = user.player().LoadReadLines(kEdition, &damaged);
    ASSERT_FALSE(damaged);
    for (int line : confirmed.linesRead)
      ASSERT_TRUE(lines.Contains(line)) << "confirmed line read " << line << " is lost";
    if (position->AchievedCutNo != 0 || !confirmed.linesRead.empty()) {
      ASSERT_TRUE(lines.Contains(position->AchievedCutNo)) << "the position was written without its line";
    }
    // What is on disk now is the truth the next run builds on.
    confirmed.lastVolume = volume;
    confirmed.pendingVolume.reset();
    confirmed.lastPosition = position->AchievedCutNo;
    confirmed.pendingPosition.reset();
  }
  // Each run after a first one dies only after it confirmed a save.
  savesConfirmed += confirmed.saves.size();
  EXPECT_GE(savesConfirmed, size_t(kills - (kills + kRunsPerLife - 1) / kRunsPerLife));
}

}  // namespace
}  // namespace koma::game
