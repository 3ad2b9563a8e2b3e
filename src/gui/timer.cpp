/*
 * Runs a script handler periodically through a QTimer that is made on first need. The setters for
 * the switch, the interval and the handler all end in update(), which compares the wanted state
 * with the running one, starts or stops the QTimer and reports only real transitions. Timeouts
 * arrive in fire(), which guards against re-entry and against the handler destroying the object.
 */
#include "gui/timer.h"

#include <QTimer>
#include <algorithm>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/gui_application.h"
#include "gui/gui_objects.h"
#include "gui/script_events.h"

namespace pasrun {

namespace {
const PropertyInfo kTimerProperties[] = {
    publishedProperty<&TTimer::Enabled, &TTimer::SetEnabled>("Enabled", "Boolean"),
    publishedProperty<&TTimer::Interval, &TTimer::SetInterval>("Interval", "Cardinal"),
    publishedProperty<&TTimer::OnTimer, &TTimer::SetOnTimer>("OnTimer", "TNotifyEvent"),
};
}  // namespace

const TClass& TTimer::classRecord() {
  static const TClass record{"TTimer", &TComponent::classRecord(), kTimerProperties,
                             [](TComponent* owner) -> TObject* { return new TTimer(owner); }};
  return record;
}

constinit const ClassDescription kTimerClass{&TTimer::classRecord, {}};

TTimer::TTimer(TComponent* owner) : TComponent(owner) { gui::trackGuiObject(this); }

// Clearing alive_ tells a fire() still on the stack that the object is gone.
TTimer::~TTimer() {
  *alive_ = false;
  gui::untrackGuiObject(this);
  QTimer* timer = timer_;
  timer_ = nullptr;
  if (timer) timer->stop();
  gui::releaseObject(timer);
}

void TTimer::SetEnabled(bool value) {
  enabled_ = value;
  update();
}

void TTimer::SetInterval(uint32_t value) {
  interval_ = value;
  update();
}

void TTimer::SetOnTimer(const TMethod& value) {
  onTimer_ = value;
  update();
}

bool TTimer::running() const { return timer_ && timer_->isActive(); }

void TTimer::update() {
  // Taken before start or stop below, since both change what running() returns.
  const bool wasRunning = running();
  const bool wanted = enabled_ && interval_ > 0 && onTimer_.Code;
  if (!wanted) {
    if (timer_) timer_->stop();
    if (wasRunning) notify(onStopTimer_);
    return;
  }
  if (!timer_) {
    gui::guiApplication();
    timer_ = new QTimer();
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fire(); });
  }
  // Starting an active QTimer restarts its wait, so each setter call that leaves the timer wanted
  // begins a full interval again. QTimer takes an int, so 3000000000 is cut to 2147483647.
  timer_->start(static_cast<int>(std::min<uint32_t>(interval_, 0x7FFFFFFF)));
  if (!wasRunning) notify(onStartTimer_);
}

void TTimer::notify(const TMethod& handler) {
  TObject* sender = this;
  gui::fireScriptEvent(handler, sender);
}

void TTimer::fire() {
  // A handler that runs longer than the interval does not run again
  // inside itself (a modal loop in the handler lets Qt fire the timer).
  if (firing_) return;
  gui::DispatchScope scope;
  firing_ = true;
  // The local copy keeps the flag itself readable after the member alive_ has been destroyed.
  const std::shared_ptr<const bool> alive = alive_;  // a handler may free the timer
  TObject* sender = this;
  gui::fireScriptEvent(onTimer_, sender);
  // firing_ belongs to the object, so it may be written only while the object still exists.
  if (*alive) firing_ = false;
}

}  // namespace pasrun
