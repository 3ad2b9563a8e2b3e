#pragma once
// TSpinEdit: a whole number with up and down arrows (QSpinBox). MinValue
// and MaxValue bound Value; equal bounds (the default 0 and 0 too) mean no
// bound at all, so every value is kept. Bounds given the wrong way round
// bound the value between them all the same. A change of the bounds brings
// Value inside them. The user's changes fire OnChange.
#include <cstdint>

#include "forms/kind_controls/kind_control.h"

namespace pasrun {

class TSpinEdit : public TKindControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TSpinEdit(TComponent* owner = nullptr);

  int32_t MinValue() const { return minValue_; }
  void SetMinValue(int32_t value);
  int32_t MaxValue() const { return maxValue_; }
  void SetMaxValue(int32_t value);
  int32_t Value() const { return value_; }
  void SetValue(int32_t value);
  bool limited() const { return minValue_ != maxValue_; }

  bool takesFocus() const override { return true; }

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  int colorRole() const override;

 private:
  int32_t limitedValue(int32_t value) const;
  void apply();
  int32_t minValue_ = 0;
  int32_t maxValue_ = 0;
  int32_t value_ = 0;
  bool syncing_ = false;
};

}  // namespace pasrun
