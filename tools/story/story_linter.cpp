// The story linter's checks: cut numbering, text numbers, markers, scene numbers, jumps and
// their cycles, pictures, assets, CG names, the character-model rows and the names they give
// the characters' animators and poses, the speakers of voiced lines and rows the player ignores.
#include "tools/story/story_linter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/ini_file.h"
#include "game/data/player/player_records.h"
#include "game/data/story/dialog_markers.h"
#include "toolkit/package/translation_check.h"
#include "tools/story/built_databases.h"
#include "tools/story/model_rows.h"
#include "tools/story/scene_lint.h"
#include "tools/story/source_text.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"
#include "tools/story/text_fit_lint.h"

namespace koma::tools {
namespace {

// What the model checks follow of one character over its rows, in cut order.
struct CharacterTrack {
  bool shown = false;
  const StoryRow* parameterSetBy = nullptr;  // the row whose direct parameter the player set last
  const StoryRow* unchanged = nullptr;       // the last row reported for a parameter value not set
};

struct ModelColumns {
  int visible, opacity, symName, symValue;
  explicit ModelColumns(const game::TableInfo& table)
      : visible(table.ColumnIndex("visible")),
        opacity(table.ColumnIndex("opaValue")),
        symName(table.ColumnIndex("symName")),
        symValue(table.ColumnIndex("symValue")) {}
};

class Linter {
 public:
  Linter(const Story& story, const LintWorld& world) : story_(story), world_(world) {}
  std::vector<Diagnostic> Run();
  std::vector<Diagnostic> RunModelNames();

 private:
  void Report(size_t table, const StoryRow& row, const std::string& message);
  void CutNumbering();
  void TextNumbers();
  void Markers();
  void EmptyLanguages();
  void Jumps();
  void StoryEnd(const std::map<int64_t, std::optional<int64_t>>& next, const std::map<int64_t, const StoryRow*>& byId,
                const std::set<int64_t>& ends);
  void Pictures();
  void Assets();
  void CGNames();
  void ModelRows();
  void ModelNames();
  std::string CharacterNames() const;
  void IgnoredRows();
  void ModelShow(size_t table, const StoryRow& row, CharacterTrack& track);
  void ModelParameter(size_t table, const StoryRow& row, CharacterTrack& track);
  void VoiceSpeakers();
  void PictureColumn(const char* table, const char* column, bool cg, std::initializer_list<const char*> skip = {});
  void AssetColumn(const char* table, const char* column, const std::string& folder, engine::AssetKind kind);
  bool HasAsset(const std::string& path, engine::AssetKind kind);

  const Story& story_;
  const LintWorld& world_;
  std::vector<Diagnostic> errors_;
  std::unordered_map<std::string, bool> assetCache_;
};

void Linter::Report(size_t table, const StoryRow& row, const std::string& message) {
  if (!row.where.file.empty()) {
    errors_.push_back({row.where, message});
    return;
  }
  errors_.push_back(
      {{world_.databaseName, 0}, StoryTables()[table].table.name + " id " + std::to_string(row.id()) + ": " + message});
}

void Linter::CutNumbering() {
  const auto& rows = story_.rows[kTextTable];
  const std::string noStart = "the story has no cut 0, where a new game starts";
  const bool hasStart = std::any_of(rows.begin(), rows.end(), [](const StoryRow& row) { return row.id() == 0; });
  if (rows.empty()) errors_.push_back({{world_.databaseName, 0}, noStart});
  else if (!hasStart) Report(kTextTable, rows.front(), noStart);
  for (size_t i = 0; i < rows.size(); ++i) {
    int64_t expected = i == 0 ? 0 : rows[i - 1].id() + 1;
    if (rows[i].id() < 0)
      Report(kTextTable, rows[i], "cut " + std::to_string(rows[i].id()) + ": cut numbers start at 0");
    else if (i > 0 && rows[i].id() > expected)
      Report(kTextTable, rows[i],
             "cuts " + std::to_string(expected) + " to " + std::to_string(rows[i].id() - 1) +
                 " are missing: cuts are numbered without gaps");
  }
}

void Linter::TextNumbers() {
  int64_t next = 0;
  for (const auto& row : story_.rows[kTextTable]) {
    int64_t textNo = IntOf(row, kTextNoColumn);
    if (textNo == -1) continue;
    if (textNo != next)
      Report(kTextTable, row,
             "text number " + std::to_string(textNo) + " where " + std::to_string(next) +
                 " comes next (counted lines carry 0, 1, 2, ... in cut order, others -1)");
    next = textNo + 1;
  }
}

void Linter::Markers() {
  for (const auto& row : story_.rows[kTextTable]) {
    std::set<size_t> kinds;
    // Each problem once, with the languages it is found in (none named when it is in all four).
    std::vector<std::pair<std::string, std::string>> problems;
    auto note = [&](int language, const std::string& problem) {
      for (auto& [text, languages] : problems)
        if (text == problem) return void(languages += std::string(", ") + kLanguageCodes[language]);
      problems.emplace_back(problem, kLanguageCodes[language]);
    };
    for (int l = 0; l < 4; ++l) {
      const std::string& text = TextOf(row, DialogColumn(l));
      std::string problem = game::MarkerProblem(text);
      if (!problem.empty()) note(l, problem);
      auto marker = game::ParseDialogMarker(text);
      kinds.insert(marker.index());
      if (auto* scene = std::get_if<game::SceneMarker>(&marker)) {
        if (scene->sceneNo < 1 || scene->sceneNo > 65534)
          note(l, "scene number " + std::to_string(scene->sceneNo) + " is outside 1 to 65534");
        else if (!world_.hasBackground(scene->picture))
          note(l, "scene title picture \"" + scene->picture + "\" is not in RsBGInfo of rsinfo.db");
      }
    }
    for (const auto& [text, languages] : problems)
      Report(kTextTable, row, languages == "zhs, zht, en, jp" ? text : languages + ": " + text);
    if (kinds.size() > 1) Report(kTextTable, row, "the languages of this cut do not carry the same marker");
  }
}

// A name or a line given in some languages and left empty in others: a player reading one of
// those sees an empty board (or no speaker) at that cut. One message a row and column kind.
void Linter::EmptyLanguages() {
  const std::pair<int (*)(int), const char*> kinds[] = {{DialogColumn, "text"}, {NameColumn, "name"}};
  for (const auto& row : story_.rows[kTextTable]) {
    // A marker in some languages and not others is the marker check's to tell of.
    bool marker = false;
    for (int l = 0; l < 4; ++l)
      marker =
          marker || !std::holds_alternative<game::DialogueLine>(game::ParseDialogMarker(TextOf(row, DialogColumn(l))));
    for (const auto& [column, what] : kinds) {
      if (marker && column == DialogColumn) continue;
      std::string empty, filled, firstEmpty;
      for (int l = 0; l < 4; ++l) {
        const bool none = TextOf(row, column(l)).empty();
        if (none && firstEmpty.empty()) firstEmpty = kLanguageCodes[l];
        std::string& list = none ? empty : filled;
        list += (list.empty() ? "" : ", ") + std::string(kLanguageCodes[l]);
      }
      if (empty.empty() || filled.empty()) continue;
      const std::string line = std::string(what) == "text" ? firstEmpty + ":" : "name." + firstEmpty + ":";
      Report(kTextTable, row,
             std::string(what) + " left empty in " + empty + " where " + filled +
                 " have one: a player reading in that language sees none here (write a \"" + line +
                 "\" line, or the cut in that language's parallel file)");
    }
  }
}

void Linter::Jumps() {
  const auto& rows = story_.rows[kTextTable];
  if (rows.empty()) return;
  const int64_t last = rows.back().id();
  // Where the story goes after each cut: the next cut, a jump's target, or nowhere (the end
  // marker, the last cut). Every cut has one way on, so a loop is a cycle of that map.
  std::map<int64_t, std::optional<int64_t>> next;
  std::map<int64_t, const StoryRow*> byId;
  std::set<int64_t> ends;
  for (const auto& row : rows) {
    byId[row.id()] = &row;
    auto marker = game::ParseDialogMarker(TextOf(row, DialogColumn(0)));
    std::optional<int64_t> to = row.id() < last ? std::optional<int64_t>(row.id() + 1) : std::nullopt;
    if (std::holds_alternative<game::EndMarker>(marker)) {
      to.reset();
      ends.insert(row.id());
    }
    if (auto* jump = std::get_if<game::JumpMarker>(&marker)) {
      if (jump->targetCut < 0 || jump->targetCut > last) {
        Report(kTextTable, row,
               "jump target " + std::to_string(jump->targetCut) + " is outside the cuts 0 to " + std::to_string(last));
      }
      // The cursor keeps a jump within the cuts.
      to = std::clamp<int64_t>(jump->targetCut, 0, last);
    }
    next[row.id()] = to;
  }
  std::map<int64_t, int> state;  // 1: on the current walk, 2: done
  for (const auto& [start, unused] : next) {
    if (state[start]) continue;
    std::vector<int64_t> walk;
    std::optional<int64_t> at = start;
    while (at && byId.count(*at) && !state[*at]) {
      state[*at] = 1;
      walk.push_back(*at);
      at = next[*at];
    }
    if (at && byId.count(*at) && state[*at] == 1) {
      // The walk closed on itself: report the jump that leads back.
      int64_t from = walk.back();
      Report(kTextTable, *byId[from],
             "jump cycle: the story returns to cut " + std::to_string(*at) + " here and never reaches an end");
    }
    for (int64_t cut : walk) state[cut] = 2;
  }
  StoryEnd(next, byId, ends);
}

// A new game that reads on without an end marker stops at the last cut: an advance there changes
// nothing, so the player is left on that line with no end board and no end recorded.
void Linter::StoryEnd(const std::map<int64_t, std::optional<int64_t>>& next,
                      const std::map<int64_t, const StoryRow*>& byId, const std::set<int64_t>& ends) {
  std::set<int64_t> seen;
  std::optional<int64_t> at = 0;
  while (at && byId.count(*at) && seen.insert(*at).second) {
    const auto to = next.at(*at);
    if (!to && !ends.count(*at)) {
      Report(kTextTable, *byId.at(*at),
             "the story reaches its last cut here without an end marker: the player stays on this line and the "
             "end is never recorded");
    }
    at = to;
  }
}

void Linter::PictureColumn(const char* table, const char* column, bool cg, std::initializer_list<const char*> skip) {
  size_t t = size_t(StoryTableIndex(table));
  int c = StoryTables()[t].table.ColumnIndex(column);
  for (const auto& row : story_.rows[t]) {
    const std::string& name = TextOf(row, c);
    if (name.empty() || std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    if (!(cg ? world_.hasCG(name) : world_.hasBackground(name)))
      Report(t, row,
             std::string("picture \"") + name + "\" is not in " + (cg ? "RsCGInfo" : "RsBGInfo") + " of rsinfo.db");
  }
}

void Linter::Pictures() {
  PictureColumn("directorBackGround", "image", false, {"b", "w"});
  PictureColumn("directorEffBGMovePart", "image", false);
  PictureColumn("directorEffBGShade", "image", false);
  PictureColumn("directorEffCG", "image", true);
}

bool Linter::HasAsset(const std::string& path, engine::AssetKind kind) {
  auto key = std::to_string(int(kind)) + path;
  auto it = assetCache_.find(key);
  if (it == assetCache_.end()) it = assetCache_.emplace(key, world_.hasAsset(path, kind)).first;
  return it->second;
}

void Linter::AssetColumn(const char* table, const char* column, const std::string& folder, engine::AssetKind kind) {
  size_t t = size_t(StoryTableIndex(table));
  int c = StoryTables()[t].table.ColumnIndex(column);
  for (const auto& row : story_.rows[t]) {
    const std::string& name = TextOf(row, c);
    if (!name.empty() && !HasAsset(folder + name, kind))
      Report(t, row, "asset \"" + folder + name + "\" is missing from the game folder");
  }
}

void Linter::Assets() {
  using engine::AssetKind;
  AssetColumn("directorText", "l2dvoice", "Sound/Voice/", AssetKind::kSound);
  AssetColumn("directorEffFGShade", "image", "image/FrontShade/", AssetKind::kImage);
  AssetColumn("directorEffMainViewShade", "image", "image/FrontShade/", AssetKind::kImage);
  AssetColumn("directorEffFGMoveShade", "image", "image/SDObj/", AssetKind::kImage);
  AssetColumn("directorEffSDObj", "image", "image/SDObj/", AssetKind::kImage);
  AssetColumn("directorFullScreenMov", "mov", "Video/", AssetKind::kVideo);
  AssetColumn("directorSEBGM", "clip", "Sound/BGM/", AssetKind::kSound);
  AssetColumn("directorSEEff", "clip", "Sound/SE/", AssetKind::kSound);
  AssetColumn("directorSE2Eff", "clip", "Sound/SE/", AssetKind::kSound);
}

void Linter::CGNames() {
  size_t t = size_t(StoryTableIndex("directorEffCG"));
  int c = StoryTables()[t].table.ColumnIndex("image");
  std::map<int, std::set<std::string>> pagesOfGroup;
  std::map<int, const StoryRow*> firstRowOfGroup;
  for (const auto& row : story_.rows[t]) {
    const std::string& name = TextOf(row, c);
    auto group = game::CGGroupOf(name);
    size_t underscores = std::count(name.begin(), name.end(), '_');
    std::string page = name.empty() ? "" : name.substr(name.size() - 1);
    std::string beforePage = name.empty() ? "" : name.substr(0, name.size() - 1);
    bool extraA = beforePage.find_first_of("aA") != std::string::npos;
    if (!group || underscores != 1 || extraA) {
      Report(t, row,
             "CG name \"" + name + "\" is not a prefix, one \"_\", a group number and one page letter" +
                 (extraA ? " (the letter a may only be a page letter)" : ""));
      continue;
    }
    pagesOfGroup[*group].insert(page);
    firstRowOfGroup.emplace(*group, &row);
  }
  int64_t expected = 0;  // wide, since the last group may be the largest int
  for (const auto& [group, pages] : pagesOfGroup) {
    if (group != expected)
      Report(t, *firstRowOfGroup[group],
             "CG group " + std::to_string(group) + " follows group " + std::to_string(expected - 1) +
                 ": groups are numbered 0, 1, 2, ... without gaps");
    if (!pages.count("a") && !pages.count("A"))
      Report(t, *firstRowOfGroup[group], "CG group " + std::to_string(group) + " has no page \"a\"");
    expected = int64_t{group} + 1;
  }
}

void Linter::ModelShow(size_t table, const StoryRow& row, CharacterTrack& track) {
  static const ModelColumns c(StoryTables()[table].table);
  const bool visible = IntOf(row, c.visible) != 0;
  // A show fade brings a pose model on only when it fades towards more than half opacity.
  if (visible && !track.shown && RealOf(row, c.opacity) <= 0.5)
    Report(table, row,
           ModelRowCarry::CharacterOf(row) + " is shown with opaValue " +
               FormatValue(row.values[size_t(c.opacity)], game::ColumnKind::kReal).value_or("?") +
               ": a character is drawn only when shown with an opaValue above 0.5");
  track.shown = visible;
}

void Linter::ModelParameter(size_t table, const StoryRow& row, CharacterTrack& track) {
  static const ModelColumns c(StoryTables()[table].table);
  const std::string& parameter = TextOf(row, c.symName);
  if (parameter.empty()) return;
  auto same = [&](const StoryRow* other) {
    return other && TextOf(*other, c.symName) == parameter &&
           SameValue(other->values[size_t(c.symValue)], row.values[size_t(c.symValue)]);
  };
  // The player sets a direct parameter only when its name differs from the last one set.
  if (!track.parameterSetBy || TextOf(*track.parameterSetBy, c.symName) != parameter) {
    track.parameterSetBy = &row;
  } else if (!same(track.parameterSetBy) && !same(track.unchanged)) {
    // Later rows carry the value on; the first of them is the one to report.
    track.unchanged = &row;
    Report(table, row,
           "this symValue changes nothing: " + parameter + " is the parameter last set for " +
               ModelRowCarry::CharacterOf(row) +
               ", and the player sets one only when symName changes (name another one in between)");
  }
}

// The roster, for messages: "mori, ruri", or what a game without characters has.
std::string Linter::CharacterNames() const {
  std::string names;
  for (const std::string& chara : world_.roster.CHARA) names += (names.empty() ? "" : ", ") + chara;
  return names.empty() ? "game.ini names none" : names;
}

// The names joined for a message: "casual, miko".
std::string Listed(const std::set<std::string>& names) {
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
  return listed;
}

// The animator states a model column names: the column, and the prefix of its states' names.
struct AnimatorColumn {
  const char* column;
  const char* statePrefix;
  const char* what;  // for messages, plural
};
constexpr AnimatorColumn kAnimatorColumns[] = {
    {"idle", "mtn_", "motions"}, {"mtn", "mtn_", "motions"}, {"face", "face_", "faces"},
    {"head", "head_", "heads"},  {"eye", "eye_", "eyes"},    {"breath", "breath_", "breaths"},
    {"ear", "ear_", "ears"},     {"tail", "tail_", "tails"}, {"hair", "hair_", "hairs"},
};

// The names of a character's states that start with `prefix`, without it.
std::set<std::string> StatesNamed(const game::CharacterModels& models, std::string_view prefix) {
  std::set<std::string> names;
  for (const std::string& state : models.states)
    if (state.starts_with(prefix)) names.insert(state.substr(prefix.size()));
  return names;
}

void Linter::ModelRows() {
  const size_t t = size_t(StoryTableIndex(kModelTable));
  std::map<std::string, CharacterTrack, std::less<>> tracks;
  for (const auto& row : story_.rows[t]) {
    const std::string& name = ModelRowCarry::CharacterOf(row);
    if (world_.roster.IndexOf(name) < 0) {
      Report(t, row,
             "model row for \"" + name + "\", which is no character (" + CharacterNames() + "): the player ignores it");
      continue;
    }
    ModelShow(t, row, tracks[name]);
    ModelParameter(t, row, tracks[name]);
  }
}

// The pose and the animator states a model row names, against the character's own files: a
// name they lack changes nothing on the stage. A value the row carries on from the character's
// previous row was reported where it was written.
void Linter::ModelNames() {
  const size_t t = size_t(StoryTableIndex(kModelTable));
  const game::TableInfo& table = StoryTables()[t].table;
  const int poseColumn = table.ColumnIndex("pose");
  ModelRowCarry carry;
  for (const auto& row : story_.rows[t]) {
    const std::string& name = ModelRowCarry::CharacterOf(row);
    const auto models = std::find_if(world_.characters.begin(), world_.characters.end(),
                                     [&](const game::CharacterModels& m) { return m.id == name; });
    const std::vector<game::SqlValue> carried = carry.Omitted(name);
    carry.Pass(row);
    if (models == world_.characters.end()) continue;
    auto written = [&](int column) {
      const std::string& value = TextOf(row, column);
      return !value.empty() && !SameValue(row.values[size_t(column)], carried[size_t(column)]);
    };
    if (written(poseColumn) && !models->poses.count(TextOf(row, poseColumn)))
      Report(t, row, name + " has no pose \"" + TextOf(row, poseColumn) + "\": its poses are " + Listed(models->poses));
    for (const AnimatorColumn& c : kAnimatorColumns) {
      const int column = table.ColumnIndex(c.column);
      const std::string& value = TextOf(row, column);
      if (!written(column) || models->states.count(c.statePrefix + value)) continue;
      Report(t, row,
             std::string(c.column) + " \"" + value + "\": " + models->animator + ".json of " + name + " has no state " +
                 c.statePrefix + value + "; its " + c.what + " are " + Listed(StatesNamed(*models, c.statePrefix)));
    }
  }
}

// A voice plays on the source of its speaker's character, or on the unseen speaker's source for
// a line without l2dname: a voice given to any other name is never heard.
void Linter::VoiceSpeakers() {
  const auto& table = StoryTables()[kTextTable].table;
  const int speakerColumn = table.ColumnIndex("l2dname"), voiceColumn = table.ColumnIndex("l2dvoice");
  for (const auto& row : story_.rows[kTextTable]) {
    const std::string& speaker = TextOf(row, speakerColumn);
    const std::string& voice = TextOf(row, voiceColumn);
    if (voice.empty() || speaker.empty() || world_.roster.IndexOf(speaker) >= 0) continue;
    Report(kTextTable, row,
           "voice \"" + voice + "\" is spoken by l2dname \"" + speaker + "\", which is no character (" +
               CharacterNames() + "; none for an unseen speaker): the player plays nothing");
  }
}

// Frame-animation and in-stage movie rows are read with their cut and change nothing on the
// stage: a maker who writes one expects something to happen.
void Linter::IgnoredRows() {
  const std::pair<const char*, const char*> ignored[] = {
      {"directorEffAnime", "frame animations"},
      {"directorEffMov", "in-stage movies (a full-screen movie is a fullmov row)"},
  };
  for (const auto& [table, what] : ignored) {
    const size_t t = size_t(StoryTableIndex(table));
    for (const auto& row : story_.rows[t])
      Report(t, row, StoryTables()[t].alias + " row: the player shows no " + what + ", so this row does nothing");
  }
}

std::vector<Diagnostic> Linter::Run() {
  CutNumbering();
  TextNumbers();
  Markers();
  EmptyLanguages();
  Jumps();
  Pictures();
  Assets();
  CGNames();
  ModelRows();
  ModelNames();
  VoiceSpeakers();
  IgnoredRows();
  return std::move(errors_);
}

std::vector<Diagnostic> Linter::RunModelNames() {
  ModelNames();
  return std::move(errors_);
}

std::set<std::string> PictureNames(game::SqlConnection& db, const char* table) {
  std::set<std::string> names;
  if (!db.TableExists(table)) return names;
  auto q = db.Query(std::string("select name from ") + table);
  while (q.Step()) names.insert(q.Text(0));
  return names;
}

// The in-game UI's package and the translation sources of its languages ("UI/UILangCont_en"),
// as the game loads them from its folder.
constexpr const char* kUiPackageFolder = "AVGUI";
constexpr const char* kTranslationFolder = "UI";
constexpr std::string_view kTranslationPrefix = "UILangCont_";

// Each translation source of the game folder checked against the in-game UI's package.
void LintTranslations(const std::filesystem::path& gameDir, std::vector<Diagnostic>& errors) {
  const auto packageDir = gameDir / kUiPackageFolder;
  if (!std::filesystem::is_directory(packageDir)) return;
  std::map<std::string, toolkit::ComponentDesc> parsed;
  for (const auto& file : std::filesystem::directory_iterator(packageDir)) {
    if (file.path().extension() != ".xml") continue;
    const std::string name = file.path().stem().string();
    const toolkit::ComponentDesc& desc = parsed[name] = toolkit::ParseComponentFile(file.path(), name);
    if (!desc.error.empty()) errors.push_back({{}, desc.error});
  }
  std::map<std::string, const toolkit::ComponentDesc*> components;
  for (const auto& [name, desc] : parsed) components[name] = &desc;
  const engine::Assets assets(gameDir);
  for (const std::string& source : assets.List(kTranslationFolder, engine::AssetKind::kText)) {
    const std::string_view fileName = std::string_view(source).substr(source.rfind('/') + 1);
    if (fileName.substr(0, kTranslationPrefix.size()) != kTranslationPrefix) continue;
    const auto file = assets.Resolve(source, engine::AssetKind::kText);
    const auto text = assets.LoadText(source);
    if (!file || !text) continue;
    for (const toolkit::TranslationProblem& p : toolkit::CheckTranslations(*text, components))
      errors.push_back({{file->string(), p.line}, p.message});
  }
}

// The privacy policy page game.ini names ([game] policy_page), which the title's privacy notice
// shows: a page of the game folder ending in ".html" (its ".jpg" and ".js" companions are
// optional) or a web address. A game.ini that cannot be read is the player's to report.
void LintPolicyPage(const std::filesystem::path& gameDir, std::vector<Diagnostic>& errors) {
  const auto file = gameDir / "game.ini";
  engine::IniFile ini;
  std::string unreadable;
  if (!std::filesystem::exists(file) || !ini.Load(file, unreadable)) return;
  const std::optional<std::string> page = ini.Get("game", "policy_page");
  if (!page || page->empty() || page->starts_with("http")) return;
  const SourceLocation where{file.string(), ini.LineOf("game", "policy_page"), 0};
  if (!page->ends_with(".html")) {
    errors.push_back({where, "policy_page \"" + *page + "\" is neither a page ending in .html nor a web address"});
  } else if (!engine::Assets(gameDir).Resolve(*page, engine::AssetKind::kAny)) {
    errors.push_back({where, "policy_page \"" + *page + "\" is missing from the game folder"});
  }
}

// The roster of characters game.ini names, checked against their files; what could be read of
// it is what the story's model rows are checked against. A game.ini that cannot be read is
// the player's to report.
void LintRoster(const std::filesystem::path& gameDir, LintWorld& world, std::vector<Diagnostic>& errors) {
  const auto file = gameDir / "game.ini";
  engine::IniFile ini;
  std::string unreadable;
  if (!std::filesystem::exists(file) || !ini.Load(file, unreadable)) return;
  game::RosterCheck check = game::CheckRoster(ini, engine::Assets(gameDir));
  for (const game::RosterProblem& problem : check.problems)
    errors.push_back({{file.string(), problem.line, 0}, problem.message});
  world.roster = std::move(check.roster);
  world.characters = std::move(check.characters);
}

}  // namespace

std::vector<Diagnostic> LintStory(const Story& story, const LintWorld& world) { return Linter(story, world).Run(); }

std::vector<Diagnostic> LintModelNames(const Story& story, const std::filesystem::path& gameDir) {
  LintWorld world;
  std::vector<Diagnostic> rosterProblems;  // `koma lint`'s to report
  LintRoster(gameDir, world, rosterProblems);
  return Linter(story, world).RunModelNames();
}

std::vector<Diagnostic> LintGame(const std::filesystem::path& gameDir, const std::string& keyText) {
  std::vector<Diagnostic> errors;
  // A key that opens no database would make every check of their contents fail: its one
  // message stands for them all.
  BuiltDatabases built = CheckBuiltDatabases(gameDir, &keyText);
  Story story;
  std::vector<Diagnostic> sourceErrors;
  const auto sourceDir = gameDir / "story";
  if (std::filesystem::is_directory(sourceDir)) {
    auto compiled = CompileStory(ReadSources({sourceDir}, sourceErrors));
    sourceErrors.insert(sourceErrors.end(), compiled.errors.begin(), compiled.errors.end());
    story = std::move(compiled.story);
  }
  // Sources that do not compile cannot be built: a missing or older gamedata.db follows from
  // their errors and is no cause of its own.
  const std::string storyDatabase = (gameDir / "gamedata.db").string();
  for (const Diagnostic& problem : built.problems)
    if (sourceErrors.empty() || problem.where.file != storyDatabase) errors.push_back(problem);
  errors.insert(errors.end(), sourceErrors.begin(), sourceErrors.end());
  LintWorld world;
  LintRoster(gameDir, world, errors);
  const SceneLint scenes = LintScenes(gameDir, world.roster);
  errors.insert(errors.end(), scenes.problems.begin(), scenes.problems.end());
  // What the story scene holds is what the player can show, whatever other models lie beside.
  for (game::CharacterModels& models : world.characters)
    if (auto poses = scenes.storyPoses.find(models.id); poses != scenes.storyPoses.end()) models.poses = poses->second;
  if (built.keyFails) {
    LintTranslations(gameDir, errors);
    return errors;
  }
  if (!std::filesystem::is_directory(sourceDir)) {
    try {
      story = ReadStoryDatabase(gameDir / "gamedata.db", keyText, errors);
    } catch (const game::DataServiceError& e) {
      errors.push_back({{}, e.what()});
      return errors;
    }
  }
  std::set<std::string> backgrounds, cgs;
  const auto rsinfo = gameDir / "rsinfo.db";
  if (!std::filesystem::exists(rsinfo)) {
    errors.push_back({{rsinfo.string(), 0}, "missing: no picture can be checked (koma pack makes it)"});
  } else {
    try {
      game::SqlOpenOptions options;
      options.keyText = keyText;
      game::SqlConnection db(rsinfo, options);
      backgrounds = PictureNames(db, "RsBGInfo");
      cgs = PictureNames(db, "RsCGInfo");
    } catch (const game::DataServiceError& e) {
      errors.push_back({{}, e.what()});
    }
  }
  engine::Assets assets(gameDir);
  world.hasBackground = [&](const std::string& name) { return backgrounds.count(name) > 0; };
  world.hasCG = [&](const std::string& name) { return cgs.count(name) > 0; };
  world.hasAsset = [&](const std::string& path, engine::AssetKind kind) {
    return assets.Resolve(path, kind).has_value();
  };
  auto found = LintStory(story, world);
  errors.insert(errors.end(), found.begin(), found.end());
  LintTranslations(gameDir, errors);
  auto fits = LintTextFits(story, gameDir);
  errors.insert(errors.end(), fits.begin(), fits.end());
  LintPolicyPage(gameDir, errors);
  return errors;
}

}  // namespace koma::tools
