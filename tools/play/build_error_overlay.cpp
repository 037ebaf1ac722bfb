// The failed rebuild's panel: a dark band at the top of the design frame with the messages.
#include "tools/play/build_error_overlay.h"

#include <memory>

#include "engine/core/engine.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::tools {
namespace {

using toolkit::UIObject;

// Above every panel a game adds.
constexpr int kPanelOrder = 1 << 30;
constexpr float kMargin = 40, kBandHeight = 320;
constexpr int kHeadingSize = 34, kMessageSize = 26;
constexpr const char* kHeading = "The rebuild failed; the game goes on with the last good build.";

// The text is set to shrink, so a long message gets smaller letters instead of running out of
// `extent`. Like the band, it takes no touches, which leaves the game below playable.
std::shared_ptr<toolkit::UIText> MakeText(toolkit::UIToolkit& tk, std::string name, std::string text, int size,
                                          engine::Vec2 at, engine::Vec2 extent) {
  auto shown = std::make_shared<toolkit::UIText>();
  shown->SetToolkit(&tk);
  shown->name = std::move(name);
  shown->SetTouchable(false);
  shown->SetPosition(at);
  shown->SetSize(extent);
  shown->SetFontSize(size);
  shown->SetColor({1, 1, 1, 1});
  shown->SetAutoSize(toolkit::TextAutoSize::kShrink);
  shown->SetText(std::move(text));
  return shown;
}

std::shared_ptr<UIObject> MakePanel(toolkit::UIToolkit& tk, const std::string& message) {
  const float width = toolkit::UIRoot::kDesignWidth;
  auto band = std::make_shared<toolkit::UIShape>();
  band->SetToolkit(&tk);
  band->name = BuildErrorOverlay::kPanelName;
  band->SetTouchable(false);
  band->SetSize({width, kBandHeight});
  band->fillColor = {0.35f, 0.02f, 0.02f, 0.92f};
  const float inner = width - 2 * kMargin;
  band->AddChild(MakeText(tk, "Heading", kHeading, kHeadingSize, {kMargin, kMargin / 2}, {inner, 50}));
  // The message box starts at 20 + 64 = 84, below the heading's 20 to 70, and is 320 - 40 - 64 =
  // 216 high. It ends at 300, which leaves the same 20 below it as above the heading.
  band->AddChild(
      MakeText(tk, "Message", message, kMessageSize, {kMargin, kMargin / 2 + 64}, {inner, kBandHeight - kMargin - 64}));
  return band;
}

}  // namespace

// Compares the panel that is there with the message and changes only what differs, so calling it
// each frame is cheap. Without an active UI root it does nothing, and a later call catches up.
void BuildErrorOverlay::Keep(engine::Engine& engine) const {
  auto* tk = engine.service<toolkit::UIToolkit>();
  toolkit::UIRoot* root = tk ? tk->activeRoot() : nullptr;
  if (!root) return;
  UIObject* shown = root->root().GetChild(kPanelName);
  if (message_.empty()) {
    if (shown) shown->RemoveFromParent();
    return;
  }
  if (shown) {
    UIObject* text = shown->GetChild("Message");
    // The same text is already up, so the panel is not built anew every frame.
    if (text && text->text() == message_) return;
    // The old panel goes first; otherwise two of the same name would stand in the root and
    // GetChild could find the outdated one.
    shown->RemoveFromParent();
  }
  root->AddPanel(MakePanel(*tk, message_), kPanelOrder);
}

}  // namespace koma::tools
