// DirectorReviewMainCtrl: the page arithmetic, start-up, page changes, filling the cells and
// the voice replay of the backlog panel.
#include "game/ui/ingame/director_review_main_ctrl.h"

#include <charconv>
#include <climits>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/story_records.h"
#include "game/director/director_text_ctrl_links.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game {

// --- The page arithmetic ---

namespace review_pages {

int LastPage(int textNo, int startTextNo, int perPage) { return (textNo - startTextNo + perPage) / perPage; }

std::array<int, 3> LinesOfPage(int page, int textNo, int startTextNo, int perPage) {
  const int lastPage = LastPage(textNo, startTextNo, perPage);
  if (page < lastPage) {
    const int last = startTextNo + page * perPage - 1;
    return {perPage, last - perPage + 1, last};
  }
  const int count = textNo - startTextNo - (lastPage - 1) * perPage + 1;
  return {count, textNo - count + 1, textNo};
}

int Clamp(int page, int lastPage) {
  if (page <= 0) page = 1;
  return page > lastPage ? lastPage : page;
}

std::optional<int> ReadTyped(std::string_view typed) {
  const bool negative = !typed.empty() && typed.front() == '-';
  const std::string_view digits = typed.substr(!typed.empty() && (negative || typed.front() == '+') ? 1 : 0);
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (end != digits.data() + digits.size()) return std::nullopt;
  // A number too long for the range still means "the first page" or "the last page".
  if (error == std::errc::result_out_of_range || value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace review_pages

namespace {

constexpr const char* kVoiceFolder = "Sound/Voice/";

// The parts of `entry` between the separators, empty parts dropped.
std::vector<std::string> SplitEntry(const std::string& entry, const std::string& separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (from <= entry.size()) {
    const size_t at = entry.find(separator, from);
    const size_t end = at == std::string::npos ? entry.size() : at;
    if (end > from) parts.push_back(entry.substr(from, end - from));
    if (at == std::string::npos) break;
    from = at + separator.size();
  }
  return parts;
}

// A line shown in the read lines' colour: its dialogue's colour tag changed, or the whole line
// (a narration, which has none) put in one.
std::string InReadLineColor(const std::string& line) {
  const std::string dialogueTag = std::string("[color=") + kBacklogDialogueColor + "]";
  const std::string readTag = std::string("[color=") + DirectorReviewMainCtrl::kReadLineColor + "]";
  if (const size_t at = line.find(dialogueTag); at != std::string::npos)
    return line.substr(0, at) + readTag + line.substr(at + dialogueTag.size());
  return readTag + line + "[/color]";
}

template <class T>
T* PanelPart(toolkit::UIObject* panel, std::string_view name) {
  return panel ? dynamic_cast<T*>(panel->FindDescendant(name)) : nullptr;
}

}  // namespace

// --- Start-up ---

void DirectorReviewMainCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("pageNo", pageNo);
  v.Field("startTextNoInScene", startTextNoInScene);
  v.Field("maxTextNoPerPage", maxTextNoPerPage);
}

void DirectorReviewMainCtrl::Start() {
  if (maxTextNoPerPage < 1) {
    engine().Fail("DirectorReviewMainCtrl in scene \"" + scene().name() +
                  "\": maxTextNoPerPage must be at least 1, not " + std::to_string(maxTextNoPerPage));
    maxTextNoPerPage = 1;
  }
  FindLinks();
  pageNo = GetMaxPageNo();
  if (dataLink_) dataLink_->InitReviewText(maxTextNoPerPage);
  SubBtnInit();
  ReviewTextListInit();
}

void DirectorReviewMainCtrl::FindLinks() {
  dataBase = scene().FindWithTag("DataBase");
  dataLink_ = dataBase ? dataBase->GetComponent<DataLink>() : nullptr;
  records_ = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr;
  if (engine::GameObject* replay = scene().FindWithTag("ReplayVoice"))
    replayVoiceRes = replay->GetComponent<engine::AudioSource>();
  toolkit::UIComponent* mainPanel = UIPanelRootOf(gameObject());
  panelOnDisp = mainPanel ? dynamic_cast<toolkit::UIComponent*>(mainPanel->GetChild("ReviewMainPanel")) : nullptr;
  panelOnDispCtrl = panelOnDisp ? panelOnDisp->GetController("fadeCtrl") : nullptr;
  reviewPageNum = PanelPart<toolkit::UIText>(panelOnDisp, "ReviewPageNum");
  reviewTextList = PanelPart<toolkit::UIList>(panelOnDisp, "ReviewTextList");
}

void DirectorReviewMainCtrl::SubBtnInit() {
  btnPageUp = PanelPart<toolkit::UIButton>(panelOnDisp, "BtnPageUp");
  btnPageDown = PanelPart<toolkit::UIButton>(panelOnDisp, "BtnPageDown");
  if (btnPageUp) btnPageUp->onClick.Add(this, &DirectorReviewMainCtrl::OnPageUp);
  if (btnPageDown) btnPageDown->onClick.Add(this, &DirectorReviewMainCtrl::OnPageDown);
}

void DirectorReviewMainCtrl::ReviewTextListInit() {
  if (reviewTextList) {
    toolkit::UIPackages& packages = toolkit::UIToolkit::Of(engine()).packages();
    for (int i = 0; i < maxTextNoPerPage; ++i) {
      std::shared_ptr<toolkit::UIComponent> cell = packages.CreateObject("AVGUI", "ReviewTextCell");
      if (!cell) break;
      cell->name = "ReviewTextCell" + std::to_string(i);
      reviewTextList->AddItem(std::move(cell));
    }
  }
  reviewPageNumInput = PanelPart<toolkit::UIInputField>(panelOnDisp, "SetReviewPage");
  if (reviewPageNumInput) reviewPageNumInput->onChanged.Add(this, &DirectorReviewMainCtrl::OnPageTyped);
}

void DirectorReviewMainCtrl::SetStartTextNoInScene(int startCutNo) {
  if (dataLink_) startTextNoInScene = dataLink_->GetTextNoByInputCutNo(startCutNo);
}

// --- Pages ---

void DirectorReviewMainCtrl::ReviewTextInit() {
  // A number typed at an earlier opening would stand beside a different page.
  if (reviewPageNumInput) reviewPageNumInput->SetText("");
  PageNoInput(GetMaxPageNo());
}

void DirectorReviewMainCtrl::PageNoAdd(int add) { PageNoInput(pageNo + add); }

void DirectorReviewMainCtrl::PageNoInput(int page) {
  const int maxPageNo = GetMaxPageNo();
  pageNo = review_pages::Clamp(page, maxPageNo);
  ReviewTextShow(GetOnShowTextInfo());
  ReviewPageNoDisplayInput(pageNo, maxPageNo);
}

void DirectorReviewMainCtrl::OnPageTyped() {
  if (!reviewPageNumInput) return;
  if (std::optional<int> typed = review_pages::ReadTyped(reviewPageNumInput->text())) PageNoInput(*typed);
}

int DirectorReviewMainCtrl::GetMaxPageNo() {
  const int textNo = dataLink_ ? dataLink_->GetTextNo() : 0;
  return review_pages::LastPage(textNo, startTextNoInScene, maxTextNoPerPage);
}

std::array<int, 3> DirectorReviewMainCtrl::GetOnShowTextInfo() {
  const int textNo = dataLink_ ? dataLink_->GetTextNo() : 0;
  return review_pages::LinesOfPage(pageNo, textNo, startTextNoInScene, maxTextNoPerPage);
}

void DirectorReviewMainCtrl::ReviewTextShow(const std::array<int, 3>& lines) {
  if (panelOnDispCtrl) panelOnDispCtrl->SetSelectedPage("Out");
  static const std::vector<std::string> kNoEntries;
  const auto& entries = dataLink_ ? dataLink_->GetReviewText(lines[1], lines[2]) : kNoEntries;
  ReviewTextInput(entries, lines[0], lines[1]);
  if (reviewTextList) reviewTextList->ScrollToTop();
  if (panelOnDispCtrl) panelOnDispCtrl->SetSelectedPage("In");
}

void DirectorReviewMainCtrl::ReviewTextInput(const std::vector<std::string>& textInput, int textNum, int firstTextNo) {
  if (!reviewTextList) return;
  for (int i = 0; i < maxTextNoPerPage; ++i) {
    reviewTextCell = reviewTextList->GetItem(static_cast<size_t>(i));
    if (!reviewTextCell) break;
    reviewText = PanelPart<toolkit::UIText>(reviewTextCell, "ReviewText");
    btnReplayInReview = PanelPart<toolkit::UIButton>(reviewTextCell, "BtnReplayInReview");
    const bool filled = i < textNum && static_cast<size_t>(i) < textInput.size();
    FillCell(filled ? &textInput[static_cast<size_t>(i)] : nullptr, filled && LineReadBefore(firstTextNo + i));
    FitCellToText();
  }
}

// An entry's first part is the line shown, its second the voice to replay; no entry empties
// the cell.
void DirectorReviewMainCtrl::FillCell(const std::string* entry, bool readBefore) {
  reviewTextInfo = entry ? SplitEntry(*entry, voiceDeteSign.front()) : std::vector<std::string>();
  if (readBefore && !reviewTextInfo.empty()) reviewTextInfo[0] = InReadLineColor(reviewTextInfo[0]);
  if (reviewText) reviewText->SetText(reviewTextInfo.empty() ? std::string() : reviewTextInfo[0]);
  if (!btnReplayInReview) return;
  const bool voiced = reviewTextInfo.size() > 1;
  btnReplayInReview->SetVisible(voiced);
  if (!voiced) return;
  btnReplayInReview->data = reviewTextInfo[1];
  btnReplayInReview->onClick.Add(this, &DirectorReviewMainCtrl::ReplayVoiceInReview);
}

// The cell keeps its width and takes the height of its text with the text's top margin
// repeated below it; its background "bg" follows. A cell without a line folds away, so that a
// short page shows no blank cards.
void DirectorReviewMainCtrl::FitCellToText() {
  if (!reviewTextCell || !reviewText) return;
  reviewText->EnsureLayout();
  const bool empty = reviewText->text().empty();
  const float height = empty ? 0 : reviewText->height() + 2 * reviewText->position().y;
  reviewTextCell->SetSize({reviewTextCell->width(), height});
  if (toolkit::UIObject* bg = reviewTextCell->GetChild("bg")) {
    bg->SetSize({bg->width(), height});
    bg->SetVisible(!empty);
  }
}

bool DirectorReviewMainCtrl::LineReadBefore(int textNo) const { return records_ && records_->IsLineReadBefore(textNo); }

void DirectorReviewMainCtrl::ReviewPageNoDisplayInput(int pageNoNow, int maxPageNo) {
  if (reviewPageNum) reviewPageNum->SetText(std::to_string(pageNoNow) + "/" + std::to_string(maxPageNo));
}

void DirectorReviewMainCtrl::ReplayVoiceInReview(toolkit::UIEvent& event) {
  const toolkit::UIObject* button = event.sender;
  if (!replayVoiceRes || !button || button->data.empty()) return;
  if (replayVoiceRes->SetClip(kVoiceFolder + button->data)) replayVoiceRes->Play();
}

// --- Keys and the wheel ---

void DirectorReviewMainCtrl::LateUpdate() {
  TurnPageByKeysAndWheel();
  if (!reviewTextList) return;
  listScrollBefore_ = reviewTextList->scrollPosition();
  listMaxScrollBefore_ = reviewTextList->maxScroll();
}

// Runs after the UI root has scrolled the list for this frame's wheel, so the list's end is
// judged by where it stood before.
void DirectorReviewMainCtrl::TurnPageByKeysAndWheel() {
  if (!panelOnDisp || !panelOnDisp->shownInHierarchy()) return;
  const engine::Input& input = engine().input;
  const float wheel = input.wheelDelta();
  // Turned away from the player: towards the top of the list and earlier lines.
  const bool wheelUpAtTop = wheel > 0 && listScrollBefore_ <= 0;
  const bool wheelDownAtBottom = wheel < 0 && listScrollBefore_ >= listMaxScrollBefore_;
  if (input.GetKeyDown(engine::Key::kPageUp) || wheelUpAtTop) TurnPageTo(pageNo - 1);
  else if (input.GetKeyDown(engine::Key::kPageDown) || wheelDownAtBottom) TurnPageTo(pageNo + 1);
}

// Unlike the buttons, a key held or a wheel turned on at the first or the last page does not
// play the page's appearance again and again.
void DirectorReviewMainCtrl::TurnPageTo(int page) {
  if (review_pages::Clamp(page, GetMaxPageNo()) != pageNo) PageNoInput(page);
}

}  // namespace koma::game
