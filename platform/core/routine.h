#pragma once
// Timed routines: C++20 coroutines that wait in game time.
//
//   dm::Routine Blink(Light* self) {
//     co_await dm::WaitSeconds{0.5f};   // half a second of game time
//     co_await dm::NextFrame{};         // exactly one frame
//     co_await OtherRoutine();          // runs another routine to its end
//   }
//   StartRoutine(Blink(this));
//
// A routine belongs to one component (the one it was started on). It stops,
// without resuming again, when that component's object is removed or switched
// off, or when the component stops it. Keep references to other objects in a
// routine as ObjectRef/Ref: after any wait they may have gone.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/handle.h"

namespace dm {

struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Frames come from a free list of their size, so a routine started
    // every frame (a hit flash) allocates nothing once the battle is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from inside another runs it as a nested step.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// Resumes once at least `seconds` of game time have passed.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass, whatever the time scale.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  bool IsNull() const { return id_ == 0; }

 private:
  uint64_t id_ = 0;
};

class RoutineScheduler;

struct RoutineTask {
  enum class Wait { kNone, kSeconds, kFrame };

  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;
  Handle owner;  // the component the routine belongs to
  std::coroutine_handle<Routine::promise_type> top;
  std::coroutine_handle<> current;  // innermost routine to resume
  Wait wait = Wait::kNone;
  double wakeAt = 0.0;
  uint64_t wakeFrame = 0;
  bool stopRequested = false;
};

// Owns every running routine of an engine. Routines resume in the order
// they were started.
class RoutineScheduler {
 public:
  using OwnerCheck = bool (*)(void* context, Handle owner);

  RoutineScheduler(void* context, OwnerCheck ownerAlive)
      : context_(context), ownerAlive_(ownerAlive) {}
  ~RoutineScheduler();

  // Runs the routine up to its first wait. Returns a null handle when it
  // finished without waiting.
  RoutineHandle Start(Handle owner, Routine routine);
  void Stop(RoutineHandle handle);
  // Stops every routine of the owner; returns how many were stopped.
  uint32_t StopOwnedBy(Handle owner);
  // Resumes every routine whose wait is over at this game time and frame.
  void ResumeReady(double gameTime, uint64_t frame);
  void StopAll();
  size_t running() const { return tasks_.size() - deadCount_; }

  // Used by the awaiters.
  double gameTime() const { return gameTime_; }
  uint64_t frame() const { return frame_; }
  void SetTime(double gameTime, uint64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
  }
  // Called when a task's count of owner routines drops.
  void (*onTaskEnded)(void* context, Handle owner) = nullptr;

 private:
  void Finish(RoutineTask& task);
  void Compact();
  void GrowSpare();

  void* context_;
  OwnerCheck ownerAlive_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<std::unique_ptr<RoutineTask>> spare_;  // finished tasks, reused by Start
  size_t tasksMade_ = 0;
  RoutineTask* running_ = nullptr;
  size_t deadCount_ = 0;
  uint64_t nextId_ = 1;
  double gameTime_ = 0.0;
  uint64_t frame_ = 0;
};

}  // namespace dm
