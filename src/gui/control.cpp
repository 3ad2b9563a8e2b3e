/*
 * Keeps a control's state (bounds, colour, font, hint, cursor, text) in its own fields and carries
 * it to a Qt widget that is made only when needed. Setters store first and then call an apply step
 * that does nothing without a widget; handleNeeded runs those steps once the widget exists.
 * Colour, font and hint display can be inherited, so their effective values are found by climbing
 * the parent chain. Qt events come back through mouseEvent, focusChanged, widgetEvent and
 * paintWidget, which fire script handlers. A handler may destroy the control, so code that goes on
 * afterwards first tests a copy of the alive flag.
 */
#include "gui/control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "bridge/class_description.h"
#include "gui/canvas.h"
#include "gui/canvas_hooks.h"
#include "gui/control_binder.h"
#include "gui/control_menus.h"
#include "gui/drag_manager.h"
#include "gui/form.h"
#include "gui/graphics_objects.h"
#include "gui/gui_application.h"
#include "gui/gui_objects.h"
#include "gui/paint_surface.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "gui/text_buffers.h"
#include "gui/virtual_keys.h"
#include "gui/win_control.h"

namespace pasrun {
namespace {

// Raised before use, so the first control gets 1 and each later one a higher number; destroying a
// control does not give its number back.
std::uint64_t gCreationCounter = 0;

// Any number outside -1 to -21, 0 included, sets isDefault, so that SetCursor can unset the
// widget's cursor and let Qt use the inherited one. -2 also gives an arrow but is not the default:
// it forces the arrow even inside a parent with another cursor.
Qt::CursorShape cursorShape(int32_t cursor, bool& isDefault) {
  isDefault = false;
  switch (cursor) {
    case -1:
      return Qt::BlankCursor;
    case -2:
      return Qt::ArrowCursor;
    case -3:
      return Qt::CrossCursor;
    case -4:
      return Qt::IBeamCursor;
    case -5:
      return Qt::SizeAllCursor;
    case -6:
      return Qt::SizeBDiagCursor;
    case -7:
      return Qt::SizeVerCursor;
    case -8:
      return Qt::SizeFDiagCursor;
    case -9:
      return Qt::SizeHorCursor;
    case -10:
      return Qt::UpArrowCursor;
    case -11:
      return Qt::WaitCursor;
    case -12:
      return Qt::DragCopyCursor;
    case -13:
    case -18:
      return Qt::ForbiddenCursor;
    case -14:
      return Qt::SplitHCursor;
    case -15:
      return Qt::SplitVCursor;
    case -16:
      return Qt::DragMoveCursor;
    case -17:
    case -19:
      return Qt::BusyCursor;
    case -20:
      return Qt::WhatsThisCursor;
    case -21:
      return Qt::PointingHandCursor;
    default:
      isDefault = true;
      return Qt::ArrowCursor;
  }
}

// Starts from the application's font, so an empty name or a size of 0 or less keeps the desktop's.
// The four styles are set either way, so a bold desktop font turns plain when the settings lack
// style 0.
QFont qFontOf(const FontSpec& settings) {
  QFont font = QApplication::font();
  if (!settings.name.empty()) font.setFamily(QString::fromUtf8(settings.name));
  if (settings.size > 0) font.setPointSize(settings.size);
  font.setBold(settings.styles.contains(0));
  font.setItalic(settings.styles.contains(1));
  font.setUnderline(settings.styles.contains(2));
  font.setStrikeOut(settings.styles.contains(3));
  return font;
}

// The point size of the desktop's font (what a control without a size of
// its own shows): the running GUI's, else the class library's 8 points.
int32_t desktopPointSize() {
  // QApplication::font() is asked only when a real QApplication runs. Qt reports -1 for a font
  // sized in pixels, which also ends at the 8 below.
  if (gui::guiApplicationStarted() && qobject_cast<QApplication*>(QCoreApplication::instance()))
    if (const int size = QApplication::font().pointSize(); size > 0) return size;
  return 8;
}

// The empty name counts as default too. Seven is the length of "default", so other lengths are
// settled without making a copy; "DEFAULT" and "Default" both match.
bool isDefaultFontName(const std::string& name) {
  if (name.size() != 7) return name.empty();
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower == "default";
}

}  // namespace

// ------------------------------------------------------------------ members

namespace {

using namespace binding;
using gui::guarded;

// A class record without a create function, such as TControl's own, ends in an error here instead
// of a call through a null pointer.
TControl* controlCreate(const TClass& cls, TComponent* owner) {
  if (!cls.create) throw HostError("Cannot create an instance of the abstract class " + std::string(cls.name));
  return static_cast<TControl*>(cls.create(owner));
}

constexpr MemberBinding kControlMembers[] = {
    constructor<&controlCreate>("Create"),
    method<guarded<&TControl::BringToFront>>("BringToFront"),
    method<guarded<&TControl::Hide>>("Hide"),
    virtualMethod<&TControl::Invalidate>("Invalidate"),
    method<guarded<&TControl::Refresh>>("Refresh"),
    virtualMethod<guarded<&TControl::Repaint>>("Repaint"),
    method<guarded<&TControl::SendToBack>>("SendToBack"),
    method<guarded<&TControl::Show>>("Show"),
    virtualMethod<guarded<&TControl::Update>>("Update"),
    virtualMethod<guarded<&TControl::SetBounds>>("SetBounds"),
    method<&TControl::Dragging>("Dragging"),
    method<&TControl::HasParent>("HasParent"),
    method<guarded<&TControl::BeginDrag>>("BeginDrag"),
    method<&TControl::ClientToScreen>("ClientToScreen"),
    method<guarded<&TControl::EndDrag>>("EndDrag"),
    handWritten("GetTextBuf", TPSMemberKind::Method, gui::textBufferBinding<&TControl::Text>()),
    method<&TControl::GetTextLen>("GetTextLen"),
    method<guarded<&TControl::SetTextBuf>>("SetTextBuf"),
    method<&TControl::ScreenToClient>("ScreenToClient"),
    property<&TControl::Left, guarded<&TControl::SetLeft>>("Left"),
    property<&TControl::Top, guarded<&TControl::SetTop>>("Top"),
    property<&TControl::Width, guarded<&TControl::SetWidth>>("Width"),
    property<&TControl::Height, guarded<&TControl::SetHeight>>("Height"),
    property<&TControl::Align, guarded<&TControl::SetAlign>>("Align"),
    property<&TControl::ClientHeight, guarded<&TControl::SetClientHeight>>("ClientHeight"),
    property<&TControl::ClientWidth, guarded<&TControl::SetClientWidth>>("ClientWidth"),
    property<&TControl::Visible, guarded<&TControl::SetVisible>>("Visible"),
    property<&TControl::Enabled, guarded<&TControl::SetEnabled>>("Enabled"),
    property<&TControl::Parent, guarded<&TControl::SetParent>>("Parent"),
};

// Getter and setter are both picked by the same E, so a row cannot read one handler slot and write
// another.
template <TControl::Event E>
constexpr PropertyInfo controlEvent(std::string_view name, std::string_view type) {
  return publishedProperty<&TControl::Handler<E>, &TControl::SetHandler<E>>(name, type);
}

// Published: what the descendants declare with the same type (their
// declarations bind through these rows).
const PropertyInfo kControlProperties[] = {
    publishedProperty<&TControl::Hint, &TControl::SetHint>("Hint", "String"),
    publishedProperty<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", "Boolean"),
    publishedProperty<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint", "Boolean"),
    publishedProperty<&TControl::Cursor, &TControl::SetCursor>("Cursor", "TCursor"),
    publishedProperty<&TControl::Text, &TControl::SetText>("Caption", "String"),
    publishedProperty<&TControl::Color, &TControl::SetColor>("Color", "TColor"),
    publishedProperty<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor", "Boolean"),
    publishedProperty<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", "Boolean"),
    publishedProperty<&TControl::Ctl3D, &TControl::SetCtl3D>("Ctl3D", "Boolean"),
    publishedProperty<&TControl::ParentCtl3D, &TControl::SetParentCtl3D>("ParentCtl3D", "Boolean"),
    publishedProperty<&TControl::DragMode, &TControl::SetDragMode>("DragMode", "TDragMode"),
    publishedProperty<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", "TCursor"),
    publishedProperty<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", "TPopupMenu"),
    publishedProperty<&TControl::Font, &TControl::SetFont>("Font", "TFont"),
    publishedProperty<&TControl::Canvas>("Canvas", "TCanvas"),
    controlEvent<TControl::evClick>("OnClick", "TNotifyEvent"),
    controlEvent<TControl::evDblClick>("OnDblClick", "TNotifyEvent"),
    controlEvent<TControl::evMouseDown>("OnMouseDown", "TMouseEvent"),
    controlEvent<TControl::evMouseUp>("OnMouseUp", "TMouseEvent"),
    controlEvent<TControl::evMouseMove>("OnMouseMove", "TMouseMoveEvent"),
    controlEvent<TControl::evDragDrop>("OnDragDrop", "TDragDropEvent"),
    controlEvent<TControl::evDragOver>("OnDragOver", "TDragOverEvent"),
    controlEvent<TControl::evEndDrag>("OnEndDrag", "TEndDragEvent"),
    controlEvent<TControl::evStartDrag>("OnStartDrag", "TStartDragEvent"),
    controlEvent<TControl::evEnter>("OnEnter", "TNotifyEvent"),
    controlEvent<TControl::evExit>("OnExit", "TNotifyEvent"),
    controlEvent<TControl::evKeyDown>("OnKeyDown", "TKeyEvent"),
    controlEvent<TControl::evKeyPress>("OnKeyPress", "TKeyPressEvent"),
    controlEvent<TControl::evKeyUp>("OnKeyUp", "TKeyEvent"),
    controlEvent<TControl::evResize>("OnResize", "TNotifyEvent"),
    controlEvent<TControl::evChange>("OnChange", "TNotifyEvent"),
    controlEvent<TControl::evPaint>("OnPaint", "TNotifyEvent"),
};

}  // namespace

// The record is a local static, built on the first call. Its parent's record is fetched during
// that build, so the order in which source files are initialised does not matter.
const TClass& TControl::classRecord() {
  // Abstract in use: scripts create its descendants.
  static const TClass record{"TControl", &TComponent::classRecord(), kControlProperties, nullptr};
  return record;
}

// Holds the address of classRecord, not its result, which lets it be a compile-time constant that
// is usable before any dynamic initialisation.
constinit const ClassDescription kControlClass{&TControl::classRecord, kControlMembers};

// --------------------------------------------------------------- lifetime

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      fontObject_([this](TFont& font) { font.setChangeObserver([this] { fontObjectChanged(); }); }),
      creationOrder_(++gCreationCounter) {
  // With parentColor_ set, this colour only counts while there is no parent to ask; see
  // effectiveColor.
  color_ = gui::clWindow;
  parentColor_ = true;
  gui::trackGuiObject(this);
}

// The flag falls first: callers further up the stack may hold a copy of it and must learn that
// this object is gone before they touch a member.
TControl::~TControl() {
  *alive_ = false;
  // From here on the object leaves everything that still points to it: the tracking list, a
  // running drag and the parent's list.
  gui::untrackGuiObject(this);
  gui::cancelDragOf(this);
  if (TPersistent* canvas = liveCanvas()) canvas->Free();
  // Deleted without Free: still leave the parent and take the widget away.
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;  // the tab list: ~TWinControl
  }
  // After beforeDestruction the widget is gone already and this does nothing; it matters when the
  // object is deleted directly.
  releaseWidget();
}

// The orderly way down, while the object is still whole: children go first, then the link to the
// parent, then the widget. A second call, for example from a handler that frees the control again,
// throws instead of repeating these steps.
void TControl::beforeDestruction() {
  if (destroying_) throw EInvalidOperation("'" + Name() + "' is being destroyed already");
  destroying_ = true;
  aboutToBeDestroyed();
  // No handler runs while it goes (focus leaving, children going, ...).
  gui::MutedScriptEvents muted;
  gui::cancelDragOf(this);
  freeChildControls();
  TComponent::beforeDestruction();
  if (parent_) parent_->RemoveControl(this);
  destroyWidget();
}

// Answers the FreeNotification asked for in SetPopupMenu; without it popupMenu_ would dangle once
// the menu is freed.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

// ------------------------------------------------------------- the widget

QWidget* TControl::createWidget(QWidget* parent) { return new gui::PaintSurface(*this, parent); }

// Makes the widget on first demand, parents before children, because a Qt child widget needs its
// parent's client widget at creation. A control that has neither a parent nor top-level standing
// throws. Later calls return the same widget.
QWidget* TControl::handleNeeded() {
  if (widget_) return widget_;
  gui::guiApplication();
  QWidget* parentWidget = nullptr;
  if (parent_) {
    parent_->handleNeeded();
    // Creating the parent's widget runs widgetCreatedForChildren, which may have come back here
    // for this very control. Going on would make a second widget and lose the first.
    if (widget_) return widget_;  // made with its parent's children
    parentWidget = parent_->clientWidget();
  } else if (!isTopLevel()) {
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  }
  widget_ = createWidget(parentWidget);
  binder_ = new gui::ControlBinder(*this, *widget_);
  widget_->setMouseTracking(true);
  // Values set before the widget existed were only stored, so all of them are applied now.
  applyBounds();
  applyFont();
  applyPalette();
  applyToolTip();
  widget_->setEnabled(enabled_);
  SetCursor(cursor_);
  widgetCreated();
  if (auto* self = dynamic_cast<TWinControl*>(this)) self->widgetCreatedForChildren();
  // Comes last, so that the widget is shown with its bounds, font, colours and children in place.
  applyVisible();
  return widget_;
}

// widget_ is cleared before the widget is let go, so anything called during the release finds no
// widget and returns early. The binder is detached first, so it no longer links the control to a
// widget on its way out.
void TControl::releaseWidget() {
  if (!widget_) return;
  QWidget* w = widget_;
  widget_ = nullptr;
  if (binder_) binder_->detach();
  binder_ = nullptr;
  gui::releaseObject(w);
}

// Children go first because a Qt widget deletes its child widgets with it, which would leave the
// children's widget_ pointers dangling. The controls themselves stay, and handleNeeded can build
// new widgets for them.
void TControl::destroyWidget() {
  if (!widget_) return;
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* child : self->controls_) child->destroyWidget();
  // Called while widget_ is still valid, so an override can save what only the widget knows.
  widgetDestroying();
  releaseWidget();
}

void TControl::applyBounds() {
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

// A top-level control's visible_ is not passed on here, so creating its widget does not by itself
// show a window.
void TControl::applyVisible() {
  if (widget_ && !isTopLevel()) widget_->setVisible(visible_);
}

int TControl::colorRole() const { return QPalette::Window; }

// Built afresh from the parent widget's palette, or the application's for a window, so roles the
// control does not set follow its surroundings. An invalid colour leaves its role as inherited.
void TControl::applyPalette() {
  if (!widget_) return;
  QPalette palette = widget_->parentWidget() ? widget_->parentWidget()->palette() : QApplication::palette();
  const QColor background = gui::colorOf(effectiveColor(), palette);
  const auto role = static_cast<QPalette::ColorRole>(colorRole());
  if (background.isValid()) palette.setColor(role, background);
  const QColor text = gui::colorOf(effectiveFont().color, QApplication::palette());
  // Only the active and inactive groups take the font's colour; the disabled group is left alone,
  // so disabled text keeps its greyed look.
  if (text.isValid())
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::WindowText, text);
      palette.setColor(group, QPalette::Text, text);
      palette.setColor(group, QPalette::ButtonText, text);
    }
  widget_->setPalette(palette);
  // Filling needs both a control that wants it and a usable colour; otherwise what lies behind
  // shows through.
  widget_->setAutoFillBackground(fillsBackground() && background.isValid());
}

void TControl::applyFont() {
  if (!widget_) return;
  widget_->setFont(effectiveQFont());
}

QFont TControl::effectiveQFont() const { return qFontOf(effectiveFont()); }

// "Save|Saves the file" shows "Save". Without a bar, find gives npos and substr keeps the whole
// hint. When hints are off the tip is empty, which removes the tooltip.
void TControl::applyToolTip() {
  if (!widget_) return;
  // A hint "short|long" shows its short part.
  std::string tip = ShowHint() ? hint_.substr(0, hint_.find('|')) : std::string();
  widget_->setToolTip(QString::fromUtf8(tip));
}

// ------------------------------------------------------------- geometry

void TControl::setBoundsQuietly(int32_t x, int32_t y, int32_t w, int32_t h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  // Worked out before the fields are overwritten. A mere move updates the widget but does not call
  // resized(), so OnResize stays silent.
  const bool sized = w != width_ || h != height_;
  if (!sized && x == left_ && y == top_) return;
  // The fields are stored before setGeometry runs, so a widgetGeometryChanged call that follows
  // from it compares equal and stops there.
  left_ = x;
  top_ = y;
  width_ = w;
  height_ = h;
  applyBounds();
  if (sized) resized();
}

// setBoundsQuietly plus word to the parent. The sizes are clamped here as well, so that the
// comparison uses what would be stored: width -5 on a control of width 0 is no change, and the
// parent is not bothered.
void TControl::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (x == left_ && y == top_ && w == width_ && h == height_) return;
  // resized() can run a script's OnResize, which may free this control; parent_ may be read
  // afterwards only if the flag still holds.
  const auto alive = aliveFlag();
  setBoundsQuietly(x, y, w, h);
  if (*alive && parent_) parent_->childChanged(*this, true);
}

// The opposite direction of applyBounds: takes over a window's position and size from Qt. Child
// controls are skipped because their fields are the master and the widget follows. Nothing is
// written back to the widget, so the two cannot chase each other.
void TControl::widgetGeometryChanged() {
  if (!widget_ || !isTopLevel()) return;
  const QPoint pos = widget_->pos();
  const QSize size = widget_->size();
  if (pos.x() == left_ && pos.y() == top_ && size.width() == width_ && size.height() == height_) return;
  const bool sized = size.width() != width_ || size.height() != height_;
  left_ = pos.x();
  top_ = pos.y();
  width_ = size.width();
  height_ = size.height();
  if (sized) resized();
}

void TControl::resized() { fireNotify(evResize); }

void TControl::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  if (parent_) parent_->childChanged(*this, true);
}

// ------------------------------------------------------------- state

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  applyVisible();
  // Only an aligned control passes true here, whereas SetBounds and SetAlign pass it for any
  // control.
  if (parent_) parent_->childChanged(*this, align_ != alNone);
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (widget_) widget_->setEnabled(value);
}

void TControl::SetHint(const std::string& value) {
  hint_ = value;
  applyToolTip();
}

// Climbs until an ancestor does not inherit or has no parent; that one's own setting decides.
bool TControl::ShowHint() const {
  if (parentShowHint_ && parent_) return parent_->ShowHint();
  return showHint_;
}

// An explicit value also ends inheritance, even if it equals the present one.
void TControl::SetShowHint(bool value) {
  showHint_ = value;
  parentShowHint_ = false;
  parentShowHintChanged();
}

// The value in effect must be read before the flag is cleared, since ShowHint() looks at the
// parent only while the flag is set. With the parent at true and an own value of false, switching
// off leaves the control at true.
void TControl::SetParentShowHint(bool value) {
  if (value == parentShowHint_) return;
  if (!value) showHint_ = ShowHint();  // keeps what it showed
  parentShowHint_ = value;
  parentShowHintChanged();
}

// There is no early return for an equal value: handleNeeded passes cursor_ itself to bring it to a
// new widget.
void TControl::SetCursor(int32_t value) {
  cursor_ = value;
  if (!widget_) return;
  bool isDefault = false;
  const Qt::CursorShape shape = cursorShape(value, isDefault);
  if (isDefault)
    widget_->unsetCursor();
  else
    widget_->setCursor(QCursor(shape));
}

// Both checks come before the old parent is left, so a refused change alters nothing. They keep
// the parent chain free of loops, without which climbs such as parentForm and effectiveColor would
// not end. A null value just takes the control out of its parent.
void TControl::SetParent(TWinControl* value) {
  if (value == parent_) return;
  if (value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (value)
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->ContainsControl(value))
      throw EInvalidOperation("A control cannot have one of its children as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (value) value->InsertControl(this);
}

// The topmost ancestor need not be a form, for example while a panel has no parent yet, so
// focusChanged tests the result before using it.
TForm* TControl::parentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return objectAs<TForm>(const_cast<TControl*>(c));
}

// True only if this control and every ancestor are visible and the window at the top is really on
// screen. A control without a parent that is not top-level is not showing, whatever visible_ says.
bool TControl::Showing() const {
  if (!visible_) return false;
  if (parent_) return parent_->Showing();
  return isTopLevel() && widget_ && widget_->isVisible();
}

void TControl::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  if (widget_) widget_->update();
}

int32_t TControl::effectiveColor() const {
  if (parentColor_ && parent_) return parent_->effectiveColor();
  return color_;
}

// An equal colour is skipped only if the control already uses its own; otherwise the call still
// has to end inheritance.
void TControl::SetColor(int32_t value) {
  if (value == color_ && !parentColor_) return;
  color_ = value;
  parentColor_ = false;
  parentColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  // The copy gives the control a sensible colour of its own should it lose its parent later.
  if (value && parent_) color_ = parent_->effectiveColor();
  parentColorChanged();
}

void TControl::parentColorChanged() {
  applyPalette();
  if (widget_) widget_->update();
}

const FontSpec& TControl::effectiveFont() const {
  if (parentFont_ && parent_) return parent_->effectiveFont();
  return font_;
}

void TControl::SetFontSpec(const FontSpec& value) {
  font_ = value;
  parentFont_ = false;
  parentFontChanged();
}

// When inheritance ends, the font in effect becomes the control's own, so its look does not jump.
// It is read while parentFont_ is still true, as effectiveFont() depends on it.
void TControl::SetParentFont(bool value) {
  if (value == parentFont_) return;
  if (!value) font_ = effectiveFont();
  parentFont_ = value;
  parentFontChanged();
}

void TControl::parentFontChanged() {
  syncFontObject();
  applyFont();
  applyPalette();  // the font's colour
}

// The TFont is made on first use, and get() is what makes it, so whether it existed must be asked
// before. A new one is filled from the font in effect; an existing one is kept current by
// parentFontChanged.
TFont* TControl::Font() const {
  const bool made = fontObject_.existing() != nullptr;
  TFont* font = fontObject_.get();
  if (!made) syncFontObject();
  return font;
}

// Copies the contents and does not keep the caller's object. The copy reaches the control through
// the font's change observer. Null and the control's own font are ignored.
void TControl::SetFont(TFont* value) {
  if (value && value != fontObject_.existing()) Font()->Assign(value);
}

// Writes the font in effect into the script-visible TFont. A stored size of 0 is shown as a real
// number: with a 9-point desktop font, Size reads 9.
void TControl::syncFontObject() const {
  TFont* font = fontObject_.existing();
  if (!font) return;
  const FontSpec& inEffect = effectiveFont();
  const int32_t size = inEffect.size > 0 ? inEffect.size : desktopPointSize();
  // Each setter below may call the observer. Without this flag fontObjectChanged would take a
  // half-written font as the script's choice and end inheritance.
  syncingFont_ = true;
  font->SetName(inEffect.name.empty() ? "default" : inEffect.name);
  if (font->Size() != size) font->SetSize(size);
  font->SetColor(inEffect.color);
  font->SetStyle(inEffect.styles);
  syncingFont_ = false;
  // Remembers which size only stands for the desktop's; 0 means the size shown is a real setting.
  defaultFontSize_ = inEffect.size > 0 ? 0 : size;
}

// The way back from the TFont to the stored settings after a script changed it. Suppose it shows 9
// for the desktop's size: setting only bold stores size 0 and keeps following the desktop, while
// setting 12 stores 12.
void TControl::fontObjectChanged() {
  const TFont* font = fontObject_.existing();
  if (syncingFont_ || !font) return;
  FontSpec own;
  own.name = isDefaultFontName(font->Name()) ? std::string() : font->Name();
  own.size = font->Size();
  if (defaultFontSize_ > 0 && own.size == defaultFontSize_) own.size = 0;  // still the desktop's
  own.color = font->Color();
  own.styles = font->Style();
  // Ends inheritance and syncs the TFont again; syncingFont_ is set during that sync, so the
  // observer does not come round a second time.
  SetFontSpec(own);
}

// The parameter is a plain TComponent, so the pop-up interface is checked at run time. An
// unsuitable component throws before the old menu is let go.
void TControl::SetPopupMenu(TComponent* value) {
  if (value && !dynamic_cast<gui::PopupMenuSource*>(value))
    throw EInvalidOperation(std::string(value->ClassName()) + " is no pop-up menu");
  // Withdraws the request made for the old menu, so notifications are asked only for the menu in
  // use.
  if (popupMenu_) popupMenu_->removeFreeNotification(this);
  popupMenu_ = value;
  if (value) value->FreeNotification(this);
}

// ------------------------------------------------------ painting and order

void TControl::Invalidate() {
  // Throws away what was drawn on the canvas outside OnPaint, which paintWidget would otherwise
  // put back on top. update() then only queues a repaint, so several calls may end in one.
  discardDrawnOutside();
  if (widget_) widget_->update();
}

void TControl::Repaint() {
  discardDrawnOutside();
  // Paints at once, before returning, unlike the update() of Invalidate.
  if (widget_) widget_->repaint();
}

void TControl::discardDrawnOutside() {
  const gui::CanvasHooks& hooks = gui::canvasHooks();
  if (TPersistent* canvas = liveCanvas(); canvas && hooks.discardDrawnOutside) hooks.discardDrawnOutside(*canvas);
}

// Paints at once but keeps what was drawn outside OnPaint, unlike Repaint.
void TControl::Update() {
  if (widget_) widget_->repaint();
}

// The end of the parent's list is the front. List and widget stacking are changed together so that
// they agree, and the list alone holds the order while there is no widget.
void TControl::BringToFront() {
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
  }
  if (widget_) widget_->raise();
}

void TControl::SendToBack() {
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The start of the list is the back, the mirror of BringToFront.
    list.insert(list.begin(), this);
  }
  if (widget_) widget_->lower();
}

// Paints in three layers: background, the script's OnPaint, then what was drawn outside OnPaint.
void TControl::paintWidget(QWidget& surface) {
  {
    // The inner block ends this painter before the canvas starts on the same surface; Qt allows
    // one active painter per widget.
    QPainter painter(&surface);
    paintBackground(painter);
  }
  const gui::CanvasHooks& hooks = gui::canvasHooks();
  if (handlers_[evPaint].Code) {
    TPersistent* canvas = controlCanvas();
    // The hooks need no test here: controlCanvas creates a canvas only if create, beginPaint and
    // endPaint are all present.
    if (canvas) hooks.beginPaint(*canvas, surface);
    const auto alive = aliveFlag();
    fireNotify(evPaint);
    // The handler destroyed the control, so neither its canvas nor any other member may be
    // touched.
    if (!*alive) return;
    // The handler may have freed the canvas alone; endPaint is called only if the same one is
    // still live.
    if (canvas && canvas == liveCanvas()) hooks.endPaint(*canvas);
  }
  if (TPersistent* canvas = liveCanvas(); canvas && hooks.paintDrawnOutside) {
    QPainter painter(&surface);
    hooks.paintDrawnOutside(*canvas, painter);
  }
}

TCanvas* TControl::Canvas() const { return dynamic_cast<TCanvas*>(const_cast<TControl*>(this)->controlCanvas()); }

// Returns the live canvas or makes a new one, so a canvas freed by a script is replaced at the
// next request. The result is null while the hooks are not installed.
TPersistent* TControl::controlCanvas() {
  if (TPersistent* canvas = liveCanvas()) return canvas;
  canvas_ = nullptr;
  const gui::CanvasHooks& hooks = gui::canvasHooks();
  if (hooks.create && hooks.beginPaint && hooks.endPaint) canvas_ = hooks.create(*this);
  canvasSerial_ = ObjectRegistry::serialOf(canvas_);
  return canvas_;
}

// The pointer alone proves nothing, since a new object may later sit at a freed canvas's address.
// The registry's serial, noted at creation, tells the two apart.
TPersistent* TControl::liveCanvas() const {
  return canvas_ && ObjectRegistry::serialOf(canvas_) == canvasSerial_ ? canvas_ : nullptr;
}

// ----------------------------------------------------------- coordinates

TPoint TControl::ClientToScreen(TPoint point) const {
  if (QWidget* client = clientWidget()) {
    const QPoint p = client->mapToGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
  }
  // No window yet: from the bounds (a form's frame is not known).
  const TPoint p{point.x + left_, point.y + top_};
  // Each level adds its own position: point (1,2) in a control at (10,20) becomes (11,22), and a
  // parent at (100,50) makes it (111,72).
  if (parent_) return parent_->ClientToScreen(p);
  return p;
}

TPoint TControl::ScreenToClient(TPoint point) const {
  if (QWidget* client = clientWidget()) {
    const QPoint p = client->mapFromGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
  }
  // Without a window this undoes ClientToScreen by subtracting where (0,0) lands: in that example
  // (111,72) minus (110,70) gives (1,2) again.
  const TPoint origin = ClientToScreen({0, 0});
  return {point.x - origin.x, point.y - origin.y};
}

// ----------------------------------------------------------------- events

bool TControl::fireNotify(Event e) {
  // The result tells whether the control still exists, not whether a handler ran, so an empty slot
  // gives true.
  if (!handlers_[e].Code) return true;
  const auto alive = aliveFlag();
  TObject* sender = this;
  gui::fireScriptEvent(handlers_[e], sender);
  return *alive;
}

void TControl::Click() { fireNotify(evClick); }

// Turns a Qt mouse event into script events and returns false once a handler has destroyed the
// control; the caller must then leave it alone. The event may come from an inner widget, so the
// point is mapped through screen coordinates to the client widget, and scripts see client
// positions.
bool TControl::mouseEvent(QEvent& event, QWidget& source) {
  auto& mouse = static_cast<QMouseEvent&>(event);
  QWidget* target = clientWidget() ? clientWidget() : widget_;
  const QPoint at = mouse.position().toPoint();
  const QPoint local = target && target != &source ? target->mapFromGlobal(source.mapToGlobal(at)) : at;
  int32_t x = local.x(), y = local.y();
  const auto alive = aliveFlag();
  TMouseButton button = mouse.button() == Qt::RightButton    ? mbRight
                        : mouse.button() == Qt::MiddleButton ? mbMiddle
                                                             : mbLeft;
  SetBits shift = gui::shiftStateOf(mouse.modifiers(), mouse.buttons());
  TObject* sender = this;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      gui::fireScriptEvent(handlers_[evMouseDown], sender, button, shift, x, y);
      if (!*alive) return false;
      // The drag starts after OnMouseDown, which may have changed dragMode_ or destroyed the
      // control, and only for the left button.
      if (dragMode_ == dmAutomatic && mouse.button() == Qt::LeftButton) gui::beginDrag(*this, false, {x, y});
      return true;
    case QEvent::MouseButtonDblClick:
      // A double click is reported as a second OnMouseDown, marked ssDouble, followed by
      // OnDblClick.
      shift.bits |= 1u << ssDouble;
      gui::fireScriptEvent(handlers_[evMouseDown], sender, button, shift, x, y);
      if (!*alive) return false;
      return fireNotify(evDblClick);
    case QEvent::MouseButtonRelease: {
      // A drag from this control is finished before OnMouseUp fires, and the drop may run handlers
      // that destroy the control.
      if (gui::dragSource() == this) {
        gui::dropAt(mouse.globalPosition().toPoint());
        if (!*alive) return false;
      }
      gui::fireScriptEvent(handlers_[evMouseUp], sender, button, shift, x, y);
      if (!*alive) return false;
      // A left press released outside the client area gives no click. Controls that return false
      // from clicksOnMouseUp, as the combo box does, are left out.
      if (mouse.button() == Qt::LeftButton && clicksOnMouseUp() && target && target->rect().contains(local)) Click();
      return *alive;
    }
    case QEvent::MouseMove:
      if (gui::dragSource() == this) {
        gui::dragTo(mouse.globalPosition().toPoint());
        if (!*alive) return false;
      }
      gui::fireScriptEvent(handlers_[evMouseMove], sender, shift, x, y);
      return *alive;
    default:
      return true;
  }
}

// The form learns of the new focus before OnEnter fires, so a handler that asks it finds this
// control. Losing focus is not reported to the form here.
bool TControl::focusChanged(bool in) {
  if (in)
    if (TForm* form = parentForm(); form && form != this)
      if (auto* self = dynamic_cast<TWinControl*>(this)) form->controlFocused(*self);
  return fireNotify(in ? evEnter : evExit);
}

// False leaves the event to its usual handling, also when there is no menu (the cast of a null
// pointer gives null) or when the menu does not open by itself.
bool TControl::widgetEvent(QEvent& event) {
  if (event.type() != QEvent::ContextMenu) return false;
  auto* menu = dynamic_cast<gui::PopupMenuSource*>(popupMenu_);
  if (!menu || !menu->popsUpAutomatically()) return false;
  const QPoint at = static_cast<QContextMenuEvent&>(event).globalPos();
  menu->popUpFor(*this, at.x(), at.y());
  return true;
}

}  // namespace pasrun
