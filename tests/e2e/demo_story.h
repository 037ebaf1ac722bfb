// Shared by the end-to-end tests of the built demo game's story: what the story sources say
// about each cut (read with plain string matching, independently of the story compiler), a
// copy of the built game in a temporary folder with its own data directory that scripted runs
// of `koma play` share, and readers of what those runs write.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "game/data/data_service.h"
#include "game/data/player/pref_keys.h"
#include "tests/e2e/koma_process.h"
#include "tests/support/privacy_consent.h"
#include "tools/play/play_config.h"

namespace koma::e2e {

inline std::filesystem::path DemoGame() { return std::filesystem::path(KOMA_BINARY_DIR) / "games" / "demo"; }

// The story's languages in the order of their language index: the texts of index 0 are in the
// story's `name` and `dialog` columns, and so on.
inline constexpr std::array<const char*, 4> kStoryLanguages = {"zhs", "zht", "en", "jp"};
// A headless run in the tests' environment, which names no system language, shows English.
inline constexpr int kEnglish = 2;

// One cut of the story sources: the speaker's name and the line in each language (by language
// index), continuation lines joined with a line break.
struct StoryCut {
  std::string label, voice;
  std::array<std::string, 4> names, texts;
  int sceneNo = 0;  // a scene marker's number, 0 when the cut is none
  std::string sceneName, scenePicture;
  std::string background;  // the picture of a background record
  bool pass = false, end = false;
  std::string movie;                 // the clip of an enabled full-screen movie
  std::optional<std::string> music;  // the clip of an enabled music record, "" for a disabled one
  std::string jumpLabel;             // the label of a `goto:`

  const std::string& name(int lang = kEnglish) const { return names.at(size_t(lang)); }
  const std::string& text(int lang = kEnglish) const { return texts.at(size_t(lang)); }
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
  int SceneCount() const {
    return static_cast<int>(std::count_if(cuts.begin(), cuts.end(), [](const StoryCut& c) { return c.sceneNo > 0; }));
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
  // The first spoken line, a named one under music, from the middle of the story on: a cut to
  // hand over that no count of cuts of the story pins down.
  int MiddleLine() const {
    for (int c = count() / 2; c < count(); ++c)
      if (!at(c).name().empty() && !at(c).text().empty() && !MusicAt(c).empty()) return c;
    return -1;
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

// A value in quotes loses them where the story format reads it as a quoted text: empty, with an
// escape, or with spaces at either end; other quotes are the text's own.
inline std::string Unquoted(std::string cell) {
  if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return cell;
  const std::string inside = cell.substr(1, cell.size() - 2);
  const bool quoted =
      inside.empty() || inside.find('\\') != std::string::npos || inside.front() == ' ' || inside.back() == ' ';
  return quoted ? inside : cell;
}

// The `|` cells of a text value, each trimmed; a quoted value loses its quotes.
inline std::vector<std::string> Cells(const std::string& value) {
  std::vector<std::string> cells;
  for (size_t from = 0;;) {
    const size_t bar = value.find('|', from);
    cells.push_back(Unquoted(Trim(value.substr(from, bar - from))));
    if (bar == std::string::npos) return cells;
    from = bar + 1;
  }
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

inline bool IsContinuation(const std::string& line) {
  return !line.empty() && std::isspace(static_cast<unsigned char>(line[0])) && Trim(line).rfind("|", 0) == 0;
}

// The texts a `|` line goes on: the slots of the text line just before it.
using Continued = std::vector<std::string*>;

inline void Continue(const std::string& line, const Continued& continued) {
  for (std::string* text : continued) *text += "\n" + Unquoted(Trim(Trim(line).substr(1)));
}

// A text line's value for all languages at once (`lang` -1) or for the one language `lang`;
// `byCell`: a value of four `|` cells gives one per language. Returns the slots it wrote.
inline Continued SetText(std::array<std::string, 4>& slots, const std::string& value, int lang, bool byCell) {
  const auto cells = Cells(value);
  Continued written;
  for (int l = 0; l < 4; ++l) {
    if (lang >= 0 && l != lang) continue;
    slots[size_t(l)] = lang < 0 && byCell && cells.size() == 4 ? cells[size_t(l)] : Unquoted(Trim(value));
    written.push_back(&slots[size_t(l)]);
  }
  return written;
}

// The language index of a language code; -1 when `code` is none.
inline int LanguageOf(const std::string& code) {
  for (int l = 0; l < 4; ++l)
    if (code == kStoryLanguages[size_t(l)]) return l;
  return -1;
}

// A text line of a cut, `name:`, `name.LANG:`, `text:`, `all:` or `LANG:`; `lang` is the
// language a parallel file gives (-1 in a main file). Other lines leave the cut as it is.
inline void ReadTextLine(const std::string& line, StoryCut& cut, int lang, Continued& continued) {
  const size_t colon = line.find(':');
  const std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
  if (key.empty() || key.find_first_of(" \t=") != std::string::npos) return;
  const std::string value = line.substr(colon + 1);
  if (key == "name") {
    SetText(cut.names, value, lang, true);
  } else if (key.rfind("name.", 0) == 0 && LanguageOf(key.substr(5)) >= 0) {
    SetText(cut.names, value, LanguageOf(key.substr(5)), false);
  } else if (key == "text" || key == "all") {
    continued = SetText(cut.texts, value, lang, key == "text");
  } else if (LanguageOf(key) >= 0) {
    continued = SetText(cut.texts, value, LanguageOf(key), false);
  }
}

inline void ReadLine(const std::string& line, StoryOutline& story, Continued& continued) {
  auto starts = [&](const char* prefix) { return line.rfind(prefix, 0) == 0; };
  if (starts("*")) {
    StoryCut cut;
    for (const auto& w : Words(line.substr(1))) {
      if (w.rfind("l2dvoice=", 0) == 0) cut.voice = w.substr(9);
      else if (IsLabel(w)) cut.label = w;
    }
    story.cuts.push_back(cut);
    continued.clear();
    return;
  }
  if (story.cuts.empty()) return;
  StoryCut& cut = story.cuts.back();
  const auto words = Words(line);
  if (IsContinuation(line)) return Continue(line, continued);
  continued.clear();
  if (starts("scene ") && words.size() >= 4) {
    cut.sceneNo = std::stoi(words[1]);
    cut.sceneName = words[2];
    cut.scenePicture = words[3];
  } else if (starts("bg ")) {
    cut.background = FieldValue(words, "image");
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
  } else {
    ReadTextLine(line, cut, -1, continued);
  }
}

// The texts of language `lang` that a parallel file gives for the cuts of its main file, which
// begin at `first`: its `*` lines pair with the main file's in order.
inline void ReadParallelFile(const std::string& text, int lang, StoryOutline& story, size_t first) {
  std::istringstream lines(text);
  size_t cut = first - 1;
  Continued continued;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("*", 0) == 0) {
      ++cut;
      continued.clear();
    } else if (IsContinuation(line)) {
      Continue(line, continued);
    } else if (cut >= first && cut < story.cuts.size()) {
      continued.clear();
      ReadTextLine(line, story.cuts[cut], lang, continued);
    }
  }
}

}  // namespace story_reading

// The main files of the demo's story sources, in path order; each may have a parallel file
// per language beside it (01_dusk.zhs.story for 01_dusk.story).
inline std::vector<std::filesystem::path> DemoStoryFiles() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(KOMA_SOURCE_DIR) / "content" / "demo" / "story"))
    if (entry.path().extension() == ".story" && entry.path().stem().extension().empty()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The parallel file of language `lang` beside a main story file (which may not be there).
inline std::filesystem::path ParallelStoryFile(const std::filesystem::path& main, int lang) {
  return main.parent_path() / (main.stem().string() + "." + kStoryLanguages[size_t(lang)] + ".story");
}

// The demo's story sources with their parallel files, cuts numbered from 0.
inline StoryOutline ReadStoryOutline() {
  StoryOutline story;
  for (const auto& file : DemoStoryFiles()) {
    const size_t first = story.cuts.size();
    std::istringstream lines(ReadText(file));
    story_reading::Continued continued;
    for (std::string line; std::getline(lines, line);) story_reading::ReadLine(line, story, continued);
    for (int lang = 0; lang < 4; ++lang)
      if (std::filesystem::exists(ParallelStoryFile(file, lang)))
        story_reading::ReadParallelFile(ReadText(ParallelStoryFile(file, lang)), lang, story, first);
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

// What is on stage at each cut, from the story sources' `model` lines read with plain string
// matching: a key a line leaves out keeps the character's previous line, and a character's
// first line shows it at the centre in its starting pose.
struct OnStage {
  bool visible = true;
  double posX = 0, opaValue = 1;
  std::string pose = "miko";
};
using CastAtCut = std::map<std::string, OnStage>;  // by character, those with a row so far

// What the model lines of the demo's sources say of every cut, cuts numbered from 0 over the
// files in path order.
inline std::vector<CastAtCut> ReadCast() {
  std::vector<CastAtCut> cuts;
  for (const auto& file : DemoStoryFiles()) {
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("*", 0) == 0) cuts.push_back(cuts.empty() ? CastAtCut{} : cuts.back());
      if (line.rfind("model ", 0) != 0 || cuts.empty()) continue;
      const auto words = story_reading::Words(line);
      OnStage& chara = cuts.back()[story_reading::FieldValue(words, "name")];
      if (const std::string v = story_reading::FieldValue(words, "visible"); !v.empty()) chara.visible = v == "true";
      if (const std::string x = story_reading::FieldValue(words, "posX"); !x.empty()) chara.posX = std::stod(x);
      if (const std::string p = story_reading::FieldValue(words, "pose"); !p.empty()) chara.pose = p;
      if (const std::string o = story_reading::FieldValue(words, "opaValue"); !o.empty()) chara.opaValue = std::stod(o);
    }
  }
  return cuts;
}

inline bool Shown(const CastAtCut& cast, const std::string& chara) {
  auto it = cast.find(chara);
  return it != cast.end() && it->second.visible;
}

// A cut that stays on its line until the player goes on: no pass, marker, movie or jump.
inline bool StaysOnItsLine(const StoryCut& cut) {
  return !cut.pass && !cut.end && cut.sceneNo == 0 && cut.movie.empty() && cut.jumpLabel.empty() && !cut.text().empty();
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

// From the story back to the title, as a player does it: the menu, its title button and the
// confirmation's OK, then the wait for the title scene.
inline Playthrough& ReturnToTitle(Playthrough& p) {
  return p.Click("BtnDirectorBtm/BtnMenu")
      .Wait(0.3)
      .Click("BtnDirectorBtm/BtnHome")
      .Wait(0.3)
      .Click("TopBlock/HomePanelMain/PanelStruct/BtnOk")
      .UntilScene("opentheme", 5);
}

// A copy of the built demo game in a temporary folder, with a data directory that every run of
// the fixture shares (so progress of one run is there in the next).
class DemoFixture {
 public:
  // The player of the copy has accepted the privacy notice, so runs reach the title itself;
  // tests of the notice take the record away (PrivacyRecord()).
  DemoFixture() {
    std::filesystem::copy(DemoGame(), game(), std::filesystem::copy_options::recursive);
    koma::testing::AcceptPrivacyPolicy(data());
  }
  std::filesystem::path PrivacyRecord() const { return data() / "privacycheck.xml"; }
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

  // `koma build` of the story `sources` (files or folders) into the copy's gamedata.db, as an
  // update of the game would put it there.
  ProcessResult BuildStory(const std::filesystem::path& sources) const {
    return RunKoma({"build", sources.string(), "-o", (game() / "gamedata.db").string(), "--key-from",
                    (game() / "game.ini").string()});
  }

  // The database `name` of the copy (the player's, or a copy of a packaged one) opened as the
  // game opens it, with the key its game.ini gives.
  game::DataService OpenDatabase(const std::string& name) const {
    tools::PlayConfig config;
    std::string error;
    if (!tools::PlayConfig::Load(game(), config, error)) throw std::runtime_error(error);
    game::DataServiceSetup setup;
    setup.persistentDataPath = data();
    setup.gameFolder = game();
    setup.keyText = config.dbKey;
    return game::DataService(setup, name);
  }

  // The player's "skip unread text" switch on, as the config panel stores it: runs that skip
  // from a fresh start go past lines not read yet.
  void SkipUnreadText() const {
    nlohmann::json prefs = ReadJson(data() / "prefs.json");
    if (!prefs.is_object()) prefs = nlohmann::json::object();
    prefs[game::pref_keys::kSkipUnreadEn] = 1;
    Write("data/prefs.json", prefs.dump(1));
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
