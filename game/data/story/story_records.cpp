// directorText's language choice, backlog entry and scene name.
#include "game/data/story/story_records.h"

#include "engine/core/kv_store.h"
#include "game/data/player/pref_keys.h"
#include "game/data/story/dialog_markers.h"

namespace koma::game {

// Turns one dialogue row into the texts shown for it. The language index, fetched from the store
// at each call, picks the name and dialogue columns, and the two Sel methods build the backlog
// entry and the scene name from what was picked.
int directorText::LangIdx() const { return langStore ? langStore->GetInt(pref_keys::kLangIdx, 0) : 0; }

const std::string& directorText::NameIn(int langIdx) const {
  switch (langIdx) {
    case 0: return name;
    case 1: return name_zht;
    case 3: return name_jp;
    default: return name_en;
  }
}

const std::string& directorText::DialogIn(int langIdx) const {
  switch (langIdx) {
    case 0: return dialog;
    case 1: return dialog_zht;
    case 3: return dialog_jp;
    default: return dialog_en;
  }
}

std::string directorText::GetName() const { return NameIn(LangIdx()); }
std::string directorText::GetDialog() const { return DialogIn(LangIdx()); }

std::string directorText::SelNameAndDialogToString() const {
  std::string d = JoinedLines(GetDialog());
  if (auto at = d.find(kJumpMarker); at != std::string::npos) d = d.substr(at + kJumpMarker.size());
  std::string n = GetName();
  // Searched after the jump cut, so a marker standing before the jump no longer counts.
  bool marker = d.find(kPassMarker) != std::string::npos || d.find(kSceneMarker) != std::string::npos;
  if (!n.empty())
    return marker ? std::string("    ")
                  : n + "   [color=" + kBacklogDialogueColor + "]" + d + "[/color]#charvoi@" + l2dvoice;
  return marker ? std::string() : d;
}

std::string directorText::SelSceneNameToString() const {
  std::string d = WithoutLineBreaks(GetDialog());
  if (d.find(kSceneMarker) == std::string::npos) return "\n\n";
  // SCENEINFO-3-Dawn-sky splits into SCENEINFO, 3, Dawn and sky, so piece 2 is Dawn. A dash inside
  // the name would end it there.
  auto pieces = SplitAt(d, '-');
  return pieces.size() > 2 ? pieces[2] : std::string();
}

}  // namespace koma::game
