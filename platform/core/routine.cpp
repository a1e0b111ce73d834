#include "platform/core/routine.h"

#include <algorithm>

namespace dm {

namespace {
// Waits compare in double game time with a little slack, so that a wait of
// one second at 60 frames per second ends on the 60th frame, not the 61st.
constexpr double kTimeSlack = 1e-6;
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) {
    child.task->current = handle_;
    child.task->wait = RoutineTask::Wait::kNone;
  }
  return handle_;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->current = h;
  task->wait = RoutineTask::Wait::kSeconds;
  task->wakeAt = task->scheduler->gameTime() + static_cast<double>(seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->current = h;
  task->wait = RoutineTask::Wait::kFrame;
  task->wakeFrame = task->scheduler->frame() + 1;
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Handle owner, Routine routine) {
  auto top = routine.Release();
  if (!top) return RoutineHandle();
  auto task = std::make_unique<RoutineTask>();
  task->scheduler = this;
  task->id = nextId_++;
  task->owner = owner;
  task->top = top;
  task->current = top;
  top.promise().task = task.get();
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));

  RoutineTask* outer = running_;
  running_ = raw;
  raw->current.resume();
  running_ = outer;
  if (raw->top.done() || raw->stopRequested) {
    Finish(*raw);
    return RoutineHandle();
  }
  return RoutineHandle(raw->id);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (!task.top) return;
  if (&task == running_) {
    // Cannot destroy a coroutine frame from inside itself; finish after it suspends.
    task.stopRequested = true;
    return;
  }
  auto top = std::exchange(task.top, {});
  top.destroy();
  task.current = {};
  ++deadCount_;
  if (onTaskEnded) onTaskEnded(context_, task.owner);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& task : tasks_) {
    if (task->id == handle.id() && task->top) {
      Finish(*task);
      return;
    }
  }
}

uint32_t RoutineScheduler::StopOwnedBy(Handle owner) {
  uint32_t stopped = 0;
  for (auto& task : tasks_) {
    if (task->top && task->owner == owner) {
      Finish(*task);
      ++stopped;
    }
  }
  return stopped;
}

void RoutineScheduler::StopAll() {
  for (auto& task : tasks_) Finish(*task);
  Compact();
}

void RoutineScheduler::ResumeReady(double gameTime, uint64_t frame) {
  SetTime(gameTime, frame);
  const size_t count = tasks_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    RoutineTask* task = tasks_[i].get();
    if (!task->top) continue;
    bool ready = task->wait == RoutineTask::Wait::kSeconds ? gameTime + kTimeSlack >= task->wakeAt
                                                           : frame >= task->wakeFrame;
    if (!ready) continue;
    // Owners stop their routines when they go; this catches any that slipped through.
    if (!ownerAlive_(context_, task->owner)) {
      Finish(*task);
      continue;
    }
    task->wait = RoutineTask::Wait::kNone;
    running_ = task;
    task->current.resume();
    running_ = nullptr;
    if (task->top.done() || task->stopRequested) Finish(*task);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (deadCount_ == 0 || running_ != nullptr) return;
  std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return !t->top; });
  deadCount_ = 0;
}

}  // namespace dm
