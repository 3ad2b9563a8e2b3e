#pragma once
// TWinControl: a control that holds child controls (Controls, ControlCount),
// lays out the aligned ones, keeps the tab order and takes the focus.
//
// Align layout: the visible children with Align top, then bottom, then left,
// then right, then client, each kind in creation order, take their edge of
// what is left of the client area (alignRect); it runs again whenever the
// client area or an aligned child changes, unless DisableAlign holds it.
#include <cstdint>
#include <vector>

#include "gui/control.h"

namespace pasrun {

class TBrush;

class TWinControl : public TControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TWinControl(TComponent* owner = nullptr);
  ~TWinControl() override;

  // ---- children, in z-order (the last is on top)
  int32_t ControlCount() const { return static_cast<int32_t>(controls_.size()); }
  TControl* Controls(int32_t index) const;  // EListError when out of range
  const std::vector<TControl*>& controls() const { return controls_; }
  // Makes `control` a child (as setting its Parent does).
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(TControl* control) const;  // a child at any depth, or itself

  // ---- align layout
  void DisableAlign() { ++alignDisabled_; }
  void EnableAlign();
  void Realign() { alignControls(); }
  // The client area the aligned children share (inside borders and
  // captions a class draws).
  virtual TRect alignRect() const { return clientRect(); }
  void alignControls();
  // A child's bounds, visibility or alignment changed.
  virtual void childChanged(TControl& child, bool geometry);

  // ---- focus and tab order
  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  int32_t TabOrder() const;
  void SetTabOrder(int32_t value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  // The focusable children in tab order.
  const std::vector<TWinControl*>& tabList() const { return tabList_; }

  // ---- the window
  bool HandleAllocated() const { return handleAllocated(); }
  void HandleNeeded() { handleNeeded(); }
  // The native window id (the widget becomes a native window).
  int32_t Handle();
  int32_t HelpContext() const { return helpContext_; }
  void SetHelpContext(int32_t value) { helpContext_ = value; }
  void ScaleBy(int32_t multiplier, int32_t divider);
  void ScrollBy(int32_t deltaX, int32_t deltaY);
  // Re-applies enabled state and visibility of the children.
  void UpdateControlState();
  // The Brush property: a TBrush in the colour in effect; changing its
  // colour sets the control's Color.
  TBrush* Brush() const;

  // Key events as the binder delivers them: OnKeyDown, OnKeyPress, OnKeyUp
  // (the form's first when it has KeyPreview). `key`/`ch` may be changed
  // (0 swallows the key). Each returns false when the control was freed.
  bool keyDown(uint16_t& key, SetBits shift);
  bool keyPress(char& ch);
  bool keyUp(uint16_t& key, SetBits shift);
  // Enter and Escape for the form's default and cancel buttons; true when
  // the key was used.
  bool dialogKey(uint16_t key, int qtKey);
  // Whether Enter, Tab or arrows belong to this control rather than to the
  // form (a memo with WantReturns, for instance).
  virtual bool wantsKey(int qtKey) const { return false; }
  // Keys the control's widget must not get when the form did not use them
  // (Enter in a memo without WantReturns).
  virtual bool blocksKey(int qtKey) const { return false; }
  // Whether the control takes the focus at all (clicked, or by SetFocus);
  // TabStop decides whether Tab reaches it.
  virtual bool takesFocus() const { return false; }

 protected:
  void resized() override;
  void freeChildControls() override;
  void parentColorChanged() override;
  void parentFontChanged() override;
  void parentShowHintChanged() override;
  // Creates the widgets of the children under clientWidget().
  void createChildWidgets();
  // Applies the tab order to the widgets of the whole window.
  void applyTabOrder();
  void applyFocusPolicy();
  void widgetCreatedForChildren();

  friend class TControl;

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = false;
  int32_t helpContext_ = 0;
  int alignDisabled_ = 0;
  bool aligning_ = false;

 private:
  void syncBrush() const;
  mutable gui::OwnedObject<TBrush> brush_;
  mutable bool syncingBrush_ = false;
};

extern const ClassDescription kWinControlClass;

// TGraphicControl: a control without a window of its own in the class
// library; here it has a light widget that its parent's window contains.
class TGraphicControl : public TControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TGraphicControl(TComponent* owner = nullptr) : TControl(owner) {}
};

// TCustomControl: a windowed control that paints itself (panels, ...).
class TCustomControl : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomControl(TComponent* owner = nullptr) : TWinControl(owner) {}
};

extern const ClassDescription kGraphicControlClass;
extern const ClassDescription kCustomControlClass;

}  // namespace pasrun
