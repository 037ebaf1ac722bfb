// Where the speech service tells what it says: each utterance (its text, language and the game
// time it was asked for) as it is handed to the synthesiser. Headless runs keep them in a file
// for tests and makers' checks to read; a window needs none. Main thread only.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace koma::services::speech {

struct Utterance {
  std::string text;
  std::string language;  // the game's language code ("zhs", "zht", "en", "jp")
  double time = 0;       // game seconds since the start
};

class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  virtual void Spoken(const Utterance& utterance) = 0;
};

// One JSON line per utterance, {"text": …, "language": …, "time": …}, flushed at once, so a run
// that ends abruptly keeps every line it spoke. The file is made anew at the first utterance
// (a run that says nothing leaves none); one that cannot be made is not tried again.
class SpeechLogFile : public SpeechSink {
 public:
  explicit SpeechLogFile(std::filesystem::path file) : file_(std::move(file)) {}
  void Spoken(const Utterance& utterance) override;

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace koma::services::speech
