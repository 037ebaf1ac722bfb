// Controller: page selection, applying gears and running page actions.
#include "toolkit/core/controller.h"

#include <algorithm>

#include "toolkit/core/gear.h"
#include "toolkit/core/transition.h"
#include "toolkit/core/ui_component.h"

namespace koma::toolkit {

// Keeps the selected page index and passes each change on to gears, transitions and listeners, in
// that order. Selection by name goes through PageIndex to SetSelectedIndex, which does the work.
// Gears are held by plain pointer and told when the controller goes away.
Controller::Controller(UIComponent* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)) {}

Controller::~Controller() {
  for (Gear* g : gears_) g->ForgetController();
}

int Controller::PageIndex(std::string_view page) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == page) return static_cast<int>(i);
  return -1;
}

const std::string& Controller::selectedPage() const {
  // A static string, so the returned reference stays valid when the index is out of range, as with
  // no pages.
  static const std::string kNone;
  return selected_ >= 0 && selected_ < static_cast<int>(pages_.size()) ? pages_[selected_] : kNone;
}

bool Controller::SetSelectedPage(std::string_view page) {
  const int index = PageIndex(page);
  return index >= 0 && SetSelectedIndex(index);
}

bool Controller::SetSelectedIndex(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size()) || index == selected_) return false;
  // Both indices are updated before anything is notified, so gears and listeners already see the
  // new page.
  previous_ = selected_;
  selected_ = index;
  // Works on a copy, so a gear added or removed while the gears are applied does not upset the
  // loop.
  const auto gears = gears_;
  for (Gear* g : gears) g->Apply(true);
  for (const Action& action : actions_) {
    if (action.page != index || !owner_) continue;
    // An action whose transition is not found is skipped.
    if (Transition* t = owner_->GetTransition(action.transition)) action.stop ? t->Stop() : t->Play();
  }
  UIEvent event;
  event.sender = owner_;
  event.target = owner_;
  onChanged.Call(event);
  return true;
}

void Controller::RemoveGear(Gear* gear) { std::erase(gears_, gear); }

}  // namespace koma::toolkit
