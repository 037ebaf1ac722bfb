// SelfVoicing: what the story says aloud when the player has self-voicing on: each line put on
// the text board, with its speaker's name first, in the language of the UI. A voiced line is
// spoken once its character's voice has ended, so the voice file is heard whole; a line the
// player leaves before it was spoken is not spoken, and the next line cuts off the speech of
// the one before. Turned on, it reads the line on the board. Colour markup is not read. Auto
// mode waits for it as for a voice. A part of the director; it speaks through the engine's
// SpeechService, and says nothing without one. Main thread only.
#pragma once

#include <string>

namespace koma::services::speech {
class SpeechService;
}

namespace koma::game {

class SelfVoicing {
 public:
  void Link(services::speech::SpeechService* speech) { speech_ = speech; }
  // The board shows `line` of `speaker` ("" for none); an empty line ends what was said.
  void LineShown(const std::string& speaker, const std::string& line);
  // Once per frame: the line shown is spoken once no character's voice plays.
  void Step(bool voicePlaying);
  // With voicing on, the line shown is still to be spoken or being spoken: auto mode waits.
  bool busy() const;

 private:
  services::speech::SpeechService* speech_ = nullptr;
  std::string due_;  // the words of the line shown, until spoken
};

}  // namespace koma::game
