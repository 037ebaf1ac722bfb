// SpeechSynth: text made into speech samples, one utterance at a time, in a voice chosen by the
// game's language code ("zhs", "zht", "en", "jp"). The speech service calls it on its own
// thread only; an implementation may block for as long as synthesis takes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace koma::services::speech {

struct SpeechSamples {
  int sampleRate = 0;            // samples per second
  std::vector<int16_t> samples;  // mono
};

class SpeechSynth {
 public:
  virtual ~SpeechSynth() = default;
  // Appends the speech of `text` to `out`; false with the reason in `error` when it cannot.
  virtual bool Synthesize(const std::string& text, const std::string& language, SpeechSamples& out,
                          std::string& error) = 0;
};

// The synthesiser this build has: espeak-ng's library when the build found it. Null, with the
// reason in `whyNot`, when the build has none or its voices cannot be loaded.
std::unique_ptr<SpeechSynth> MakeSpeechSynth(std::string& whyNot);

}  // namespace koma::services::speech
