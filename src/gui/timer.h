#pragma once
// TTimer: fires OnTimer every Interval milliseconds while Enabled, as long
// as it has a handler. Its QTimer (and with it the GUI) starts only then;
// it fires while Qt handles events (ShowModal, ProcessMessages, dialogs).
// Host code can hear the timer start and stop running (onStartTimer,
// onStopTimer): each change between running and not running, not a change
// of the interval of a running timer, and not its destruction.
#include <cstdint>
#include <memory>

#include "objects/component.h"

class QTimer;

namespace pasrun {

struct ClassDescription;

class TTimer : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TTimer(TComponent* owner = nullptr);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t value);
  TMethod OnTimer() const { return onTimer_; }
  void SetOnTimer(const TMethod& value);
  // The QTimer runs (for tests).
  bool running() const;
  // Not published: the class library's declarations have no such events.
  TMethod onStartTimer() const { return onStartTimer_; }
  void setOnStartTimer(const TMethod& value) { onStartTimer_ = value; }
  TMethod onStopTimer() const { return onStopTimer_; }
  void setOnStopTimer(const TMethod& value) { onStopTimer_ = value; }

 private:
  void update();
  void fire();
  void notify(const TMethod& handler);
  bool enabled_ = true;
  uint32_t interval_ = 1000;
  TMethod onTimer_;
  TMethod onStartTimer_;
  TMethod onStopTimer_;
  QTimer* timer_ = nullptr;
  bool firing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

extern const ClassDescription kTimerClass;

}  // namespace pasrun
