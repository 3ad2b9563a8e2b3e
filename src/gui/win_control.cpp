/*
 * Manages a control's children and what follows from having them: their widgets, aligned bounds,
 * tab order, inherited colour, font and hint settings, and the route of key events. controls_
 * holds the children and tabList_ the windowed ones among them; InsertControl and RemoveControl
 * keep both lists in step with the child's parent_. Resizing, insertion, removal and EnableAlign
 * all lead to alignControls for the layout. A script handler may free the control in the middle of
 * a method, so several methods take aliveFlag() first and test it before they touch a member
 * again.
 */
#include "gui/win_control.h"

#include <QWidget>
#include <algorithm>
#include <memory>

#include "bridge/class_description.h"
#include "gui/drag_manager.h"
#include "gui/form.h"
#include "gui/graphics_objects.h"
#include "gui/script_events.h"
#include "gui/virtual_keys.h"

namespace pasrun {

namespace {

using namespace binding;
using gui::guarded;

TControl* winControlControls(TWinControl* self, int32_t index) { return self->Controls(index); }
bool winControlShowing(TWinControl* self) { return self->Showing(); }

// The names under which scripts reach the members. A property entry with one function can be read
// but not set, as Handle, Showing, Controls and ControlCount; a second function is the setter.
constexpr MemberBinding kWinControlMembers[] = {
    method<&TWinControl::CanFocus>("CanFocus"),
    method<&TWinControl::Focused>("Focused"),
    method<&TWinControl::HandleAllocated>("HandleAllocated"),
    method<&TWinControl::HandleNeeded>("HandleNeeded"),
    method<guarded<&TWinControl::EnableAlign>>("EnableAlign"),
    method<guarded<&TWinControl::RemoveControl>>("RemoveControl"),
    method<guarded<&TWinControl::InsertControl>>("InsertControl"),
    method<guarded<&TWinControl::Realign>>("Realign"),
    method<guarded<&TWinControl::ScaleBy>>("ScaleBy"),
    method<guarded<&TWinControl::ScrollBy>>("ScrollBy"),
    virtualMethod<guarded<&TWinControl::SetFocus>>("SetFocus"),
    method<&TWinControl::ContainsControl>("ContainsControl"),
    method<&TWinControl::DisableAlign>("DisableAlign"),
    method<&TWinControl::UpdateControlState>("UpdateControlState"),
    property<&TWinControl::Handle>("Handle"),
    property<&winControlShowing>("Showing"),
    property<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder"),
    property<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop"),
    property<&winControlControls>("Controls"),
    property<&TWinControl::ControlCount>("ControlCount"),
    property<&TWinControl::HelpContext, &TWinControl::SetHelpContext>("HelpContext"),
};

}  // namespace

namespace {
const PropertyInfo kWinControlProperties[] = {
    publishedProperty<&TWinControl::Brush>("Brush", "TBrush"),
};
}  // namespace

// The record is a local static built on the first call, and building it calls the parent's
// classRecord(). The base record is therefore ready before the derived one, whatever order the
// source files are initialised in.
const TClass& TWinControl::classRecord() {
  static const TClass record{"TWinControl", &TControl::classRecord(), kWinControlProperties, nullptr};
  return record;
}

const TClass& TGraphicControl::classRecord() {
  static const TClass record{"TGraphicControl", &TControl::classRecord(), {}, nullptr};
  return record;
}

const TClass& TCustomControl::classRecord() {
  static const TClass record{"TCustomControl", &TWinControl::classRecord(), {}, nullptr};
  return record;
}

// These hold the address of classRecord, not its result, so constinit can fix them at compile time
// without building a record.
constinit const ClassDescription kWinControlClass{&TWinControl::classRecord, kWinControlMembers};
constinit const ClassDescription kGraphicControlClass{&TGraphicControl::classRecord, {}};
constinit const ClassDescription kCustomControlClass{&TCustomControl::classRecord, {}};

// ------------------------------------------------------------- lifetime

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner), brush_([this](TBrush& brush) {
        // A colour set on the brush is passed on to SetColor. syncBrush writes in the other
        // direction, from control to brush, and sets syncingBrush_ meanwhile so that its write
        // does not come back here as a SetColor call.
        brush.setChangeObserver([this] {
          if (TBrush* b = brush_.existing(); b && !syncingBrush_) SetColor(b->Color());
        });
      }) {}

TWinControl::~TWinControl() {
  // Deleted without Free: the children go with it.
  while (!controls_.empty()) {
    TControl* child = controls_.back();
    // Unlinked before the delete: a windowed child's destructor takes itself out of
    // parent_->tabList_ when parent_ is set, and here that list belongs to an object already being
    // torn down.
    controls_.pop_back();
    child->parent_ = nullptr;
    delete child;
  }
  if (parent_) {
    auto& tabs = parent_->tabList_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  }
}

void TWinControl::freeChildControls() {
  while (!controls_.empty()) {
    TControl* child = controls_.back();
    if (child->destroying()) {
      // Being freed further up the stack (its owner goes): let it go here.
      RemoveControl(child);
      continue;
    }
    child->Free();
    // A child that Free left in the list is dropped here; otherwise back() would give the same
    // pointer again and the loop would not end.
    if (!controls_.empty() && controls_.back() == child) controls_.pop_back();
  }
}

// ------------------------------------------------------------- children

TControl* TWinControl::Controls(int32_t index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return controls_[static_cast<std::size_t>(index)];
}

// The checks come before the first change, so a refused insertion leaves the control with its old
// parent. Null and a control that is already a child here are ignored.
void TWinControl::InsertControl(TControl* control) {
  if (!control || control->parent_ == this) return;
  if (control == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A cycle of parents would make the walks up parent_, such as the search for the root in
  // applyTabOrder, run forever.
  if (auto* win = dynamic_cast<TWinControl*>(control); win && win->ContainsControl(this))
    throw EInvalidOperation("A control cannot have one of its children as its parent");
  // Must happen while parent_ still names the old parent, since RemoveControl ignores a control
  // whose parent_ is another one.
  if (control->parent_) control->parent_->RemoveControl(control);
  controls_.push_back(control);
  control->parent_ = this;
  if (auto* win = dynamic_cast<TWinControl*>(control)) tabList_.push_back(win);
  // Told once parent_ is in place, because the new parent may have another colour or font. A child
  // with its own setting is left alone.
  if (control->parentColor_) control->parentColorChanged();
  if (control->parentFont_) control->parentFontChanged();
  if (handleAllocated()) {
    control->destroyWidget();  // made for another parent
    control->handleNeeded();
    applyTabOrder();
  } else {
    control->destroyWidget();
  }
  childChanged(*control, control->align_ != alNone);
}

void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->parent_ != this) return;
  control->destroyWidget();
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (auto* win = dynamic_cast<TWinControl*>(control))
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), win), tabList_.end());
  control->parent_ = nullptr;
  // parentForm() starts from this control, so it still finds the form although the child is
  // already unlinked. The layout comes last and covers the remaining children; an unaligned child
  // took no space, so its removal moves nothing.
  if (TForm* form = parentForm()) form->controlRemoved(*control);
  if (!destroying() && control->align_ != alNone) alignControls();
}

bool TWinControl::ContainsControl(TControl* control) const {
  // Walks up from the argument, so the cost is its depth and not the number of children. Null
  // gives false.
  for (const TControl* c = control; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

void TWinControl::createChildWidgets() {
  // A copy: a widget's creation fires nothing, but stay safe.
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children) child->handleNeeded();
}

// The children need widgets before they are laid out or chained. A nested control leaves the tab
// order to the topmost one, whose single pass covers the whole window after the nested widgets
// have been requested.
void TWinControl::widgetCreatedForChildren() {
  applyFocusPolicy();
  createChildWidgets();
  alignControls();
  if (!parent_) applyTabOrder();
}

void TWinControl::childChanged(TControl&, bool geometry) {
  if (geometry) alignControls();
}

// ----------------------------------------------------------------- align

void TWinControl::EnableAlign() {
  // DisableAlign calls nest: after two of them the first EnableAlign just counts down and the
  // second lays out. A surplus call at zero does nothing.
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) alignControls();
}

// Each aligned child cuts its strip off r and the next one gets the rest. In a 200 x 100 area a
// top child 20 high gets (0, 0, 200, 20), a left child 50 wide then gets (0, 20, 50, 80), and a
// client child the remaining (50, 20, 150, 80), as left, top, width, height.
void TWinControl::alignControls() {
  // Moving a child can lead back here; aligning_ ends such a nested call at once and leaves the
  // work to the outer pass.
  if (aligning_ || alignDisabled_ > 0 || destroying()) return;
  aligning_ = true;
  const auto alive = aliveFlag();
  std::vector<TControl*> order = controls_;
  // controls_ is in z-order, which need not be creation order, so a copy is sorted. The copy also
  // keeps order[i] and flags[i] matched when a handler changes controls_ during the pass.
  std::stable_sort(order.begin(), order.end(),
                   [](const TControl* a, const TControl* b) { return a->creationOrder() < b->creationOrder(); });
  std::vector<std::shared_ptr<const bool>> flags;
  for (TControl* c : order) flags.push_back(c->aliveFlag());
  TRect r = alignRect();
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (!*alive) return;  // a handler freed this control
      if (!*flags[i]) continue;
      TControl* c = order[i];
      // The parent is tested again because a handler may have moved the child elsewhere after the
      // copy was made.
      if (c->align_ != kind || !c->visible_ || c->parent_ != this) continue;
      // The edges can cross when the children need more room than there is: a top child 120 high
      // in an area of 100 leaves -20, which becomes a height of 0 for the next ones.
      const int32_t width = std::max(r.Right - r.Left, 0), height = std::max(r.Bottom - r.Top, 0);
      switch (kind) {
        case alTop:
          c->setBoundsQuietly(r.Left, r.Top, width, c->height_);
          // The height is read after the call, so the edge moves by the size the child has now. A
          // child freed by the call takes no space and must not be read.
          if (*flags[i]) r.Top += c->height_;
          break;
        case alBottom:
          c->setBoundsQuietly(r.Left, r.Bottom - c->height_, width, c->height_);
          if (*flags[i]) r.Bottom -= c->height_;
          break;
        case alLeft:
          c->setBoundsQuietly(r.Left, r.Top, c->width_, height);
          if (*flags[i]) r.Left += c->width_;
          break;
        case alRight:
          c->setBoundsQuietly(r.Right - c->width_, r.Top, c->width_, height);
          if (*flags[i]) r.Right -= c->width_;
          break;
        default:
          // r is not reduced here, so several client children get the same rectangle and lie over
          // each other.
          c->setBoundsQuietly(r.Left, r.Top, width, height);
          break;
      }
    }
  }
  aligning_ = false;
}

void TWinControl::resized() {
  const auto alive = aliveFlag();
  alignControls();
  if (*alive) TControl::resized();
}

// ---------------------------------------------------- inherited settings

TBrush* TWinControl::Brush() const {
  // A brush made by this call does not have the control's colour yet. One that existed before is
  // kept up to date through syncBrush and is returned as it is.
  const bool made = brush_.existing() != nullptr;
  TBrush* brush = brush_.get();
  if (!made) syncBrush();
  return brush;
}

void TWinControl::syncBrush() const {
  TBrush* brush = brush_.existing();
  if (!brush) return;
  syncingBrush_ = true;
  brush->SetColor(effectiveColor());
  syncingBrush_ = false;
}

void TWinControl::parentColorChanged() {
  syncBrush();
  TControl::parentColorChanged();
  const std::vector<TControl*> children = controls_;
  // A windowed child repeats this for its own children, so the change runs down the tree and stops
  // at controls with a colour of their own.
  for (TControl* child : children)
    if (child->parentColor_) child->parentColorChanged();
}

void TWinControl::parentFontChanged() {
  TControl::parentFontChanged();
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children)
    if (child->parentFont_) child->parentFontChanged();
}

void TWinControl::parentShowHintChanged() {
  TControl::parentShowHintChanged();
  for (TControl* child : controls_)
    if (child->parentShowHint_) child->parentShowHintChanged();
}

// ------------------------------------------------------- focus, tab order

bool TWinControl::CanFocus() const {
  // Visible and enabled up to its form (the form itself may still be
  // hidden: its active control takes the focus when it shows).
  TForm* form = parentForm();
  if (!form) return false;
  for (const TControl* c = this; c && c != form; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

bool TWinControl::Focused() const { return widget() && widget()->hasFocus(); }

void TWinControl::SetFocus() {
  TForm* form = parentForm();
  if (!form) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  form->FocusControl(this);
}

int32_t TWinControl::TabOrder() const {
  if (!parent_) return -1;
  const auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void TWinControl::SetTabOrder(int32_t value) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The control is already out of the list, so the largest index is the size without it. With A,
  // B, C, moving A to 1 gives B, A, C, and moving it to 5 is clamped to 2 and gives B, C, A.
  const auto index = static_cast<std::size_t>(std::clamp<int32_t>(value, 0, static_cast<int32_t>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
  applyTabOrder();
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  applyFocusPolicy();
}

void TWinControl::applyFocusPolicy() {
  if (!widget()) return;
  // StrongFocus takes the focus by Tab and by click, ClickFocus by click alone.
  Qt::FocusPolicy policy = !takesFocus() ? Qt::NoFocus : tabStop_ ? Qt::StrongFocus : Qt::ClickFocus;
  widget()->setFocusPolicy(policy);
}

// Starts at the topmost parent because Qt chains the widgets of a whole window. A control comes
// before its own children and those before its next sibling: a panel P holding A, followed by B,
// gives P, A, B. A control without a widget is left out of the chain, but its children are still
// visited.
void TWinControl::applyTabOrder() {
  const TWinControl* root = this;
  while (root->parent_) root = root->parent_;
  if (!root->widget()) return;
  std::vector<QWidget*> chain;
  auto collect = [&](auto& self, const TWinControl& parent) -> void {
    for (TWinControl* child : parent.tabList_) {
      if (child->widget()) chain.push_back(child->widget());
      self(self, *child);
    }
  };
  collect(collect, *root);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ------------------------------------------------------------- the window

int32_t TWinControl::Handle() {
  QWidget* w = handleNeeded();
  // The low 32 bits of the id are kept, and a value with the top one of them set comes out
  // negative.
  return static_cast<int32_t>(static_cast<std::uint32_t>(w->winId()));
}

void TWinControl::ScaleBy(int32_t multiplier, int32_t divider) {
  if (divider == 0 || multiplier == divider) return;
  // Multiplied in 64 bits so that the product cannot overflow before the division, which drops the
  // fraction: 15 scaled by 3 / 2 is 22.
  auto scale = [&](int32_t v) { return static_cast<int32_t>(static_cast<int64_t>(v) * multiplier / divider); };
  // Holds the layout until all children have their new size; otherwise each SetBounds could
  // realign siblings that are not scaled yet.
  DisableAlign();
  const auto alive = aliveFlag();
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children) {
    if (!*alive) return;
    child->SetBounds(scale(child->left_), scale(child->top_), scale(child->width_), scale(child->height_));
    // Inherited fonts are left to the parent they come from, so that they are not scaled once more
    // here. The result is kept at 1 or more, since division could bring a small size to 0.
    if (!child->parentFont_ && child->font_.size > 0) {
      FontSpec f = child->font_;
      f.size = std::max(scale(f.size), 1);
      child->SetFontSpec(f);
    }
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->ScaleBy(multiplier, divider);
  }
  if (*alive) EnableAlign();
}

void TWinControl::ScrollBy(int32_t deltaX, int32_t deltaY) {
  const auto alive = aliveFlag();
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children) {
    if (!*alive) return;
    child->SetBounds(child->left_ + deltaX, child->top_ + deltaY, child->width_, child->height_);
  }
}

void TWinControl::UpdateControlState() {
  for (TControl* child : controls_) {
    // Uses the child's own enabled_ flag, not that of its parents, then goes on to the children of
    // windowed ones.
    if (QWidget* w = child->widget()) w->setEnabled(child->enabled_);
    child->applyVisible();
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->UpdateControlState();
  }
}

// ------------------------------------------------------------------- keys

bool TWinControl::keyDown(uint16_t& key, SetBits shift) {
  const auto alive = aliveFlag();
  // Escape during a drag cancels the drag and is used up: neither the form nor the control gets an
  // event for it.
  if (key == gui::VK_ESCAPE && gui::dragSource()) {
    gui::endDrag(false);
    key = 0;
    return *alive;
  }
  TForm* form = parentForm();
  // The test against this keeps a form that has the focus itself from firing its handler twice. A
  // key set to 0 by the form ends the call before the control's own handler, still with true,
  // because the control is alive.
  if (form && form != this && form->KeyPreview()) {
    TObject* sender = form;
    gui::fireScriptEvent(form->handler(evKeyDown), sender, key, shift);
    if (!*alive) return false;
    if (key == 0) return true;
  }
  TObject* sender = this;
  gui::fireScriptEvent(handlers_[evKeyDown], sender, key, shift);
  return *alive;
}

bool TWinControl::keyPress(char& ch) {
  const auto alive = aliveFlag();
  TForm* form = parentForm();
  if (form && form != this && form->KeyPreview()) {
    TObject* sender = form;
    gui::fireScriptEvent(form->handler(evKeyPress), sender, ch);
    if (!*alive) return false;
    // A swallowed character also gives true, so the caller must look at ch as well as at the
    // result.
    if (ch == 0) return true;
  }
  TObject* sender = this;
  gui::fireScriptEvent(handlers_[evKeyPress], sender, ch);
  return *alive;
}

bool TWinControl::keyUp(uint16_t& key, SetBits shift) {
  const auto alive = aliveFlag();
  TForm* form = parentForm();
  if (form && form != this && form->KeyPreview()) {
    TObject* sender = form;
    gui::fireScriptEvent(form->handler(evKeyUp), sender, key, shift);
    if (!*alive) return false;
    if (key == 0) return true;
  }
  TObject* sender = this;
  gui::fireScriptEvent(handlers_[evKeyUp], sender, key, shift);
  return *alive;
}

bool TWinControl::dialogKey(uint16_t key, int qtKey) {
  if (key != gui::VK_RETURN && key != gui::VK_ESCAPE) return false;
  // The order decides who gets the key: a control that wants it, then for Enter the button that
  // has it, then the form's default or cancel button. What is left over is reported as used if
  // blocksKey says so.
  if (wantsKey(qtKey)) return false;
  if (key == gui::VK_RETURN && (buttonRoles() & kPushButton)) {
    Click();
    return true;
  }
  TForm* form = parentForm();
  if (form && form->clickDialogButton(key == gui::VK_RETURN ? kDefaultButton : kCancelButton)) return true;
  return blocksKey(qtKey);
}

}  // namespace pasrun
