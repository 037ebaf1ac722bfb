// A writer of saves, progress and settings killed at random moments: afterwards every database
// is valid and every write the writer saw return is there, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <sstream>

#include "tests/data/data_test_support.h"

namespace koma::game {
namespace {

using testing::DataFixture;

// The writer: before each write it reports what it is about to write ("try"), after it returns
// what was written ("done"), one line each through `fd`.
[[noreturn]] void Writer(DataFixture& f, int fd, unsigned seed) {
  auto tell = [&](const std::string& line) {
    std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) _exit(3);
  };
  try {
    DataService user(f.setup(), "userinfo.db");
    DataService sys(f.setup(), "sysinfo.db");
    user.CreateSaveDB();
    user.CreateAchievedDB();
    sys.CreateSysDB();
    std::mt19937 random(seed);
    for (int i = 0;; ++i) {
      int value = int(random() % 100000);
      switch (random() % 4) {
        case 0: {
          tell("try save " + std::to_string(value));
          int id = user.AddSaveInfo(value, 1, "scene", std::string(size_t(random() % 3000), 'x'));
          tell("done save " + std::to_string(id) + " " + std::to_string(value));
          break;
        }
        case 1:
          tell("try vol " + std::to_string(value));
          sys.UpdateSysInfo("SliderBGMVol", value);
          tell("done vol " + std::to_string(value));
          break;
        case 2:
          tell("try pos " + std::to_string(value));
          user.UpdateCurrAchievedInfo(value, 2, "scene", "text", "ScreenShot0000.jpg");
          tell("done pos " + std::to_string(value));
          break;
        default:
          tell("try reset 50");
          sys.ResetSysDB();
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
  std::map<int, int> saves;          // id → cut
  std::vector<int> volumes{50};      // every value "SliderBGMVol" may hold
  int lastVolume = 50;
  std::optional<int> pendingVolume;  // tried, not seen to return
  int lastPosition = 0;
  std::optional<int> pendingPosition;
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
      else c.lastPosition = a, c.pendingPosition.reset();
    } else if (what == "save" && stage == "done") {
      c.saves[a] = b;
    }
  }
}

TEST(CrashSafety, WriterKilledAtRandomMomentsLosesNoConfirmedWrite) {
  DataFixture f;
  { DataService warm(f.setup(), "userinfo.db"); DataService warmSys(f.setup(), "sysinfo.db"); warmSys.CreateSysDB(); }
  std::mt19937 random(20240601);
  Confirmed confirmed;
  // At least 200 kills, and on until more than 200 saves were confirmed: how many a run
  // confirms depends on how fast this machine writes (a sanitized build confirms fewer).
  for (int run = 0; run < 200 || confirmed.saves.size() <= 200u; ++run) {
    ASSERT_LT(run, 2000) << "the writer confirmed only " << confirmed.saves.size() << " saves in 2000 runs";
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Writer(f, fds[1], unsigned(run));
    }
    ::close(fds[1]);
    ::usleep(useconds_t(1000 + random() % 40000));
    ::kill(child, SIGKILL);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << text;
    int firstSaveOfRun = confirmed.saves.empty() ? 0 : confirmed.saves.rbegin()->first + 1;
    Read(text, confirmed);

    // Opened as the player opens them, tables created where a run was killed before.
    DataService user(f.setup(), "userinfo.db");
    DataService sys(f.setup(), "sysinfo.db");
    user.CreateSaveDB();
    user.CreateAchievedDB();
    sys.CreateSysDB();
    for (DataService* ds : {&user, &sys}) {
      auto q = ds->connection().Query("pragma integrity_check");
      ASSERT_TRUE(q.Step());
      ASSERT_EQ(q.Text(0), "ok");
    }
    // Every confirmed save now and then; those of this run always.
    for (const auto& [id, cut] : confirmed.saves) {
      if (run % 25 != 24 && id < firstSaveOfRun) continue;
      auto save = user.LoadSaveInfo(id);
      ASSERT_TRUE(save) << "confirmed save " << id << " is lost";
      ASSERT_EQ(save->SaveCutNo, cut);
    }
    int volume = sys.GetSysInfo("SliderBGMVol");
    ASSERT_TRUE(volume == confirmed.lastVolume || volume == confirmed.pendingVolume)
        << volume << " is neither the confirmed " << confirmed.lastVolume << " nor the pending write";
    ASSERT_EQ(sys.GetSysInfo("SliderTextVelo"), 60);  // never half a reset
    auto position = user.GetCurrAchievedInfo();
    ASSERT_TRUE(position);
    ASSERT_TRUE(position->AchievedCutNo == confirmed.lastPosition || position->AchievedCutNo == confirmed.pendingPosition);
    // What is on disk now is the truth the next run builds on.
    confirmed.lastVolume = volume;
    confirmed.pendingVolume.reset();
    confirmed.lastPosition = position->AchievedCutNo;
    confirmed.pendingPosition.reset();
  }
}

}  // namespace
}  // namespace koma::game
