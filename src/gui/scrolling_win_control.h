#pragma once
// TScrollingWinControl: a windowed control whose client area scrolls (forms,
// scroll boxes), with its two TControlScrollBar objects.
//
// The client area is a QScrollArea whose content holds the children. With
// AutoScroll the scroll range follows the children that are not aligned
// (their right and bottom edges plus Margin); a scroll bar shows when its
// Visible is set and the range exceeds the visible client size. Children
// keep their Left and Top relative to the content, however it is scrolled.
#include <cstdint>

#include "gui/win_control.h"

class QScrollArea;
class QScrollBar;

namespace pasrun {

class TScrollingWinControl;
enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

class TControlScrollBar : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind) : control_(&control), kind_(kind) {}

  TScrollBarKind Kind() const { return kind_; }
  // The position while the bar shows, else 0.
  int32_t ScrollPos() const;
  uint16_t Margin() const { return margin_; }
  void SetMargin(uint16_t value);
  int16_t Increment() const { return increment_; }
  void SetIncrement(int16_t value);
  int32_t Range() const { return range_; }
  // Setting the range fixes it (AutoScroll then leaves it alone).
  void SetRange(int32_t value);
  int32_t Position() const;
  void SetPosition(int32_t value);
  bool Tracking() const { return tracking_; }
  void SetTracking(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);

  void Assign(TPersistent* source) override;
  // Whether the bar shows now (range beyond the visible size).
  bool isShowing() const;
  void setRangeFromChildren(int32_t value) { range_ = value; }
  QScrollBar* bar() const;
  void apply();

 private:
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  uint16_t margin_ = 0;
  int16_t increment_ = 8;
  int32_t range_ = 0;
  int32_t position_ = 0;
  bool tracking_ = false;
  bool visible_ = true;
  bool rangeFixed_ = false;
  friend class TScrollingWinControl;
};

class TScrollingWinControl : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TScrollingWinControl(TComponent* owner = nullptr);
  ~TScrollingWinControl() override;

  TControlScrollBar* HorzScrollBar() const { return horz_; }
  TControlScrollBar* VertScrollBar() const { return vert_; }
  void SetHorzScrollBar(TControlScrollBar* value) { horz_->Assign(value); }
  void SetVertScrollBar(TControlScrollBar* value) { vert_->Assign(value); }
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool value);
  // Scrolls so that the control (a child at any depth) is in view.
  void ScrollInView(TControl* control);

  QWidget* clientWidget() const override { return content_; }
  TRect clientRect() const override;
  QScrollArea* scrollArea() const { return scrollArea_; }
  // The visible client size and which bars show, from the ranges.
  struct ScrollLayout {
    int32_t width, height;
    bool horizontal, vertical;
  };
  ScrollLayout scrollLayout() const;
  // Recomputes the ranges (AutoScroll) and the content's size.
  void updateScrollRange();
  void childChanged(TControl& child, bool geometry) override;

 protected:
  // Makes the scroll area and its content under `parent`.
  QScrollArea* makeScrollArea(QWidget* parent);
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  void widgetDestroying() override;
  void resized() override;
  // The client area before scroll bars (forms take their menu bar off,
  // scroll boxes their border).
  virtual TRect plainClientRect() const { return {0, 0, width_, height_}; }

 private:
  TControlScrollBar* horz_;
  TControlScrollBar* vert_;
  bool autoScroll_ = true;
  QScrollArea* scrollArea_ = nullptr;
  QWidget* content_ = nullptr;
  bool updatingRange_ = false;
};

extern const ClassDescription kControlScrollBarClass;
extern const ClassDescription kScrollingWinControlClass;

}  // namespace pasrun
