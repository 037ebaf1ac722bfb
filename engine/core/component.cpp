// Component state changes and the timers and tasks they hand to their scene.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace koma::engine {

// Passes a component's timers, tasks, activation changes and destruction to the scene of its
// owning object, which must be set before most of these calls. New timers and tasks are dropped
// once the component is destroyed.
Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; the scene is told just when the switch really
  // starts or stops the component.
  if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
  if (enabled) object_->scene().OnActivated(this);
  else object_->scene().OnDeactivated(this);
}

void Component::Invoke(std::function<void()> operation, double delaySeconds) {
  if (destroyed_) return;
  object_->scene().AddTimer(this, std::move(operation), delaySeconds);
}
void Component::CancelInvokes() { object_->scene().CancelTimers(this); }

void Component::StartTask(Task task) {
  if (destroyed_) return;
  object_->scene().AddTask(this, std::move(task));
}
void Component::StopTasks() { object_->scene().CancelTasks(this); }

void Component::Destroy() { object_->scene().ScheduleDestroy(this); }

}  // namespace koma::engine
