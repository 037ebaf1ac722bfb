// Controller: a component's named pages, one of them selected. Selecting the page that is
// already selected changes nothing: no gear moves, no transition starts, no listener runs.
// A page change applies the controller's gears (tweened where they say so), then runs its
// actions (start or stop a transition of the component), then calls onChanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/events.h"

namespace koma::toolkit {

class Gear;
class UIComponent;

class Controller {
 public:
  Controller(UIComponent* owner, std::string name, std::vector<std::string> pages);
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::string>& pages() const { return pages_; }
  int PageIndex(std::string_view page) const;  // -1 when there is no such page
  int selectedIndex() const { return selected_; }
  int previousIndex() const { return previous_; }
  // The selected page's name; empty when the controller has no pages.
  const std::string& selectedPage() const;
  // Selects a page; false (and nothing changes) when it is already selected or unknown.
  bool SetSelectedIndex(int index);
  bool SetSelectedPage(std::string_view page);
  // Sets the page a new component starts on, without gears, actions or listeners.
  void SetInitialIndex(int index) { selected_ = index; }

  // An action: when `page` becomes selected, play (or stop) the component's transition.
  struct Action {
    int page = 0;
    std::string transition;
    bool stop = false;
  };
  void AddAction(Action action) { actions_.push_back(std::move(action)); }

  EventListeners onChanged;

  UIComponent* owner() const { return owner_; }
  // Gears bound to this controller register here to be applied on page changes.
  void AddGear(Gear* gear) { gears_.push_back(gear); }
  void RemoveGear(Gear* gear);

 private:
  UIComponent* owner_;
  std::string name_;
  std::vector<std::string> pages_;
  std::vector<Action> actions_;
  std::vector<Gear*> gears_;
  int selected_ = 0, previous_ = -1;
};

}  // namespace koma::toolkit
