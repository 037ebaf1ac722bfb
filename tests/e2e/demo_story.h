// Shared by the end-to-end tests of the built demo game's story: what the story sources say
// about each cut (read with plain string matching, independently of the story compiler), a
// copy of the built game in a temporary folder with its own data directory that scripted runs
// of `koma play` share, and readers of what those runs write.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "tests/e2e/koma_process.h"

namespace koma::e2e {

inline std::filesystem::path DemoGame() { return std::filesystem::path(KOMA_BINARY_DIR) / "games" / "demo"; }

// One cut of the story sources. Texts are the first language cell; continuation lines join
// with a line break.
struct StoryCut {
  std::string label, name, text, voice;
  int sceneNo = 0;  // a scene marker's number, 0 when the cut is none
  std::string sceneName;
  std::string sceneImage;  // the picture a scene marker names
  bool pass = false, end = false;
  std::string movie;                 // the clip of an enabled full-screen movie
  std::optional<std::string> music;  // the clip of an enabled music record, "" for a disabled one
  std::string jumpLabel;             // the label of a `goto:`
};

struct StoryOutline {
  std::vector<StoryCut> cuts;
  int jumpCut = -1, jumpTarget = -1;  // the first jump and the cut its label names

  int count() const { return static_cast<int>(cuts.size()); }
  const StoryCut& at(int cut) const { return cuts.at(static_cast<size_t>(cut)); }
  // The first cut at or after `from` for which `is` holds; -1 when none does.
  template <class Predicate>
  int Find(int from, Predicate is) const {
    for (int c = std::max(from, 0); c < count(); ++c)
      if (is(at(c))) return c;
    return -1;
  }
  int NextSceneCut(int after) const {
    return Find(after + 1, [](const StoryCut& c) { return c.sceneNo > 0; });
  }
  // The scene marker the cut lies under; -1 before the first one.
  int SceneCutOf(int cut) const {
    for (int c = cut; c >= 0; --c)
      if (at(c).sceneNo > 0) return c;
    return -1;
  }
  // The clip of the last music record at or before the cut ("" when it stopped the music).
  std::string MusicAt(int cut) const {
    for (int c = cut; c >= 0; --c)
      if (at(c).music) return *at(c).music;
    return "";
  }
};

namespace story_reading {

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

inline std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The first `|` cell of a text value; a quoted value loses its quotes.
inline std::string FirstCell(const std::string& value) {
  std::string cell = Trim(value.substr(0, value.find('|')));
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
  return cell;
}

// The value of `key=` among the words of an element line; empty when absent.
inline std::string FieldValue(const std::vector<std::string>& words, const std::string& key) {
  for (const auto& w : words)
    if (w.rfind(key + "=", 0) == 0) return w.substr(key.size() + 1);
  return "";
}

inline bool IsLabel(const std::string& w) {
  if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
  return std::all_of(w.begin(), w.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

inline void ReadLine(const std::string& line, StoryOutline& story, std::string*& continued) {
  auto starts = [&](const char* prefix) { return line.rfind(prefix, 0) == 0; };
  if (starts("*")) {
    StoryCut cut;
    for (const auto& w : Words(line.substr(1))) {
      if (w.rfind("l2dvoice=", 0) == 0) cut.voice = w.substr(9);
      else if (IsLabel(w)) cut.label = w;
    }
    story.cuts.push_back(cut);
    continued = nullptr;
    return;
  }
  if (story.cuts.empty()) return;
  StoryCut& cut = story.cuts.back();
  const auto words = Words(line);
  if (!line.empty() && std::isspace(static_cast<unsigned char>(line[0])) && Trim(line).rfind("|", 0) == 0) {
    if (continued) *continued += "\n" + FirstCell(Trim(line).substr(1));
  } else if (starts("name:")) {
    cut.name = FirstCell(line.substr(5));
  } else if (starts("text:") || starts("all:")) {
    cut.text = FirstCell(line.substr(line.find(':') + 1));
    continued = &cut.text;
  } else if (starts("scene ") && words.size() >= 4) {
    cut.sceneNo = std::stoi(words[1]);
    cut.sceneName = words[2];
    cut.sceneImage = words[3];
  } else if (starts("pass ")) {
    cut.pass = true;
  } else if (Trim(line) == "end") {
    cut.end = true;
  } else if (starts("goto:") && words.size() >= 2) {
    cut.jumpLabel = words[1];
  } else if (starts("fullmov ") && FieldValue(words, "isEnable") == "true") {
    cut.movie = FieldValue(words, "mov");
  } else if (starts("bgm ")) {
    cut.music = FieldValue(words, "isEnable") == "true" ? FieldValue(words, "clip") : "";
  }
}

}  // namespace story_reading

// The demo's story sources, every *.story file in path order, cuts numbered from 0.
inline StoryOutline ReadStoryOutline() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(KOMA_SOURCE_DIR) / "content" / "demo" / "story"))
    if (entry.path().extension() == ".story") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  StoryOutline story;
  for (const auto& file : files) {
    std::istringstream lines(ReadText(file));
    std::string* continued = nullptr;
    for (std::string line; std::getline(lines, line);) story_reading::ReadLine(line, story, continued);
  }
  std::map<std::string, int> labels;
  for (int c = 0; c < story.count(); ++c)
    if (!story.at(c).label.empty()) labels[story.at(c).label] = c;
  story.jumpCut = story.Find(0, [](const StoryCut& c) { return !c.jumpLabel.empty(); });
  if (story.jumpCut >= 0 && labels.contains(story.at(story.jumpCut).jumpLabel))
    story.jumpTarget = labels[story.at(story.jumpCut).jumpLabel];
  return story;
}

// Seconds a sound or movie of the built game lasts (the media module's reading of the file's
// name without extension under `folder`); 0 when there is no such file or it cannot be read.
inline double MediaSeconds(const std::filesystem::path& folder, const std::string& stem, bool movie) {
  const engine::media::MediaCodecs* codecs = engine::media::SharedMediaCodecs();
  if (!codecs || !std::filesystem::is_directory(folder)) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().stem() != stem) continue;
    if (movie) {
      auto stream = codecs->OpenVideo(entry.path(), nullptr);
      return stream ? stream->info().duration : 0;
    }
    auto bytes = engine::ReadFileBytes(entry.path());
    auto seconds = bytes ? codecs->ClipLength(*bytes, nullptr) : std::nullopt;
    return seconds.value_or(0);
  }
  return 0;
}

// The clicks of a new game on the demo's title, as a player makes them: the title's start
// button, then the continue tab's new game once the load menu has opened.
inline Playthrough NewGameFromTitle(double timeout = 30) {
  return Playthrough()
      .UntilScene("opentheme", timeout)
      .Click("Menu/BtnStart")
      .Wait(0.5)
      .Click("LoadMainPanel/Con/BtnRestart");
}

// A copy of the built demo game in a temporary folder, with a data directory that every run of
// the fixture shares (so progress of one run is there in the next).
class DemoFixture {
 public:
  DemoFixture() { std::filesystem::copy(DemoGame(), game(), std::filesystem::copy_options::recursive); }
  std::filesystem::path game() const { return dir_.path() / "game"; }
  std::filesystem::path data() const { return dir_.path() / "data"; }
  std::filesystem::path out() const { return dir_.path() / "out"; }
  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    return dir_.Write(relative, text);
  }

  // Changes the copy's game.ini line "KEY = ..." of the [game] section; false when it has none.
  bool SetGameSetting(const std::string& key, const std::string& value) const {
    std::istringstream in(ReadText(game() / "game.ini"));
    std::string text;
    bool found = false;
    for (std::string line; std::getline(in, line);) {
      const auto words = story_reading::Words(line);
      if (words.size() >= 2 && words[0] == key && words[1] == "=") {
        line = key + " = " + value;
        found = true;
      }
      text += line + "\n";
    }
    Write("game/game.ini", text);
    return found;
  }

  // `koma play` on the copy with the given options.
  std::vector<std::string> Play(std::vector<std::string> more) const {
    std::vector<std::string> args = {"play",          "--game",           game().string(), "--data-dir",
                                     data().string(), "--screenshot-dir", out().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // A headless run of `playthrough` with the options `more` and the variables `environment`
  // (NAME=VALUE) added to this process's.
  PlaythroughResult Run(const Playthrough& playthrough, std::vector<std::string> more,
                        const std::vector<std::string>& environment = {}) {
    more.insert(more.begin(), "--headless");
    const auto script = dir_.path() / ("script-" + std::to_string(++runs_) + ".jsonl");
    koma::testing::ChildWait wait;
    wait.limitSeconds = 120;
    return koma::testing::RunPlaythrough(playthrough, script, Play(more), out(), wait, environment);
  }

 private:
  engine::testing::TempDir dir_;
  int runs_ = 0;
};

// A field of the component `type` of the object `object` in a report; null when absent.
inline const nlohmann::json& Field(const nlohmann::json& report, const std::string& object, const std::string& type,
                                   const std::string& field) {
  static const nlohmann::json missing;
  const auto* o = FindObject(report["objects"], object);
  const auto* c = o ? FindComponent(*o, type) : nullptr;
  return c && c->contains(field) ? (*c)[field] : missing;
}

// An entry of the story UI's tree ("@mainCtrl", "/TopBlock/ADsPanelMain.shown", ...).
inline const nlohmann::json& UiEntry(const nlohmann::json& report, const std::string& entry) {
  return Field(report, "UIRoot", "UIRoot", "DirectorMain" + entry);
}

inline const nlohmann::json& Director(const nlohmann::json& report, const std::string& field) {
  return Field(report, "DirectorSystem", "DirectorCtrl", field);
}

}  // namespace koma::e2e
