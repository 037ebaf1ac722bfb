// Checking a game folder's roster of characters and reading what their files offer.
#include "game/characters/character_roster.h"

#include "engine/anim/animator_asset.h"

namespace koma::game {
namespace {

// Without a trailing slash: callers that build a file path add the "/" themselves.
std::string FolderOf(const std::string& id) { return "L2D/" + id; }

// The poses of the pose models in the character's folder: every "<id>_<pose>" but the animator.
std::set<std::string> PosesIn(const engine::Assets& assets, const std::string& id) {
  std::set<std::string> poses;
  // For id "mori" this is "L2D/mori/mori_", so the path "L2D/mori/mori_miko" gives the pose
  // "miko".
  const std::string prefix = FolderOf(id) + "/" + id + "_";
  for (const std::string& path : assets.List(FolderOf(id), engine::AssetKind::kText)) {
    if (path.rfind(prefix, 0) != 0) continue;
    const std::string pose = path.substr(prefix.size());
    if (pose != "anim" && !pose.empty()) poses.insert(pose);
  }
  return poses;
}

}  // namespace

// Checks the animator before the poses and returns at the first failure, so a character lacking
// both is reported for its animator alone. `problem` is written only on failure.
std::optional<CharacterModels> ReadCharacterModels(const engine::Assets& assets, const std::string& id,
                                                   std::string& problem) {
  CharacterModels models;
  models.id = id;
  models.animator = FolderOf(id) + "/" + id + "_anim";
  const std::optional<std::string> text = assets.LoadText(models.animator);
  if (!text) {
    problem = "character \"" + id + "\" has no animator " + models.animator +
              ".json: each character needs its animator and pose models (" + id + "_<pose>.json) in " + FolderOf(id) +
              "/";
    return std::nullopt;
  }
  std::string error;
  const auto asset = engine::ParseAnimatorAsset(*text, models.animator + ".json", &error);
  if (!asset) {
    problem = "character \"" + id + "\": " + error;
    return std::nullopt;
  }
  // The states of all layers merge into one set: a name used in two layers is kept once, and which
  // layer it came from is lost.
  for (const engine::AnimLayer& layer : asset->layers)
    for (const engine::AnimState& state : layer.states) models.states.insert(state.name);
  models.poses = PosesIn(assets, id);
  if (models.poses.empty()) {
    problem = "character \"" + id + "\" has no pose model in " + FolderOf(id) + "/: name each " + id +
              "_<pose>.json, beside its animator";
    return std::nullopt;
  }
  return models;
}

// Gathers problems instead of stopping at the first, so one call reports on every listed name.
RosterCheck CheckRoster(const engine::IniFile& gameIni, const engine::Assets& assets) {
  RosterCheck check;
  const std::optional<std::string> names = gameIni.Get(L2DCharaDefine::kSection, L2DCharaDefine::kKey);
  const int line = gameIni.LineOf(L2DCharaDefine::kSection, L2DCharaDefine::kKey);
  if (!names) {
    if (gameIni.HasSection(L2DCharaDefine::kSection))
      check.problems.push_back({0, "the [characters] section has no line \"names = ...\" naming the characters"});
    return check;
  }
  const auto note = [&](const std::string& message) { check.problems.push_back({line, message}); };
  const std::vector<std::string> listed = L2DCharaDefine::SplitNames(*names);
  // Reported once for the whole list; the loop below still checks the surplus names for bad
  // identifiers and repeats.
  if (listed.size() > L2DCharaDefine::kMaxCharacters)
    note("characters: " + std::to_string(listed.size()) + " names, where a game has at most " +
         std::to_string(L2DCharaDefine::kMaxCharacters));
  for (const std::string& id : listed) {
    // Tested before the name becomes part of a path, so a refused identifier never reaches the
    // file lookups.
    if (const std::string why = L2DCharaDefine::IdentifierProblem(id); !why.empty()) {
      note("characters: \"" + id + "\" cannot name a character: " + why);
    } else if (check.roster.IndexOf(id) >= 0) {
      note("characters: \"" + id + "\" is named twice");
    } else if (check.roster.CHARA.size() < L2DCharaDefine::kMaxCharacters) {
      // Joins the roster before its files are read, so a character with missing files still takes
      // a place and a later repeat of it counts as a duplicate. `characters` can therefore be
      // shorter than the roster, and an index into one need not fit the other.
      check.roster.CHARA.push_back(id);
      std::string problem;
      if (auto models = ReadCharacterModels(assets, id, problem)) check.characters.push_back(std::move(*models));
      else note(problem);
    }
  }
  return check;
}

}  // namespace koma::game
