#pragma once
// TControl: the base of every visible element of a form.
//
// A control keeps its whole state as plain data (bounds, visibility,
// caption, colours, font, event handlers) and owns a Qt widget that mirrors
// it. The widget is made only when it is needed: when the control's form is
// shown, or when a member needs a real window (Handle, focus, measuring
// text, painting). A control whose parent has a widget gets one too, so a
// form's widgets are made together. Widgets feed what the user does back
// into the data (a resized window, typed text), so the widget can be
// destroyed and made again at any time without losing anything.
//
// Ownership: the owner (TComponent) frees what it owns; a windowed parent
// frees its child controls; freeing a control takes it out of its parent
// and owner. A control freed from inside one of its own event handlers is
// gone for the script at once; its widget is deleted once Qt no longer
// dispatches to it (control_binder.h).
//
// Events are fired through fireScriptEvent (script_events.h). Code that
// fires an event and goes on afterwards checks that the control still lives
// (a handler may free it): `auto alive = aliveFlag(); fire...; if (!*alive)`.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/owned_object.h"
#include "objects/component.h"
#include "objects/records.h"

class QWidget;
class QPainter;
class QPaintDevice;
class QEvent;
class QFont;

namespace pasrun {

struct ClassDescription;
class TWinControl;
class TForm;
class TFont;
class TCanvas;

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TDragMode : std::uint8_t { dmManual, dmAutomatic };
enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
// TEShiftState bits of TShiftState.
enum TShiftStateE : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

constexpr std::int32_t crDefault = 0;

namespace gui {
class ControlBinder;
}

// A control's font as data: empty name and size 0 mean the desktop's
// default; colour is a TColor; styles are the TFontStyles bits (fsBold,
// fsItalic, fsUnderline, fsStrikeOut).
struct FontSpec {
  std::string name;
  std::int32_t size = 0;                                       // points
  std::int32_t color = static_cast<std::int32_t>(0x80000008);  // clWindowText
  SetBits styles;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class TControl : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TControl(TComponent* owner = nullptr);
  ~TControl() override;
  void beforeDestruction() override;

  // ---- geometry (relative to the parent's client area; forms: on screen)
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetLeft(int32_t value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int32_t value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int32_t value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int32_t value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(int32_t x, int32_t y, int32_t w, int32_t h);
  // The client area's size: the whole control, less what a class keeps for
  // itself (a form's menu bar, scroll bars).
  int32_t ClientWidth() const { return clientRect().Right; }
  int32_t ClientHeight() const { return clientRect().Bottom; }
  void SetClientWidth(int32_t value) { SetWidth(value + width_ - ClientWidth()); }
  void SetClientHeight(int32_t value) { SetHeight(value + height_ - ClientHeight()); }
  virtual TRect clientRect() const { return {0, 0, width_, height_}; }
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);

  // ---- state
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  bool ShowHint() const;  // its own setting, or its parent's while ParentShowHint
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);
  int32_t Cursor() const { return cursor_; }
  void SetCursor(int32_t value);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool value) { ctl3D_ = value; }
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool value) { parentCtl3D_ = value; }

  // ---- parent
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* value);
  bool HasParent() const { return parent_ != nullptr; }
  // The form the control is on (itself for a form), or null.
  TForm* parentForm() const;
  // Visible, and so are its parents up to a shown form.
  bool Showing() const;

  // ---- text, colour, font
  // Caption and Text are the same text; controls that edit it read it back
  // from their widget.
  virtual std::string Text() const { return text_; }
  virtual void SetText(const std::string& value);
  int32_t GetTextLen() const { return static_cast<int32_t>(Text().size()); }
  // The text up to the buffer's first #0.
  void SetTextBuf(const std::string& buffer) { SetText(buffer.substr(0, buffer.find('\0'))); }
  int32_t Color() const { return color_; }
  void SetColor(int32_t value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  // The colour in effect (its parent's while ParentColor).
  int32_t effectiveColor() const;
  const FontSpec& fontSpec() const { return font_; }
  void SetFontSpec(const FontSpec& value);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  const FontSpec& effectiveFont() const;
  // The font in effect as Qt's (the desktop's default where it names none).
  QFont effectiveQFont() const;
  // The Font property: a TFont that always shows the font in effect (its
  // parent's while ParentFont); a change to it becomes the control's own
  // font and reaches the widget. Setting it copies the given font.
  TFont* Font() const;
  void SetFont(TFont* value);
  // The menus' TPopupMenu (control_menus.h), or null.
  TComponent* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* value);

  // ---- painting and order
  void Invalidate();
  void Repaint();
  void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // ---- coordinates
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;

  // ---- dragging (drag_manager.cpp)
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode value) { dragMode_ = value; }
  int32_t DragCursor() const { return dragCursor_; }
  void SetDragCursor(int32_t value) { dragCursor_ = value; }
  void BeginDrag(bool immediate);
  void EndDrag(bool drop);
  bool Dragging() const;

  // ---- events
  enum Event : std::uint8_t {
    evClick,
    evDblClick,
    evMouseDown,
    evMouseUp,
    evMouseMove,
    evDragDrop,
    evDragOver,
    evEndDrag,
    evStartDrag,
    evEnter,
    evExit,
    evKeyDown,
    evKeyPress,
    evKeyUp,
    evResize,
    evChange,
    evPaint,
    // The mouse entering and leaving the control (no published event of
    // the class library; host code connects them).
    evMouseEnter,
    evMouseLeave,
    kEventCount
  };
  const TMethod& handler(Event e) const { return handlers_[e]; }
  template <Event E>
  TMethod Handler() const {
    return handlers_[E];
  }
  template <Event E>
  void SetHandler(const TMethod& m) {
    handlers_[E] = m;
    handlerChanged(E);
  }
  // OnClick, as the user's click or a button's Click fires it.
  virtual void Click();

  // ---- the widget
  QWidget* widget() const { return widget_; }
  bool handleAllocated() const { return widget_ != nullptr; }
  // The widget, made now if needed (with its parent's and its own
  // children's). Starts the GUI. EInvalidOperation for a control that needs
  // a parent window and has none.
  QWidget* handleNeeded();
  // Where child widgets go (the widget itself unless a class has a client
  // part).
  virtual QWidget* clientWidget() const { return widget_; }
  // The widget's state is no longer wanted (its parent lost its own, or the
  // control has no parent any more); the data keep everything.
  void destroyWidget();
  // The binder of the widget: events from Qt arrive there.
  gui::ControlBinder* binder() const { return binder_; }

  // Called by the binder. Each returns false when the control was freed
  // during the call.
  bool mouseEvent(QEvent& event, QWidget& source);
  bool focusChanged(bool in);
  // The mouse entered (or left) the widget: OnMouseEnter or OnMouseLeave.
  bool mouseCrossed(bool entered) { return fireNotify(entered ? evMouseEnter : evMouseLeave); }
  // The focus came by a Qt::FocusReason (before OnEnter).
  virtual void focusArrived(int reason) {}
  // Any other event of the widget; true when it is consumed.
  virtual bool widgetEvent(QEvent& event);
  // Whether a left-button release inside the control is its OnClick
  // (controls whose widget signals its clicks say no).
  virtual bool clicksOnMouseUp() const { return true; }
  // A push button's part in its form's dialog keys: Enter clicks the
  // default button, Escape the cancel button.
  enum ButtonRole : std::uint8_t { kNoButtonRole = 0, kDefaultButton = 1, kCancelButton = 2, kPushButton = 4 };
  virtual std::uint8_t buttonRoles() const { return kNoButtonRole; }
  // A resize or move that Qt made (the user, the window manager).
  void widgetGeometryChanged();
  // Paints the control on `surface` (its widget or client part): the
  // class's own drawing, then OnPaint with the Canvas on the surface.
  void paintWidget(QWidget& surface);
  // The control's Canvas (canvas_hooks.h), made on first use; null while
  // no canvas class is plugged in.
  TPersistent* controlCanvas();
  // The Canvas property: the control canvas as a TCanvas (nil without one).
  TCanvas* Canvas() const;
  // The canvas if it has been made and the script has not freed it.
  TPersistent* liveCanvas() const;

  // Whether it lives: the flag turns false when it is destroyed.
  std::shared_ptr<const bool> aliveFlag() const { return alive_; }

  // Sequence number of creation, for the align order.
  std::uint64_t creationOrder() const { return creationOrder_; }

 protected:
  // The widget of this class, made as a child of `parent` (or top level for
  // null). The default is a plain surface that paints with paintWidget.
  virtual QWidget* createWidget(QWidget* parent);
  // The class's own drawing under OnPaint (bevels, shapes, pictures).
  virtual void paintBackground(QPainter&) {}
  // Gives a new widget the class's own state (after bounds, visibility,
  // font and colours are applied).
  virtual void widgetCreated() {}
  // Before the widget goes: read back what lives only in it.
  virtual void widgetDestroying() {}
  // Applies the bounds to the widget (forms override: frame position).
  virtual void applyBounds();
  virtual void applyVisible();
  virtual void applyPalette();
  // The palette role the control's Color paints (a QPalette::ColorRole).
  virtual int colorRole() const;
  // Whether the widget fills its background with Color.
  virtual bool fillsBackground() const { return true; }
  void applyFont();
  void applyToolTip();
  // Forgets what the script drew on the Canvas outside paint events.
  void discardDrawnOutside();
  // Size changed (from the script or from Qt): re-align children, OnResize.
  virtual void resized();
  // A handler was set or cleared (lets a class connect Qt signals lazily).
  virtual void handlerChanged(Event) {}
  // Whether the control's widget draws itself (a plain surface does not).
  virtual bool isTopLevel() const { return false; }
  // Parent changes, colour or font inherited changes.
  virtual void parentColorChanged();
  virtual void parentFontChanged();
  virtual void parentShowHintChanged() { applyToolTip(); }
  // The bounds without applying them or re-aligning (the align layout).
  void setBoundsQuietly(int32_t x, int32_t y, int32_t w, int32_t h);
  void Notification(TComponent* component, TOperation operation) override;
  // Fires a TNotifyEvent handler with this control as Sender; false when
  // the handler freed the control.
  bool fireNotify(Event e);
  // Steps of the destruction: first, while handlers still run (a form's
  // OnDestroy); then, muted, before the owned components go (a windowed
  // control frees its children).
  virtual void aboutToBeDestroyed() {}
  virtual void freeChildControls() {}
  bool destroying() const { return destroying_; }

  friend class TWinControl;
  friend class gui::ControlBinder;

  TWinControl* parent_ = nullptr;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string text_;
  int32_t color_ = static_cast<int32_t>(0x8000000F);  // clBtnFace
  bool parentColor_ = false;
  FontSpec font_;
  bool parentFont_ = true;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  int32_t cursor_ = crDefault;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  TDragMode dragMode_ = dmManual;
  int32_t dragCursor_ = -12;  // crDrag
  TComponent* popupMenu_ = nullptr;
  TPersistent* canvas_ = nullptr;
  std::uint64_t canvasSerial_ = 0;  // the canvas is known by its serial number
  std::array<TMethod, kEventCount> handlers_{};

 private:
  void releaseWidget();
  // The Font object and the control's font data kept in step.
  void syncFontObject() const;
  void fontObjectChanged();

  mutable gui::OwnedObject<TFont> fontObject_;
  mutable bool syncingFont_ = false;
  // The point size the Font object shows for the desktop's default size
  // (0: the control has a size of its own).
  mutable int32_t defaultFontSize_ = 0;
  QWidget* widget_ = nullptr;
  gui::ControlBinder* binder_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::uint64_t creationOrder_ = 0;
  bool destroying_ = false;
};

extern const ClassDescription kControlClass;

// EInvalidOperation: a member used in a state that does not allow it.
class EInvalidOperation : public HostError {
 public:
  using HostError::HostError;
};

}  // namespace pasrun
