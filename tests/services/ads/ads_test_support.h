// Shared by the rewarded-video tests: a story scene built in code with the identifier holders
// and the ad component, a client whose events the test raises (from any thread), and a
// component that feeds input to the frame it runs in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/shell/ads/gg_ad_ctrl.h"
#include "services/ads/rewarded_video_client.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::game::testing {

using services::ads::RewardedVideoEvent;
using services::ads::RewardedVideoEventType;

// Records what it is asked to do; events come only when the test raises them.
class ScriptedClient : public services::ads::RewardedVideoClient {
 public:
  std::vector<std::string> calls;  // "Initialize <id>", "Load <unit>", "Show"
  bool loaded = false;

  void Initialize(const std::string& applicationId) override { calls.push_back("Initialize " + applicationId); }
  void Load(const std::string& adUnitId) override { calls.push_back("Load " + adUnitId); }
  bool IsLoaded() const override { return loaded; }
  void Show() override { calls.push_back("Show"); }
  void Raise(RewardedVideoEvent event) { Emit(std::move(event)); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// Feeds input once, in its own per-frame step; made first, it runs before every other.
class InputFeeder : public engine::Component {
  KOMA_COMPONENT(InputFeeder)
 public:
  std::function<void(engine::Input&)> next;
  void Update() override {
    if (next) std::exchange(next, nullptr)(engine().input);
  }
};

struct AdSceneOptions {
  bool identifiers = true;                                     // the objects tagged "ExtraA_A" and "ExtraObj_A"
  std::shared_ptr<services::ads::RewardedVideoClient> client;  // none: the one the settings name
};

class AdWorld {
 public:
  static constexpr double kDt = 1.0 / 30;

  explicit AdWorld(engine::Platform* platform = nullptr)
      : engine(platform, engine::Paths{dir.path() / "game", dir.path() / "data"}) {
    engine.log.SetStderr(false);
    engine.log.AddListener([this](std::string_view line) { log.emplace_back(line); });
  }

  GGAdCtrl& Build(const AdSceneOptions& options = {}) {
    auto scene = std::make_unique<engine::Scene>(engine, "gamestart");
    feeder = scene->CreateObject("Input")->AddComponent<InputFeeder>();
    if (options.identifiers) {
      scene->CreateObject("app-0001")->SetTag("ExtraA_A");
      scene->CreateObject("unit-0042")->SetTag("ExtraObj_A");
    }
    engine::GameObject* extra = scene->CreateObject("ExtraSystem");
    extra->SetTag("ExtraSystem");
    ads = extra->AddComponent<GGAdCtrl>();
    ads->rewardBasedVideo = options.client;
    engine.SetScene(std::move(scene));
    engine.Frame(kDt);
    return *ads;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Frames until `done` holds, at most `limit`; whether it held.
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine.Frame(kDt);
    }
    return done();
  }
  void Press(engine::Key key) {
    feeder->next = [key](engine::Input& in) { in.KeyDown(key); };
    engine.Frame(kDt);
    feeder->next = [key](engine::Input& in) { in.KeyUp(key); };
    engine.Frame(kDt);
  }
  void Click() {
    feeder->next = [](engine::Input& in) { in.MouseDown(engine::MouseButton::kLeft); };
    engine.Frame(kDt);
    feeder->next = [](engine::Input& in) { in.MouseUp(engine::MouseButton::kLeft); };
    engine.Frame(kDt);
  }

  // The handler lines logged, in order.
  std::vector<std::string> AdLines() const {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.rfind("HandleRewardBasedVideo", 0) == 0) out.push_back(line);
    return out;
  }

  engine::testing::TempDir dir;
  engine::Engine engine;
  std::vector<std::string> log;
  InputFeeder* feeder = nullptr;
  GGAdCtrl* ads = nullptr;
};

// The three flags the director polls, for comparing whole states.
struct Flags {
  bool prepared, showed, rewarded;
  friend bool operator==(const Flags&, const Flags&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Flags& f) {
    return o << "{prepared " << f.prepared << ", showed " << f.showed << ", rewarded " << f.rewarded << "}";
  }
};
inline Flags FlagsOf(const GGAdCtrl& ads) { return {ads.isAdsPrepared, ads.isAdsShowed, ads.isRewardGet}; }

}  // namespace koma::game::testing
