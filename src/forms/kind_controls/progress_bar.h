#pragma once
// TProgressBar: a plain progress bar (QProgressBar) from Min to Max with the
// Position between them. Setting one bound past the other moves the other
// along, and Position always stays inside them.
#include <cstdint>

#include "forms/kind_controls/kind_control.h"

namespace pasrun {

class TProgressBar : public TKindControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TProgressBar(TComponent* owner = nullptr);

  int32_t Min() const { return min_; }
  void SetMin(int32_t value);
  int32_t Max() const { return max_; }
  void SetMax(int32_t value);
  int32_t Position() const { return position_; }
  void SetPosition(int32_t value);

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  bool fillsBackground() const override { return false; }

 private:
  void apply();
  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t position_ = 0;
};

}  // namespace pasrun
