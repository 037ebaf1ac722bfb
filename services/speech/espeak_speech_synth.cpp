// The synthesiser on espeak-ng's library. The library keeps one state per process, so every
// call into it holds one lock; it is set up by the first synthesiser made and stays set up
// until the process ends: its shut-down can wait for ever on a thread of its own that it
// starts even when it speaks synchronously. Samples come back through its callback into the
// utterance being made.
#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <string_view>

#include "services/speech/speech_synth.h"

namespace koma::services::speech {
namespace {

std::mutex libraryLock;
bool librarySetUp = false;                   // under libraryLock
int librarySampleRate = 0;                   // under libraryLock; 0 when set-up failed
std::vector<int16_t>* collecting = nullptr;  // under libraryLock, during espeak_Synth

int CollectSamples(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0 && collecting) collecting->insert(collecting->end(), wav, wav + count);
  return 0;  // go on
}

// espeak-ng's voice for each of the game's languages: Mandarin reads both Chinese scripts (it
// knows the traditional characters too); its Japanese voice reads kana and names each kanji.
const char* VoiceFor(std::string_view language) {
  if (language == "zhs" || language == "zht") return "cmn";
  if (language == "jp") return "ja";
  return "en";
}

class EspeakSpeechSynth : public SpeechSynth {
 public:
  // Null with the reason when the library cannot be set up.
  static std::unique_ptr<EspeakSpeechSynth> Make(std::string& whyNot) {
    std::lock_guard lock(libraryLock);
    if (!librarySetUp) {
      librarySetUp = true;
      librarySampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
      espeak_SetSynthCallback(&CollectSamples);
    }
    if (librarySampleRate <= 0) {
      whyNot = "espeak-ng cannot load its voice data (is the espeak-ng-data package installed?)";
      return nullptr;
    }
    return std::unique_ptr<EspeakSpeechSynth>(new EspeakSpeechSynth);
  }

  bool Synthesize(const std::string& text, const std::string& language, SpeechSamples& out,
                  std::string& error) override {
    std::lock_guard lock(libraryLock);
    const char* voice = VoiceFor(language);
    if (espeak_SetVoiceByName(voice) != EE_OK) {
      error = std::string("espeak-ng has no voice \"") + voice + "\"";
      return false;
    }
    collecting = &out.samples;
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    collecting = nullptr;
    out.sampleRate = librarySampleRate;
    if (result != EE_OK) error = "espeak-ng could not speak the text";
    return result == EE_OK;
  }

 private:
  EspeakSpeechSynth() = default;
};

}  // namespace

std::unique_ptr<SpeechSynth> MakeSpeechSynth(std::string& whyNot) { return EspeakSpeechSynth::Make(whyNot); }

}  // namespace koma::services::speech
