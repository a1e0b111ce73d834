/*
 * Hands over to the standard header where there is one, and otherwise fills namespace std with the
 * traits, handles, trivial awaiters and hash that coroutines need. A handle is a bare pointer to a
 * coroutine frame and owns nothing: copies share the frame, and destroying it through one leaves
 * the others dangling. Typed handles derive from the void one and add no data, so they turn into
 * coroutine_handle<> by copying that pointer.
 */
#pragma once
// The standard coroutine names the timed routines use. A standard library
// that has only the pre-standard <experimental/coroutine> (the browser
// build's) gets them here, made on the compiler's coroutine builtins as the
// standard header makes them, so the routines are written once against std::.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <functional>
#include <type_traits>

namespace dm::coroutine_detail {
// Stays empty for a Result with no promise_type, so naming coroutine_traits for such a type is no
// error in itself; only asking it for promise_type is.
template <typename Result, typename = void>
struct PromiseOf {};
template <typename Result>
struct PromiseOf<Result, std::void_t<typename Result::promise_type> > {
  using promise_type = typename Result::promise_type;
};
}  // namespace dm::coroutine_detail

namespace std {

template <typename Result, typename... Args>
struct coroutine_traits : dm::coroutine_detail::PromiseOf<Result> {};

template <typename Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(nullptr_t) noexcept {}
  static constexpr coroutine_handle from_address(void* address) noexcept {
    coroutine_handle h;
    h.frame_ = address;
    return h;
  }
  constexpr void* address() const noexcept { return frame_; }
  constexpr explicit operator bool() const noexcept { return frame_ != nullptr; }
  // Valid only while the coroutine is suspended, and not on an empty handle: the builtin reads the
  // frame.
  bool done() const { return __builtin_coro_done(frame_); }
  void operator()() const { resume(); }
  void resume() const { __builtin_coro_resume(frame_); }
  void destroy() const { __builtin_coro_destroy(frame_); }

 protected:
  void* frame_ = nullptr;
};

template <typename Promise>
struct coroutine_handle : coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(nullptr_t) noexcept {}
  static coroutine_handle from_promise(Promise& promise) noexcept {
    coroutine_handle h;
    // The promise lies inside the frame at an offset that depends on its alignment. The last
    // argument picks the direction: true goes from promise to frame, false in promise() goes from
    // frame to promise. Both must pass the same alignment, or the addresses do not match.
    h.frame_ = __builtin_coro_promise(&promise, alignof(Promise), true);
    return h;
  }
  static constexpr coroutine_handle from_address(void* address) noexcept {
    coroutine_handle h;
    h.frame_ = address;
    return h;
  }
  Promise& promise() const {
    return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
  }
};

inline bool operator==(coroutine_handle<> a, coroutine_handle<> b) noexcept {
  return a.address() == b.address();
}

struct noop_coroutine_promise {};

// Stands for a coroutine that does nothing: resuming or destroying it has no effect and it is
// never done. An await_suspend that must return a handle can return this one to resume nobody.
template <>
struct coroutine_handle<noop_coroutine_promise> : coroutine_handle<void> {
  constexpr explicit operator bool() const noexcept { return true; }
  constexpr bool done() const noexcept { return false; }
  constexpr void operator()() const noexcept {}
  constexpr void resume() const noexcept {}
  constexpr void destroy() const noexcept {}
  noop_coroutine_promise& promise() const noexcept {
    return *static_cast<noop_coroutine_promise*>(
        __builtin_coro_promise(frame_, alignof(noop_coroutine_promise), false));
  }

 private:
  friend coroutine_handle noop_coroutine() noexcept;
  explicit coroutine_handle(void* frame) noexcept { frame_ = frame; }
};

using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;

inline noop_coroutine_handle noop_coroutine() noexcept {
  return noop_coroutine_handle(__builtin_coro_noop());
}

struct suspend_always {
  constexpr bool await_ready() const noexcept { return false; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

struct suspend_never {
  constexpr bool await_ready() const noexcept { return true; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

template <typename Promise>
struct hash<coroutine_handle<Promise> > {
  size_t operator()(const coroutine_handle<Promise>& h) const noexcept {
    return hash<void*>()(h.address());
  }
};

}  // namespace std
#endif
