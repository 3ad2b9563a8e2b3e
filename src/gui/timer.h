#pragma once
// TTimer: fires OnTimer every Interval milliseconds while Enabled, as long
// as it has a handler. Its QTimer (and with it the GUI) starts only then;
// it fires while Qt handles events (ShowModal, ProcessMessages, dialogs).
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

 private:
  void update();
  void fire();
  bool enabled_ = true;
  uint32_t interval_ = 1000;
  TMethod onTimer_;
  QTimer* timer_ = nullptr;
  bool firing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

extern const ClassDescription kTimerClass;

}  // namespace pasrun
