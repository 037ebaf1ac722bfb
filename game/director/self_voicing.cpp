// SelfVoicing: the board's line as words to say, held until no voice plays and voicing is on.
#include "game/director/self_voicing.h"

#include "services/speech/speech_service.h"
#include "toolkit/text/color_markup.h"

namespace koma::game {
namespace {

// The name, a pause, then the line: a line break is where espeak-ng pauses in every language.
std::string WordsOf(const std::string& speaker, const std::string& line) {
  const std::string said = toolkit::ParseColorMarkup(line).plain;
  if (speaker.empty() || said.empty()) return said;
  return toolkit::ParseColorMarkup(speaker).plain + ".\n" + said;
}

}  // namespace

void SelfVoicing::LineShown(const std::string& speaker, const std::string& line) {
  if (!speech_) return;
  due_ = WordsOf(speaker, line);
  if (due_.empty()) speech_->Stop();
}

// While voicing is off the line stays due: turned on, it reads the line on the board.
void SelfVoicing::Step(bool voicePlaying) {
  if (!speech_ || due_.empty() || voicePlaying || !speech_->voicing()) return;
  speech_->Speak(due_);
  due_.clear();
}

bool SelfVoicing::busy() const { return speech_ && speech_->voicing() && (!due_.empty() || speech_->speaking()); }

}  // namespace koma::game
