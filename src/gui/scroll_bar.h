#pragma once
// TScrollBar: a scroll bar of its own (QScrollBar). Position changes fire
// OnChange (the script's too); the user's moves fire OnScroll first, whose
// handler may change the position they go to.
#include <cstdint>

#include "gui/scrolling_win_control.h"

namespace pasrun {

enum TScrollCode : std::uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

class TScrollBar : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TScrollBar(TComponent* owner = nullptr);

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind value);
  int16_t LargeChange() const { return largeChange_; }
  void SetLargeChange(int16_t value);
  int16_t SmallChange() const { return smallChange_; }
  void SetSmallChange(int16_t value);
  int32_t Min() const { return min_; }
  void SetMin(int32_t value) { SetParams(position_, value, max_); }
  int32_t Max() const { return max_; }
  void SetMax(int32_t value) { SetParams(position_, min_, value); }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t value) { SetParams(value, min_, max_); }
  // EInvalidOperation when max < min.
  void SetParams(int32_t position, int32_t min, int32_t max);
  TMethod OnScroll() const { return onScroll_; }
  void SetOnScroll(const TMethod& value) { onScroll_ = value; }

  bool takesFocus() const override { return true; }
  bool clicksOnMouseUp() const override { return false; }

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;

 private:
  void apply();
  TScrollBarKind kind_ = sbHorizontal;
  int16_t largeChange_ = 1;
  int16_t smallChange_ = 1;
  int32_t min_ = 0, max_ = 100, position_ = 0;
  TMethod onScroll_;
  bool syncing_ = false;
};

extern const ClassDescription kScrollBarClass;

}  // namespace pasrun
