// Multi-frame tasks: C++20 coroutines that a component starts and the engine resumes once per
// frame until they finish. A task waits with `co_await NextFrame{}`, `co_await WaitSeconds{t}`
// (scaled frame time), `co_await WaitRealSeconds{t}` or `co_await WaitUntil{predicate}`.
// A task belongs to its component and is destroyed with it, without running further.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace koma::engine {

struct NextFrame {};
struct WaitSeconds {
  double seconds;
};
struct WaitRealSeconds {
  double seconds;
};
struct WaitUntil {
  std::function<bool()> done;
};

// What a suspended task is waiting for; the scheduler checks it each frame.
struct TaskWait {
  enum class Kind { kNextFrame, kScaledTime, kRealTime, kCondition } kind = Kind::kNextFrame;
  double until = 0;  // for the timed kinds: the clock value at which the wait ends
  double seconds = 0;
  std::function<bool()> condition;
};

class Task {
 public:
  struct promise_type {
    TaskWait wait;
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(NextFrame) {
      wait = {};
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = {TaskWait::Kind::kScaledTime, 0, w.seconds, {}};
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = {TaskWait::Kind::kRealTime, 0, w.seconds, {}};
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = {TaskWait::Kind::kCondition, 0, 0, std::move(w.done)};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace koma::engine
