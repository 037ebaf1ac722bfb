// The records of the story script database, one per table, with fields named and ordered like
// the table's columns. directorText also chooses its name and dialogue in the current language
// and builds the backlog entry and the scene name of its row.
#pragma once

#include <string>

#include "game/data/record_columns.h"

namespace koma::engine {
// Holds one plain record type per table of the story script: the dialogue rows, and the element
// tables for pictures, sound, movies, shake, camera and models. Each record names its table in
// kTable and walks its columns in Columns, so templates can handle any of them by type alone. The
// id is the cut number in these tables, which leads from a dialogue row to the element rows of the
// same cut. StoryQueries sets langStore on the dialogue rows it returns, and from then on those
// rows choose their own language. ForEachElementRecord runs one piece of code over the element
// types.
class KeyValueStore;
}

namespace koma::game {

// The colour of a line's dialogue in its backlog entry (the rich-text markup's colour tag).
inline constexpr const char* kBacklogDialogueColor = "#374764";

// One dialogue row with its four languages side by side. A row built without StoryQueries has no
// store and speaks language 0 until langStore is set. The pointer is borrowed, so the store has to
// outlive the rows that use it.
struct directorText {
  static constexpr const char* kTable = "directorText";
  int id = 0;
  // Number of the line in the scroll-back and the backlog, separate from the cut number.
  // GetCutTextNo skips rows below 0: with cut 4 numbered 7 and cut 5 numbered -1, asking for cut 5
  // gives 7.
  int textNo = 0;
  // In the backlog entry of a named line, l2dvoice follows the #charvoi@ separator unchanged; when
  // it is empty the entry simply ends with the separator.
  std::string l2dname, l2dvoice;
  std::string name, dialog;
  std::string name_zht, dialog_zht;
  std::string name_en, dialog_en;
  std::string name_jp, dialog_jp;
  // Where the language index "langIdx" is read from at every call (not a column); without a
  // store the index is 0.
  const engine::KeyValueStore* langStore = nullptr;

  // Hands the visitor each column name with a reference to its field, so a visitor can fill the
  // row as well as read it. The strings must stay the table's column names. langStore is left out
  // because the table has no such column.
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("textNo", textNo);
    v("l2dname", l2dname);
    v("l2dvoice", l2dvoice);
    v("name", name);
    v("dialog", dialog);
    v("name_zht", name_zht);
    v("dialog_zht", dialog_zht);
    v("name_en", name_en);
    v("dialog_en", dialog_en);
    v("name_jp", name_jp);
    v("dialog_jp", dialog_jp);
  }

  // Equal when every column is: the store the language is read from is not part of the row.
  friend bool operator==(const directorText& a, const directorText& b) { return SameColumns(a, b); }

  // Returns a copy in the language current at the call, so a changed setting shows in rows that
  // were loaded before it.
  std::string GetName() const;
  std::string GetDialog() const;
  // The dialogue goes on one line and loses everything up to and including a jump marker. Name
  // Mira, dialogue Good morning and voice v01 give Mira, three spaces, the dialogue inside the
  // colour tag, then #charvoi@v01. Without a name it is the bare dialogue. A pass or scene marker
  // gives four spaces for a named row and an empty string for an unnamed one.
  std::string SelNameAndDialogToString() const;
  // Two line breaks mean the row has no scene marker; an empty string means it has one but carries
  // no name. Callers can tell the two apart.
  std::string SelSceneNameToString() const;

  // The texts of one language index: 0 simplified Chinese, 1 traditional, 2 (and any other) English, 3 Japanese.
  const std::string& NameIn(int langIdx) const;
  // The reference points into this row, so copy the text if it must outlive the row.
  const std::string& DialogIn(int langIdx) const;

 private:
  // The index is not checked here: a stored 7 falls to the default branch of both switches and
  // gives English.
  int LangIdx() const;
};

// Has no isEnable, unlike most element records: a row found is a background to use.
struct directorBackGround {
  static constexpr const char* kTable = "directorBackGround";
  // Compares every field exactly, floats included where a record has them. A field added to the
  // struct but forgotten in Columns would still be compared here, though no visitor would see it.
  bool operator==(const directorBackGround&) const = default;
  int id = 0;
  std::string image;
  bool isFadeIn = false;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("image", image);
    v("isFadeIn", isFadeIn);
  }
};

// The last-row queries do not filter on isEnable. With an enabled row at cut 10 and a disabled one
// at cut 20, GetLastCutEffBGMovePart(25) returns the row of cut 20, so the caller has to test the
// flag.
struct directorEffBGMovePart {
  static constexpr const char* kTable = "directorEffBGMovePart";
  bool operator==(const directorEffBGMovePart&) const = default;
  int id = 0;
  bool isEnable = false;
  std::string image;
  bool isDirectRight = false;
  float velo = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("image", image);
    v("isDirectRight", isDirectRight);
    v("velo", velo);
  }
};

// The fading shades share one layout: directorEffBGShade and directorEffMainViewShade.
#define KOMA_FADING_SHADE(Type)                      \
  struct Type {                                      \
    static constexpr const char* kTable = #Type;     \
    bool operator==(const Type&) const = default;    \
    int id = 0;                                      \
    bool isEnable = false;                           \
    std::string image;                               \
    float startAlpha = 0, endAlpha = 0, fintime = 0; \
    template <class V>                               \
    void Columns(V&& v) {                            \
      v("id", id);                                   \
      v("isEnable", isEnable);                       \
      v("image", image);                             \
      v("startAlpha", startAlpha);                   \
      v("endAlpha", endAlpha);                       \
      v("fintime", fintime);                         \
    }                                                \
  };
// The macro makes the table name from the type name, so renaming a type here also changes the
// table it is read from. The two stay distinct types, which is how a query tells their tables
// apart.
KOMA_FADING_SHADE(directorEffBGShade)
KOMA_FADING_SHADE(directorEffMainViewShade)
#undef KOMA_FADING_SHADE

struct directorEffFGShade {
  // Written out apart from the fading shades because its table has a color column between image
  // and startAlpha.
  static constexpr const char* kTable = "directorEffFGShade";
  bool operator==(const directorEffFGShade&) const = default;
  int id = 0;
  bool isEnable = false;
  std::string image;
  float color = 0, startAlpha = 0, endAlpha = 0, fintime = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("image", image);
    v("color", color);
    v("startAlpha", startAlpha);
    v("endAlpha", endAlpha);
    v("fintime", fintime);
  }
};

// The gliding objects share one layout: directorEffFGMoveShade and directorEffSDObj.
#define KOMA_GLIDING_OBJECT(Type)                                              \
  struct Type {                                                                \
    static constexpr const char* kTable = #Type;                               \
    bool operator==(const Type&) const = default;                              \
    int id = 0;                                                                \
    bool isEnable = false;                                                     \
    std::string image;                                                         \
    float startPosX = 0, startPosY = 0, endPosX = 0, endPosY = 0, fintime = 0; \
    bool isFadeIn = false;                                                     \
    template <class V>                                                         \
    void Columns(V&& v) {                                                      \
      v("id", id);                                                             \
      v("isEnable", isEnable);                                                 \
      v("image", image);                                                       \
      v("startPosX", startPosX);                                               \
      v("startPosY", startPosY);                                               \
      v("endPosX", endPosX);                                                   \
      v("endPosY", endPosY);                                                   \
      v("fintime", fintime);                                                   \
      v("isFadeIn", isFadeIn);                                                 \
    }                                                                          \
  };
// The macro body already ends in a semicolon, so these uses take none.
KOMA_GLIDING_OBJECT(directorEffFGMoveShade)
KOMA_GLIDING_OBJECT(directorEffSDObj)
#undef KOMA_GLIDING_OBJECT

struct directorEffAnime {
  // Shares the start, end and fintime columns of the gliding objects, but has gifPath for image
  // and frameInteval for isFadeIn, so it cannot use their macro.
  static constexpr const char* kTable = "directorEffAnime";
  bool operator==(const directorEffAnime&) const = default;
  int id = 0;
  bool isEnable = false;
  std::string gifPath;
  float startPosX = 0, startPosY = 0, endPosX = 0, endPosY = 0, fintime = 0;
  // Spelled like the column name passed in Columns; that string has to match the table.
  int frameInteval = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("gifPath", gifPath);
    v("startPosX", startPosX);
    v("startPosY", startPosY);
    v("endPosX", endPosX);
    v("endPosY", endPosY);
    v("fintime", fintime);
    v("frameInteval", frameInteval);
  }
};

// Serves the cut's display and also the CG catalogue: InitCGNDB passes the image of every row with
// id 0 or more to UpdateCGNInfo, in cut order, whether or not the row is enabled.
struct directorEffCG {
  static constexpr const char* kTable = "directorEffCG";
  bool operator==(const directorEffCG&) const = default;
  int id = 0;
  bool isEnable = false;
  std::string image;
  bool isFadeIn = false;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("image", image);
    v("isFadeIn", isFadeIn);
  }
};

// The two movie tables share one layout: directorEffMov and directorFullScreenMov.
#define KOMA_MOVIE(Type)                          \
  struct Type {                                   \
    static constexpr const char* kTable = #Type;  \
    bool operator==(const Type&) const = default; \
    int id = 0;                                   \
    bool isEnable = false;                        \
    std::string mov;                              \
    bool loopEn = false, audioEn = false;         \
    template <class V>                            \
    void Columns(V&& v) {                         \
      v("id", id);                                \
      v("isEnable", isEnable);                    \
      v("mov", mov);                              \
      v("loopEn", loopEn);                        \
      v("audioEn", audioEn);                      \
    }                                             \
  };
// A column added to the shared layout must exist in both movie tables.
KOMA_MOVIE(directorEffMov)
KOMA_MOVIE(directorFullScreenMov)
#undef KOMA_MOVIE

struct directorEffParticle {
  // The type is kept as the text of the column; nothing here checks that it names a known
  // particle.
  static constexpr const char* kTable = "directorEffParticle";
  bool operator==(const directorEffParticle&) const = default;
  int id = 0;
  bool isEnable = false;
  std::string particleType;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("particleType", particleType);
  }
};

// Differs from the two effect channels by its isFadeIn column, hence a struct of its own.
struct directorSEBGM {
  static constexpr const char* kTable = "directorSEBGM";
  bool operator==(const directorSEBGM&) const = default;
  int id = 0;
  bool isEnable = false;
  std::string clip;
  bool loopEn = false, isFadeIn = false;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("clip", clip);
    v("loopEn", loopEn);
    v("isFadeIn", isFadeIn);
  }
};

// The two effect channels share one layout: directorSEEff and directorSE2Eff.
#define KOMA_EFFECT_CHANNEL(Type)                 \
  struct Type {                                   \
    static constexpr const char* kTable = #Type;  \
    bool operator==(const Type&) const = default; \
    int id = 0;                                   \
    bool isEnable = false;                        \
    std::string clip;                             \
    bool loopEn = false;                          \
    template <class V>                            \
    void Columns(V&& v) {                         \
      v("id", id);                                \
      v("isEnable", isEnable);                    \
      v("clip", clip);                            \
      v("loopEn", loopEn);                        \
    }                                             \
  };
// Two tables allow a cut to carry one row in each channel, looked up independently of the other.
KOMA_EFFECT_CHANNEL(directorSEEff)
KOMA_EFFECT_CHANNEL(directorSE2Eff)
#undef KOMA_EFFECT_CHANNEL

struct directorShake {
  // If the only row is at cut 12, GetCutShake(14) finds nothing while GetLastCutShake(14) returns
  // that row.
  static constexpr const char* kTable = "directorShake";
  bool operator==(const directorShake&) const = default;
  int id = 0;
  bool isEnable = false;
  float durationSet = 0, amplitudeSet = 0, decFactor = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("durationSet", durationSet);
    v("amplitudeSet", amplitudeSet);
    v("decFactor", decFactor);
  }
};

// The zero defaults, size included, only describe an unfilled record. A cut without a camera row
// comes back as an empty optional, not as a camera at zero.
struct directorCamera {
  static constexpr const char* kTable = "directorCamera";
  bool operator==(const directorCamera&) const = default;
  int id = 0;
  bool isEnable = false;
  float posX = 0, posY = 0, size = 0, fintime = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("isEnable", isEnable);
    v("posX", posX);
    v("posY", posY);
    v("size", size);
    v("fintime", fintime);
  }
};

// Rows of several models share this table, so the last-row query also matches the name. With Mira
// at cut 5 and Ren at cut 8, asking for Mira at cut 9 gives cut 5, where the greatest id alone
// would give Ren.
struct directorL2DModel {
  static constexpr const char* kTable = "directorL2DModel";
  bool operator==(const directorL2DModel&) const = default;
  int id = 0;
  std::string name, pose;
  // The only flag of this record, which has no isEnable.
  bool visible = false;
  float posX = 0, posY = 0, posZ = 0, scale = 0, ang = 0, fintime = 0;
  std::string idle, mtn, mtnLoop, face, head, eye;
  std::string symName;
  float symValue = 0;
  std::string breath, ear, tail, hair;
  float opaValue = 0;
  template <class V>
  void Columns(V&& v) {
    v("id", id);
    v("name", name);
    v("pose", pose);
    v("visible", visible);
    v("posX", posX);
    v("posY", posY);
    v("posZ", posZ);
    v("scale", scale);
    v("ang", ang);
    v("fintime", fintime);
    v("idle", idle);
    v("mtn", mtn);
    v("mtnLoop", mtnLoop);
    v("face", face);
    v("head", head);
    v("eye", eye);
    v("symName", symName);
    v("symValue", symValue);
    v("breath", breath);
    v("ear", ear);
    v("tail", tail);
    v("hair", hair);
    v("opaValue", opaValue);
  }
};

// Calls f.template operator()<T>() for each element table's record type, in the director's order
// of reading them.
template <class F>
void ForEachElementRecord(F&& f) {
  // The explicit template call is needed because T appears in no argument and cannot be deduced; a
  // lambda written with its own template parameter list fits. The same f object is used
  // throughout, so state it gathers carries from one type to the next.
  f.template operator()<directorBackGround>();
  f.template operator()<directorEffBGMovePart>();
  f.template operator()<directorEffBGShade>();
  f.template operator()<directorEffFGShade>();
  f.template operator()<directorEffFGMoveShade>();
  f.template operator()<directorEffMainViewShade>();
  f.template operator()<directorEffAnime>();
  f.template operator()<directorEffSDObj>();
  f.template operator()<directorEffCG>();
  f.template operator()<directorEffMov>();
  f.template operator()<directorFullScreenMov>();
  f.template operator()<directorEffParticle>();
  f.template operator()<directorSEBGM>();
  f.template operator()<directorSEEff>();
  f.template operator()<directorSE2Eff>();
  f.template operator()<directorShake>();
  f.template operator()<directorCamera>();
  // directorText is not visited, as it is no element table. A new element type needs a line here
  // and one in the KOMA_ELEMENT_QUERIES list of story_queries.cpp, or its row queries will not
  // link.
  f.template operator()<directorL2DModel>();
}

}  // namespace koma::game
