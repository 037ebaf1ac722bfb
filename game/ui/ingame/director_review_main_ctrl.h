// DirectorReviewMainCtrl: the backlog panel of the story scene, a paged list of the dialogue
// lines read so far, from text number S (startTextNoInScene, 0: the story's first line) up to
// T, the text number of the line on the board (DataLink::GetTextNo).
//
// Pages hold maxTextNoPerPage lines (P, settable by the scene file, at least 1); the last page
// holds what is left, so page p always starts at text number S + (p − 1)·P and a page is one
// ranged query on the text-number index, whatever the story's length. The panel
// "ReviewMainPanel" of the UI panel on the component's own object holds the list
// "ReviewTextList" of P cells "ReviewTextCell" (package "AVGUI"), each with its text
// "ReviewText" and its replay button "BtnReplayInReview"; the page buttons "BtnPageUp"
// (earlier lines) and "BtnPageDown" (later ones); the counter "ReviewPageNum" ("3/7") and the
// page field "SetReviewPage". Each page shown selects "Out" then "In" on the panel's
// "fadeCtrl", which plays its appearance again.
//
// A line the player had read before this story scene started shows in the read lines' colour
// (kReadLineColor, its dialogue or, for a narration, the whole line); a line met for the first
// time keeps the entry's own colours. What was read comes from the player's records
// (UserIOLink on the same object as the cursor).
//
// Keys while the panel is shown: Page Up and Page Down turn the page; the wheel turns it when
// the list already stood at its end in the wheel's direction (at its top for earlier lines,
// at its bottom for later ones), so it first scrolls through a page of long lines.
//
// The in-game UI root opens the panel and calls ReviewTextInit (the last page). The cursor is
// the DataLink on the object tagged "DataBase"; replayed voices go to the audio source of the
// object tagged "ReplayVoice". Missing pieces are skipped. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/ui/ingame/ingame_ui_peers.h"

namespace koma::engine {
class AudioSource;
class GameObject;
}  // namespace koma::engine
namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
class UIInputField;
class UIList;
class UIObject;
class UIText;
struct UIEvent;
}  // namespace koma::toolkit

namespace koma::game {

class DataLink;
class UserIOLink;

// The page arithmetic of the backlog over text numbers S..T with P lines per page.
namespace review_pages {
// The last page M = (T − S + P) / P.
int LastPage(int textNo, int startTextNo, int perPage);
// The lines of page `page` of M (1..M): {count, first text number, last text number}.
std::array<int, 3> LinesOfPage(int page, int textNo, int startTextNo, int perPage);
// A requested page brought into 1..M.
int Clamp(int page, int lastPage);
// The page number typed into the page field: a decimal integer (an optional sign, then
// digits), saturated to the int range; none for any other text.
std::optional<int> ReadTyped(std::string_view typed);
}  // namespace review_pages

class DirectorReviewMainCtrl : public engine::Component, public ReviewTextPanel {
  KOMA_COMPONENT(DirectorReviewMainCtrl)

 public:
  engine::GameObject* dataBase = nullptr;
  engine::AudioSource* replayVoiceRes = nullptr;
  toolkit::UIComponent* panelOnDisp = nullptr;     // "ReviewMainPanel"
  toolkit::Controller* panelOnDispCtrl = nullptr;  // its "fadeCtrl"
  toolkit::UIButton *btnPageUp = nullptr, *btnPageDown = nullptr;
  toolkit::UIText* reviewPageNum = nullptr;
  toolkit::UIList* reviewTextList = nullptr;
  toolkit::UIObject* reviewTextCell = nullptr;     // the cell being filled
  toolkit::UIText* reviewText = nullptr;           // its "ReviewText"
  toolkit::UIButton* btnReplayInReview = nullptr;  // its "BtnReplayInReview"
  std::vector<std::string> reviewTextInfo;         // the parts of the entry being filled
  std::vector<std::string> voiceDeteSign{"#charvoi@"};
  toolkit::UIInputField* reviewPageNumInput = nullptr;  // "SetReviewPage"
  int pageNo = 1;
  int startTextNoInScene = 0;
  int maxTextNoPerPage = 12;
  // The read lines' dialogue: a muted grey-blue beside the unread lines' slate blue, dark enough
  // to read on the paper card.
  static constexpr const char* kReadLineColor = "#5a6479";

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;

  void ReviewTextInit() override;  // the last page
  // S = the text number of the line at or before `startCutNo`.
  void SetStartTextNoInScene(int startCutNo);

 private:
  void FindLinks();
  void SubBtnInit();
  void ReviewTextListInit();
  void PageNoAdd(int add);
  void PageNoInput(int page);
  int GetMaxPageNo();
  std::array<int, 3> GetOnShowTextInfo();  // {count, first, last} of pageNo
  void ReviewTextShow(const std::array<int, 3>& lines);
  // The cells filled from `textInput`, the first `textNum` of them, from text number `firstTextNo` on.
  void ReviewTextInput(const std::vector<std::string>& textInput, int textNum, int firstTextNo);
  void FillCell(const std::string* entry, bool readBefore);
  bool LineReadBefore(int textNo) const;
  void FitCellToText();
  void ReviewPageNoDisplayInput(int pageNoNow, int maxPageNo);
  void ReplayVoiceInReview(toolkit::UIEvent& event);

  void OnPageUp() { PageNoAdd(-1); }
  void OnPageDown() { PageNoAdd(1); }
  void OnPageTyped();
  void TurnPageByKeysAndWheel();
  void TurnPageTo(int page);

  DataLink* dataLink_ = nullptr;
  UserIOLink* records_ = nullptr;
  float listScrollBefore_ = 0;  // the list's scroll position as the frame began
  float listMaxScrollBefore_ = 0;
};

}  // namespace koma::game
