#pragma once
// Script event handlers as the GUI classes fire them.
//
// A handler is a script procedure (bridge MakeEventMethod); when it ends with
// an error, the error stays with its executor. The GUI passes it on: every
// member a script calls that may fire events (directly, or by letting Qt
// deliver events) is bound through guarded<Fn>, which fails the script's
// call when a handler fired during it failed, so the handler's error reaches
// the script there (and a try block around the call catches it). Until that
// call returns, no further handler runs, so a modal loop or ProcessMessages
// is left at once.
//
// After the run the executor is done: the after-run clean-up mutes all
// handlers (MutedScriptEvents) before it frees what the script left.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "bridge/host_adapter.h"
#include "objects/object.h"

namespace pasrun::gui {

// True while handlers must not run: muted, or a handler failed during the
// guarded call in progress.
bool scriptEventsBlocked();

// Fires a GUI event unless handlers are blocked. Arguments as fireEvent.
template <class... Args>
void fireScriptEvent(const TMethod& method, Args&... args) {
  if (!method.Code || scriptEventsBlocked()) return;
  fireEvent(method, args...);
}

// Mutes every handler while it lives.
class MutedScriptEvents {
 public:
  MutedScriptEvents();
  ~MutedScriptEvents();
  MutedScriptEvents(const MutedScriptEvents&) = delete;
  MutedScriptEvents& operator=(const MutedScriptEvents&) = delete;
};

// One guarded call: notes the handler failures so far; failed() tells
// whether a handler failed since (failures an inner guarded call already
// passed on do not count again).
class GuardedCall {
 public:
  GuardedCall();
  ~GuardedCall();
  GuardedCall(const GuardedCall&) = delete;
  GuardedCall& operator=(const GuardedCall&) = delete;
  bool failed() const;
};

// True when a handler failed since the innermost guarded call began (for
// loops that must end when that happens).
bool handlerFailedInGuardedCall();

namespace detail {

template <class R>
using GuardedResult = std::conditional_t<std::is_void_v<R>, HostStatus, HostResult<std::remove_cvref_t<R>>>;

template <class R, class Call>
GuardedResult<R> runGuarded(Call&& call) {
  GuardedCall guard;
  if constexpr (std::is_void_v<R>) {
    call();
    if (guard.failed()) return HostStatus::failed();
    return {};
  } else {
    auto value = call();
    if (guard.failed()) return HostStatus::failed();
    return value;
  }
}

template <auto Fn, class F = decltype(Fn)>
struct Guarded;

template <auto Fn, class C, class R, class... A>
struct Guarded<Fn, R (C::*)(A...)> {
  static GuardedResult<R> call(C* self, A... a) {
    return runGuarded<R>([&]() -> R { return (self->*Fn)(std::forward<A>(a)...); });
  }
};
template <auto Fn, class C, class R, class... A>
struct Guarded<Fn, R (C::*)(A...) const> {
  static GuardedResult<R> call(C* self, A... a) {
    return runGuarded<R>([&]() -> R { return (self->*Fn)(std::forward<A>(a)...); });
  }
};
template <auto Fn, class S, class R, class... A>
struct Guarded<Fn, R (*)(S*, A...)> {
  static GuardedResult<R> call(S* self, A... a) {
    return runGuarded<R>([&]() -> R { return Fn(self, std::forward<A>(a)...); });
  }
};

}  // namespace detail

// The guarded form of a member function (or of a free function taking the
// object first), for binding::method / binding::property rows.
template <auto Fn>
inline constexpr auto guarded = &detail::Guarded<Fn>::call;

}  // namespace pasrun::gui
