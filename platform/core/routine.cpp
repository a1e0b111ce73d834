#include "platform/core/routine.h"

#include <algorithm>

namespace dm {

namespace {
// Waits compare in double game time with a little slack, so that a wait of
// one second at 60 frames per second ends on the 60th frame, not the 61st.
constexpr double kTimeSlack = 1e-6;

// Coroutine frames by size class of 64 bytes; larger ones go to the heap.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;

struct FramePool {
  std::vector<void*> free;
  std::size_t made = 0;
};

// Never destroyed: frames of routines still running at exit go back here
// after the lists would otherwise be gone.
FramePool& Frames(std::size_t sizeClass) {
  static auto* pools = new FramePool[kFrameClasses];
  return pools[sizeClass];
}

// A pool that runs dry grows by half again (at least four frames), with room
// in its list for every frame made: a battle reaching a new peak of routines
// allocates a few times early on instead of at every new peak, and handing a
// frame back never allocates.
void Grow(FramePool& pool, std::size_t sizeClass) {
  const std::size_t more = std::max<std::size_t>(4, pool.made / 2);
  pool.free.reserve(pool.made + more);
  for (std::size_t i = 0; i < more; ++i) {
    pool.free.push_back(::operator new(sizeClass* kFrameGrain));
    ++pool.made;
  }
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = (size + kFrameGrain - 1) / kFrameGrain;
  if (sizeClass >= kFrameClasses) return ::operator new(size);
  FramePool& pool = Frames(sizeClass);
  if (pool.free.empty()) Grow(pool, sizeClass);
  void* frame = pool.free.back();
  pool.free.pop_back();
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = (size + kFrameGrain - 1) / kFrameGrain;
  if (sizeClass >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  std::vector<void*>& list = Frames(sizeClass).free;
  try {
    list.push_back(frame);
  } catch (...) {
    ::operator delete(frame);
  }
}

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
  if (spare_.empty()) GrowSpare();
  std::unique_ptr<RoutineTask> task = std::move(spare_.back());
  spare_.pop_back();
  *task = RoutineTask{};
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

void RoutineScheduler::GrowSpare() {
  // By half again, like the frames, and with room in both lists for every
  // task made, so that starting and compacting never allocate in between.
  const size_t more = std::max<size_t>(4, tasksMade_ / 2);
  tasks_.reserve(tasksMade_ + more);
  spare_.reserve(tasksMade_ + more);
  for (size_t i = 0; i < more; ++i) {
    spare_.push_back(std::make_unique<RoutineTask>());
    ++tasksMade_;
  }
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
  // Finished tasks wait in spare_ for the next Start; the rest keep their order.
  size_t kept = 0;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (!tasks_[i]->top) {
      spare_.push_back(std::move(tasks_[i]));
      continue;
    }
    if (kept != i) tasks_[kept] = std::move(tasks_[i]);
    ++kept;
  }
  tasks_.resize(kept);
  deadCount_ = 0;
}

}  // namespace dm
