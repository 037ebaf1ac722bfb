// The player's records: save slots, the quick and auto slots, progress, unlocked CGs and the CG catalogue, and the
// named settings. Fields are named and ordered like their columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "game/data/record_columns.h"

namespace koma::game {

struct SaveInfo {
  static constexpr const char* kTable = "SaveInfo";
  bool operator==(const SaveInfo&) const = default;
  int id = 0;
  int SaveCutNo = 0;
  int SaveSceneNo = 0;
  std::string SaveSceneName;
  std::string SaveContentsText;
  std::string SaveScreenShot;
  DateTime TimeStamp;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("SaveCutNo", SaveCutNo);
    v("SaveSceneNo", SaveSceneNo);
    v("SaveSceneName", SaveSceneName);
    v("SaveContentsText", SaveContentsText);
    v("SaveScreenShot", SaveScreenShot);
    v("TimeStamp", TimeStamp);
  }
};

// The quick slot and the autosave: a slot's record in a table of their own, so that they are
// never counted, numbered or replaced among the slots of the grid. Each kind has one row under
// its fixed id, replaced whole by the next save of its kind.
struct QuickSaveInfo : SaveInfo {
  static constexpr const char* kTable = "QuickSaveInfo";
  static constexpr int kQuickId = 1;  // F5 and the menu's quick save
  static constexpr int kAutoId = 2;   // scene markers, return to the title, quitting
  bool operator==(const QuickSaveInfo&) const = default;
};

struct AchievedInfo {
  static constexpr const char* kTable = "AchievedInfo";
  bool operator==(const AchievedInfo&) const = default;
  static constexpr int kCurrentId = 0;       // where continue resumes
  static constexpr int kFurthestId = 65535;  // the furthest cut ever reached
  int id = 0;
  int AchievedCutNo = 0;
  int AchievedSceneNo = 0;
  std::string AchievedSceneName;
  std::string AchievedContentsText;
  std::string AchievedScreenShot;
  DateTime TimeStamp;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("AchievedCutNo", AchievedCutNo);
    v("AchievedSceneNo", AchievedSceneNo);
    v("AchievedSceneName", AchievedSceneName);
    v("AchievedContentsText", AchievedContentsText);
    v("AchievedScreenShot", AchievedScreenShot);
    v("TimeStamp", TimeStamp);
  }
};

// The unlocked CGs (CGCollectionInfo, in userinfo.db) and the story's CG catalogue (CGNumInfo,
// in gamedata.db) share one layout.
#define KOMA_CG_RECORD(Type)                      \
  struct Type {                                   \
    static constexpr const char* kTable = #Type;  \
    bool operator==(const Type&) const = default; \
    int id = 0;                                   \
    std::string CGName;                           \
    int CGIdx = 0;                                \
    std::string CGSubIdx;                         \
    template <class V>                            \
    void Columns(V&& v) {                         \
      v("id", id);                                \
      v("CGName", CGName);                        \
      v("CGIdx", CGIdx);                          \
      v("CGSubIdx", CGSubIdx);                    \
    }                                             \
  };
KOMA_CG_RECORD(CGCollectionInfo)
KOMA_CG_RECORD(CGNumInfo)
#undef KOMA_CG_RECORD

struct SysInfo {
  static constexpr const char* kTable = "SysInfo";
  bool operator==(const SysInfo&) const = default;
  int id = 0;
  std::string sysName;
  int value = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("sysName", sysName);
    v("value", value);
  }

  std::string IdxResolutionToString() const;
  // Falls back to the default language of `systemLanguage` for an index out of range.
  std::string IdxLangToString(engine::SystemLanguage systemLanguage) const;
};

// The CG group number of a CG name: the last piece after "_" without its last character, read as
// a decimal integer; nothing for a name not of the CG name form.
std::optional<int> CGGroupOf(std::string_view cgName);

}  // namespace koma::game
