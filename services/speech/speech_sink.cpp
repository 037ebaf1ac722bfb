// The speech log of headless runs: JSON lines, one per utterance.
#include "services/speech/speech_sink.h"

#include <nlohmann/json.hpp>

namespace koma::services::speech {

void SpeechLogFile::Spoken(const Utterance& utterance) {
  if (!out_.is_open() && !failed_) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::trunc);
    failed_ = !out_.is_open();
  }
  if (failed_) return;
  const nlohmann::json line = {{"text", utterance.text}, {"language", utterance.language}, {"time", utterance.time}};
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  out_.flush();
}

}  // namespace koma::services::speech
