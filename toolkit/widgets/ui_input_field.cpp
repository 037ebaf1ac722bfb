// UIInputField: editing, caret and prompt.
#include "toolkit/widgets/ui_input_field.h"

#include <cmath>

#include "engine/core/input.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/text/font_registry.h"

namespace koma::toolkit {
namespace {

// Edits a UTF-8 string at a byte-offset caret and draws that caret over the inherited text.
// HandleInput inserts the typed text first, then applies the editing keys to the result, and calls
// onChanged at most once per call. The edits go through UIText::SetText and place the caret
// themselves, while this class's SetText moves it to the end. The helpers skip continuation bytes
// so that caret steps and deletions cover whole characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountChars(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Steps back over continuation bytes to a lead byte: in "aé" (three bytes) from 3 it passes 2 and
// stops at 1.
size_t PreviousChar(const std::string& s, size_t at) {
  if (at == 0) return 0;
  do --at;
  while (at > 0 && IsContinuation(s[at]));
  return at;
}

size_t NextChar(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  do ++at;
  while (at < s.size() && IsContinuation(s[at]));
  return at;
}

constexpr float kBlinkPeriod = 1.0f;  // seconds of one on-off cycle of the caret

}  // namespace

void UIInputField::SetText(std::string text) {
  UIText::SetText(std::move(text));
  caret_ = UIText::text().size();
}

void UIInputField::SetFocused(bool on) {
  if (on == focused_) return;
  focused_ = on;
  blink_ = 0;
  MarkLayoutDirty();  // the prompt gives way to the caret
}

std::string UIInputField::DisplayedText() const {
  const std::string current = UIText::text();
  return current.empty() ? prompt : current;
}

bool UIInputField::Insert(std::string_view typed) {
  std::string accepted;
  // Characters still allowed: a limit of 10 with 8 present leaves 2. The min keeps the unsigned
  // subtraction from wrapping when code has set a text longer than the limit.
  size_t room =
      maxLength > 0 ? static_cast<size_t>(maxLength) - std::min<size_t>(maxLength, CountChars(text())) : ~size_t{0};
  for (size_t i = 0; i < typed.size() && room > 0;) {
    size_t n = 1;
    while (i + n < typed.size() && IsContinuation(typed[i + n])) ++n;
    const auto first = static_cast<unsigned char>(typed[i]);
    // Dropped control characters, such as tabs, use up no room.
    const bool control = first < 0x20 && !(first == '\n' && !singleLine);
    if (!control) {
      accepted.append(typed.substr(i, n));
      --room;
    }
    i += n;
  }
  if (accepted.empty()) return false;
  std::string t = text();
  t.insert(caret_, accepted);
  const size_t caret = caret_ + accepted.size();
  // The base setter is called because this class's SetText would send the caret to the end.
  UIText::SetText(std::move(t));
  caret_ = caret;
  return true;
}

bool UIInputField::HandleInput(const engine::Input& input, float deltaTime) {
  using engine::Key;
  blink_ = std::fmod(blink_ + deltaTime, kBlinkPeriod);
  bool changed = Insert(input.typedText());
  // Read after Insert, and kept in step with both erasures below, so the caret keys work on the
  // final text.
  std::string t = text();
  if (input.GetKeyDown(Key::kBackspace) && caret_ > 0) {
    const size_t from = PreviousChar(t, caret_);
    t.erase(from, caret_ - from);
    UIText::SetText(t);
    caret_ = from;
    changed = true;
  }
  if (input.GetKeyDown(Key::kDelete) && caret_ < t.size()) {
    t.erase(caret_, NextChar(t, caret_) - caret_);
    UIText::SetText(t);
    changed = true;
  }
  if (input.GetKeyDown(Key::kLeft)) caret_ = PreviousChar(t, caret_);
  if (input.GetKeyDown(Key::kRight)) caret_ = NextChar(t, caret_);
  if (input.GetKeyDown(Key::kHome)) caret_ = 0;
  if (input.GetKeyDown(Key::kEnd)) caret_ = t.size();
  if (changed) {
    UIEvent event;
    event.sender = event.target = this;
    onChanged.Call(event);
  }
  return changed;
}

void UIInputField::Draw(UIDrawContext& context, const Affine2D& toRoot) {
  const bool showingPrompt = text().empty();
  const float alpha = context.alpha;
  if (showingPrompt) context.alpha *= 0.5f;
  if (!(showingPrompt && focused_)) UIText::Draw(context, toRoot);
  context.alpha = alpha;
  // The caret shows for the first half of each cycle; SetFocused restarts the cycle, so it appears
  // at once.
  if (!focused_ || blink_ > kBlinkPeriod / 2 || !toolkit()) return;
  // The caret, on the last line (single-line fields have one).
  FontFace* face = toolkit()->fonts().Face(font(), fontSize());
  const int lineHeight = face ? face->lineHeight() : fontSize();
  const Vec2 origin = showingPrompt ? Vec2{0, 0} : BlockOrigin();
  const float x = origin.x + (face && !showingPrompt ? face->Measure(std::string_view(text()).substr(0, caret_)) : 0);
  const int lines = std::max<int>(1, static_cast<int>(layout().lines.size()));
  const float y = showingPrompt ? 0 : origin.y + float((lines - 1) * (layout().lineHeight + layout().lineGap));
  context.DrawQuad(nullptr, toRoot, {x, y, 2, float(lineHeight)}, {0, 0, 1, 1}, context.Tint(color()));
}

}  // namespace koma::toolkit
