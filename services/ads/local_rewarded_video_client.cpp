// The local rewarded-video client and its overlay: a root object with a camera of its own
// (the highest depth, its own layer, cleared to black) and a child that shows the house
// video with its sound, scaled to the screen's height.
#include "services/ads/local_rewarded_video_client.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"

namespace koma::services::ads {

namespace {
constexpr const char* kLayer = "HouseAd";
constexpr float kCameraDepth = 1000;      // above the stage and the UI
constexpr float kDesignHalfHeight = 540;  // the camera shows the 1080-unit design height
}  // namespace

// Hidden while idle (an inactive object: nothing drawn, no per-frame work); shown while the
// video plays. Its load timer runs while it is hidden.
class HouseAdOverlay : public engine::Component {
  KOMA_COMPONENT(HouseAdOverlay)

 public:
  explicit HouseAdOverlay(LocalRewardedVideoClient* client) : client_(client) {}

  void Build() {
    engine::GameObject& root = gameObject();
    root.SetLayer(kLayer);
    auto* camera = root.AddComponent<engine::Camera>();
    camera->orthographicSize = kDesignHalfHeight;
    camera->layers = {kLayer};
    camera->depth = kCameraDepth;
    engine::GameObject* screen = scene().CreateObject("HouseAdVideo", &root);
    screen->SetLayer(kLayer);
    picture_ = screen->AddComponent<engine::PictureLayer>();
    player_ = screen->AddComponent<engine::VideoPlayer>();
    player_->SetAudioSource(screen->AddComponent<engine::AudioSource>());
    player_->onEnd = [this](engine::VideoPlayer& p) { Close(p.error().empty(), p.error()); };
    root.SetActive(false);
  }

  void Detach() { client_ = nullptr; }

  void StartLoading(double seconds) {
    CancelInvokes();
    Invoke(
        [this] {
          if (client_) client_->LoadDone();
        },
        seconds);
  }

  void Show(const std::string& video) {
    started_ = false;
    gameObject().SetActive(true);
    player_->SetClip(video);
    player_->Play();
  }

  void Update() override {
    const engine::Input& input = engine().input;
    if (input.GetKeyDown(engine::Key::kEscape)) {
      Close(false, "");
      return;
    }
    if (input.GetMouseButtonDown(engine::MouseButton::kLeft) && client_) client_->VideoClicked();
    if (!started_ && player_->isPlaying()) {
      started_ = true;
      FitToScreen();
      if (client_) client_->VideoStarted();
    }
  }

  void OnDestroy() override {
    if (client_) client_->OverlayGone();
  }

 private:
  void FitToScreen() {
    const auto& texture = player_->texture();
    if (!texture || texture->height() <= 0) return;
    const float scale = 2 * kDesignHalfHeight / static_cast<float>(texture->height());
    picture_->gameObject().localScale = {scale, scale, 1};
  }

  void Close(bool rewarded, const std::string& error) {
    const std::string why = error;  // the player forgets it when it stops
    gameObject().SetActive(false);  // stops the video and its sound
    player_->ReleaseTexture();
    if (client_) client_->VideoClosed(rewarded, why);
  }

  LocalRewardedVideoClient* client_;
  engine::PictureLayer* picture_ = nullptr;
  engine::VideoPlayer* player_ = nullptr;
  bool started_ = false;
};

LocalRewardedVideoClient::LocalRewardedVideoClient(engine::Engine& engine, LocalRewardedVideoOptions options)
    : engine_(engine), options_(std::move(options)) {}

LocalRewardedVideoClient::~LocalRewardedVideoClient() {
  if (!overlay_) return;
  overlay_->Detach();
  overlay_->gameObject().Destroy();
}

void LocalRewardedVideoClient::Initialize(const std::string&) {
  if (overlay_ || !engine_.scene()) return;
  engine::GameObject* root = engine_.scene()->CreateObject("HouseAdOverlay");
  overlay_ = root->AddComponent<HouseAdOverlay>(this);
  overlay_->Build();
}

void LocalRewardedVideoClient::Load(const std::string& adUnitId) {
  loaded_ = false;
  if (!overlay_) return Fail("the house video client was not initialised in this scene");
  if (adUnitId.empty()) return Fail("no ad unit identifier");
  if (!broken_.empty()) return Fail(broken_);
  if (!engine_.assets().Resolve(options_.video, engine::AssetKind::kVideo))
    return Fail("no house video \"" + options_.video + "\" in the game folder");
  overlay_->StartLoading(options_.loadSeconds);
}

void LocalRewardedVideoClient::LoadDone() {
  loaded_ = true;
  Emit(RewardedVideoEvent::Of(RewardedVideoEventType::kLoaded));
}

void LocalRewardedVideoClient::Show() {
  if (!loaded_ || showing_ || !overlay_) return;
  loaded_ = false;  // a video is shown once
  showing_ = true;
  Emit(RewardedVideoEvent::Of(RewardedVideoEventType::kOpened));
  overlay_->Show(options_.video);
}

void LocalRewardedVideoClient::VideoClicked() {
  Emit(RewardedVideoEvent::Of(RewardedVideoEventType::kLeftApplication));
  if (!options_.clickUrl.empty()) engine_.app.OpenURL(options_.clickUrl);
}

void LocalRewardedVideoClient::VideoClosed(bool rewarded, const std::string& error) {
  showing_ = false;
  if (!error.empty()) broken_ = "the house video cannot be played: " + error;
  if (rewarded) Emit(RewardedVideoEvent::Rewarded(options_.rewardType, options_.rewardAmount));
  Emit(RewardedVideoEvent::Of(RewardedVideoEventType::kClosed));
}

}  // namespace koma::services::ads
