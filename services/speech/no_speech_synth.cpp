// The build without espeak-ng: there is no synthesiser, and self-voicing says why.
#include "services/speech/speech_synth.h"

namespace koma::services::speech {

std::unique_ptr<SpeechSynth> MakeSpeechSynth(std::string& whyNot) {
  whyNot = "this build of Koma has no speech synthesiser (espeak-ng's library was not found when it was built)";
  return nullptr;
}

}  // namespace koma::services::speech
