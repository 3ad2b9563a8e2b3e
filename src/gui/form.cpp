/*
 * Runs a form's window through its life: creation, placing, showing, modal running, closing and
 * release. Settings live in the fields and are written to the window when there is one, so they
 * can be set before it exists and outlast it. Showing and closing pass through script events whose
 * handlers may hide, close or free the form, which is why the code takes an alive flag before an
 * event and looks at it afterwards. Menu bar and scroll area are placed by hand, with the bar's
 * height taken off the client area.
 */
#include "gui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include "bridge/class_description.h"
#include "gui/application_object.h"
#include "gui/control_binder.h"
#include "gui/control_menus.h"
#include "gui/drag_manager.h"
#include "gui/gui_application.h"
#include "gui/gui_objects.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "gui/unavailable_members.h"
#include "gui/window_shots.h"

namespace pasrun {

namespace gui {
namespace {

// The top-level window of a form.
class FormWindow : public QWidget {
 public:
  FormWindow() : QWidget(nullptr, Qt::Window) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Closing is the form's decision (OnCloseQuery, OnClose).
    event->ignore();
    if (auto* form = dynamic_cast<TForm*>(ControlBinder::controlOf(this))) {
      DispatchScope scope;
      form->closeRequested();
    }
  }
  // No Qt layout manages the menu bar and the scroll area, so they are placed anew when the window
  // changes size. The cast gives null while no form is bound to the window.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (auto* form = dynamic_cast<TForm*>(ControlBinder::controlOf(this))) form->layoutWindow();
  }
};

}  // namespace
}  // namespace gui

// The ShowModal in progress: where the result goes if the form is freed
// during it.
struct TForm::ModalRun {
  // Lives on ShowModal's stack, with modal_ pointing to it. A form that is destroyed meanwhile
  // writes its result here, where ShowModal can still read it.
  int32_t result = mrCancel;
};

// ------------------------------------------------------------------ members

namespace {

using namespace binding;
using gui::guarded;

TForm* formCreateNew(TComponent* owner) { return new TForm(owner); }
TForm* formMDIChildren(TForm* self, int32_t index) { return self->MDIChildren(index); }
TForm* formActiveMDIChild(TForm* self) { return self->ActiveMDIChild(); }

// guarded wraps the calls that can run script handlers before they return, such as OnHide from
// Hide or OnEndDrag from SendCancelMode.
constexpr MemberBinding kFormMembers[] = {
    constructor<&formCreateNew>("CreateNew"),
    method<guarded<&TForm::Close>>("Close"),
    method<guarded<&TForm::Hide>>("Hide"),
    method<guarded<&TForm::Show>>("Show"),
    method<guarded<&TForm::ShowModal>>("ShowModal"),
    method<guarded<&TForm::Release>>("Release"),
    method<guarded<&TForm::SendCancelMode>>("SendCancelMode"),
    method<guarded<&TForm::CloseQuery>>("CloseQuery"),
    method<guarded<&TForm::DefocusControl>>("DefocusControl"),
    method<guarded<&TForm::FocusControl>>("FocusControl"),
    method<guarded<&TForm::SetFocusedControl>>("SetFocusedControl"),
    property<&TForm::ActiveControl, guarded<&TForm::SetActiveControl>>("ActiveControl"),
    property<&formActiveMDIChild>("ActiveMDIChild"),
    property<&formMDIChildren>("MDIChildren"),
    property<&TForm::Menu, &TForm::SetMenu>("Menu"),
};

// The event's enum value is a template argument, so each event gets its own getter and setter pair
// and a table line needs just the value, the name and the type.
template <TForm::FormEvent E>
constexpr PropertyInfo formEvent(std::string_view name, std::string_view type) {
  return publishedProperty<&TForm::FormHandler<E>, &TForm::SetFormHandler<E>>(name, type);
}

// Entries with a getter alone, such as Active and MDIChildCount, can be read but not set.
const PropertyInfo kFormProperties[] = {
    publishedProperty<&TForm::Active>("Active", "Boolean"),
    publishedProperty<&TForm::BorderIcons, &TForm::SetBorderIcons>("BorderIcons", "TBorderIcons"),
    publishedProperty<&TForm::BorderStyle, &TForm::SetBorderStyle>("BorderStyle", "TFormBorderStyle"),
    publishedProperty<&TForm::Caption, &TForm::SetText>("Caption", "NativeString"),
    publishedProperty<&TForm::FormStyle, &TForm::SetFormStyle>("FormStyle", "TFormStyle"),
    publishedProperty<&TForm::KeyPreview, &TForm::SetKeyPreview>("KeyPreview", "Boolean"),
    publishedProperty<&TForm::Position, &TForm::SetPosition>("Position", "TPosition"),
    formEvent<TForm::evActivate>("OnActivate", "TNotifyEvent"),
    formEvent<TForm::evClose>("OnClose", "TCloseEvent"),
    formEvent<TForm::evCloseQuery>("OnCloseQuery", "TCloseQueryEvent"),
    formEvent<TForm::evCreate>("OnCreate", "TNotifyEvent"),
    formEvent<TForm::evDestroy>("OnDestroy", "TNotifyEvent"),
    formEvent<TForm::evDeactivate>("OnDeactivate", "TNotifyEvent"),
    formEvent<TForm::evHide>("OnHide", "TNotifyEvent"),
    formEvent<TForm::evShow>("OnShow", "TNotifyEvent"),
    publishedProperty<&TForm::ClientHandle>("ClientHandle", "Longint"),
    publishedProperty<&TForm::DropTarget, &TForm::SetDropTarget>("DropTarget", "Boolean"),
    publishedProperty<&TForm::ModalResult, &TForm::SetModalResult>("ModalResult", "Longint"),
    publishedProperty<&TForm::MDIChildCount>("MDIChildCount", "Integer"),
    publishedProperty<&TForm::PixelsPerInch, &TForm::SetPixelsPerInch>("PixelsPerInch", "Integer"),
    publishedProperty<&TForm::PrintScale, &TForm::SetPrintScale>("PrintScale", "TPrintScale"),
    publishedProperty<&TForm::Scaled, &TForm::SetScaled>("Scaled", "Boolean"),
    publishedProperty<&TForm::WindowState, &TForm::SetWindowState>("WindowState", "TWindowState"),
};

}  // namespace

const TClass& TForm::classRecord() {
  // Built on the first call, which also builds the parent's record, so the order in which source
  // files are initialised does not matter.
  static const TClass record{"TForm", &TScrollingWinControl::classRecord(), kFormProperties,
                             [](TComponent* owner) -> TObject* { return new TForm(owner); }};
  return record;
}

constinit const ClassDescription kFormClass{&TForm::classRecord, kFormMembers};

// --------------------------------------------------------------- lifetime

TForm::TForm(TComponent* owner) : TScrollingWinControl(owner) {
  // A new form stays hidden until it is shown; ShowModal depends on this, as it refuses a visible
  // form.
  visible_ = false;
  width_ = 320;
  height_ = 240;
  color_ = gui::clBtnFace;
  parentColor_ = false;
  parentFont_ = false;
  tabStop_ = false;
}

TForm::~TForm() {
  if (modal_) modal_->result = modalResult_ != mrNone ? modalResult_ : mrCancel;
  // The menu may have been destroyed before the form, so it is called only if it still lives.
  if (menu_ && isLiveObject(menu_)) menu_->removeFreeNotification(this);
}

// The result is written after OnDestroy, so a ModalResult set in that handler still counts. With
// none set, ShowModal returns mrCancel.
void TForm::aboutToBeDestroyed() {
  fireForm(evDestroy);
  if (modal_) modal_->result = modalResult_ != mrNone ? modalResult_ : mrCancel;
  detachMenu();
}

// Clears the pointers to a menu or active control that is being destroyed. It arrives because
// SetMenu and the focus methods ask for it with FreeNotification.
void TForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == menu_) {
    menu_ = nullptr;  // it is going: its bar goes without asking it
    if (menuBar_) gui::releaseObject(menuBar_);
    menuBar_ = nullptr;
    // Without the bar, the scroll area takes over its space.
    layoutWindow();
  }
  if (component == activeControl_) activeControl_ = nullptr;
}

// Returns false when the handler freed the form; the caller must then return without touching a
// member. With no handler set it returns true.
bool TForm::fireForm(FormEvent e) {
  if (!formHandlers_[e].Code) return true;
  const auto alive = aliveFlag();
  TObject* sender = this;
  gui::fireScriptEvent(formHandlers_[e], sender);
  return *alive;
}

// ------------------------------------------------------------- the window

QWidget* TForm::createWidget(QWidget* parent) {
  // A form inside another control is a plain child widget; only a top-level one needs FormWindow
  // with its own handling of the close button.
  QWidget* window = parent ? new QWidget(parent) : new gui::FormWindow();
  makeScrollArea(window);
  return window;
}

void TForm::widgetCreated() {
  TScrollingWinControl::widgetCreated();
  QWidget* w = widget();
  w->setWindowTitle(QString::fromUtf8(text_));
  if (isTopLevel()) applyWindowFlags();
  // The menu comes before the layout, which needs the height of the filled bar.
  attachMenu();
  layoutWindow();
}

void TForm::widgetDestroying() {
  // The bar belongs to the window, so the menu has to let go of it before the window is gone. The
  // window state is likewise read while it can still be asked.
  detachMenu();
  if (widget()) windowState_ = WindowState();
  TScrollingWinControl::widgetDestroying();
  // The next window is a new one and gets its place from Position again.
  placed_ = false;
}

void TForm::applyBounds() {
  QWidget* w = widget();
  if (!w) return;
  if (isTopLevel()) {
    // Comes before resize, which Qt keeps within the window's limits: a fixed form of 320 by 240
    // could otherwise not grow to 400 by 300.
    applyFixedSize();
    w->move(left_, top_);
    w->resize(width_, height_);
  } else {
    w->setGeometry(left_, top_, width_, height_);
  }
  layoutWindow();
}

// With a height of 240 and a bar 22 high, the scroll area starts at y 22 and is 218 high. A form
// lower than its bar gets a height of 0, not a negative one.
void TForm::layoutWindow() {
  QWidget* w = widget();
  if (!w || !scrollArea()) return;
  const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
  if (menuBar_) menuBar_->setGeometry(0, 0, width_, menuHeight);
  scrollArea()->setGeometry(0, menuHeight, width_, std::max(height_ - menuHeight, 0));
  updateScrollRange();
}

// Uses the same sum as layoutWindow, and the two must stay in step. The origin is (0, 0) because
// client coordinates begin below the bar.
TRect TForm::plainClientRect() const {
  const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
  return {0, 0, width_, std::max(height_ - menuHeight, 0)};
}

// Builds the full set of flags from the fields each time, so the setters need only store their
// value and call this.
void TForm::applyWindowFlags() {
  QWidget* w = widget();
  if (!w || !isTopLevel()) return;
  Qt::WindowFlags flags = Qt::Window;
  switch (borderStyle_) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      flags = Qt::Dialog;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      flags = Qt::Tool;
      break;
    default:
      break;
  }
  if (borderStyle_ != bsNone) {
    // CustomizeWindowHint switches off the default title bar buttons, so each wanted one is added
    // by itself. A dialog with biMinimize set still gets no minimise button, since only bsSingle
    // and bsSizeable count as full.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const bool full = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
    if (borderIcons_.contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (full && borderIcons_.contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (full && borderIcons_.contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
    if (borderIcons_.contains(biHelp)) flags |= Qt::WindowContextHelpButtonHint;
  }
  if (formStyle_ == fsStayOnTop && !topMostSuspended_) flags |= Qt::WindowStaysOnTopHint;
  // A Qt::Tool window normally has no task bar entry. So stNever turns any type into a tool window
  // and stAlways turns a tool window into an ordinary one, while the hints are kept.
  const Qt::WindowFlags type = flags & Qt::WindowType_Mask;
  if (showInTaskBar_ == stNever)
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
  else if (showInTaskBar_ == stAlways && type == Qt::Tool)
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
  // Setting flags hides the window, so nothing is done when they are the same, which avoids a
  // flicker.
  if (flags == w->windowFlags()) return;
  const bool wasVisible = w->isVisible();
  w->setWindowFlags(flags);  // hides the window
  applyFixedSize();
  if (wasVisible) w->show();
}

// Takes the window off the top for a while without changing FormStyle, so the setting can be
// brought back.
void TForm::setTopMostSuspended(bool suspended) {
  topMostSuspended_ = suspended;
  applyWindowFlags();
}

void TForm::applyFixedSize() {
  QWidget* w = widget();
  if (!w || !isTopLevel()) return;
  if (borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsToolWindow) {
    w->setFixedSize(width_, height_);
  } else {
    // Lifts the limits that an earlier fixed style may have left on the window.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

// Works once for each window, so a form that is hidden and shown again stays where the user moved
// it.
void TForm::placeOnScreen() {
  QWidget* w = widget();
  if (!w || !isTopLevel() || placed_) return;
  placed_ = true;
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width_, height_);
  switch (position_) {
    case poDefault:
    case poDefaultPosOnly:
      return;  // the window manager places it
    case poMainFormCenter:
    case poOwnerFormCenter:
      // An owner that is not a form, or is not visible, leaves the screen's area in place, and the
      // form is centred there.
      if (TForm* owner = objectAs<TForm>(Owner()); owner && owner->widget() && owner->widget()->isVisible())
        area = owner->widget()->frameGeometry();
      break;
    case poScreenCenter:
    case poDesktopCenter:
      break;
    default:
      return;  // designed: Left and Top as they are
  }
  // On an area of 1920 by 1040 at (0, 0), a form of 320 by 240 goes to (800, 400).
  left_ = area.x() + (area.width() - width_) / 2;
  top_ = area.y() + (area.height() - height_) / 2;
  w->move(left_, top_);
}

// --------------------------------------------------------------- settings

bool TForm::Active() const { return widget() && widget()->isActiveWindow(); }

void TForm::SetText(const std::string& value) {
  text_ = value;
  if (QWidget* w = widget()) w->setWindowTitle(QString::fromUtf8(value));
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value;
  applyWindowFlags();
}

void TForm::SetShowInTaskBar(TShowInTaskbar value) {
  showInTaskBar_ = value;
  applyWindowFlags();
}

void TForm::SetBorderIcons(SetBits value) {
  borderIcons_ = value;
  applyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == fsMDIChild || value == fsMDIForm)
    gui::notAvailableOnThisPlatform(value == fsMDIChild ? "TForm.FormStyle fsMDIChild" : "TForm.FormStyle fsMDIForm");
  formStyle_ = value;
  applyWindowFlags();
}

// The user can minimise or maximise the window, so a visible one is asked. For a hidden one the
// stored state counts. Minimised is tested first because Qt can report both flags at once.
TWindowState TForm::WindowState() const {
  QWidget* w = widget();
  if (!w || !w->isVisible()) return windowState_;
  const Qt::WindowStates states = w->windowState();
  if (states & Qt::WindowMinimized) return wsMinimized;
  if (states & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
  windowState_ = value;
  QWidget* w = widget();
  // The show calls below would make a hidden window appear, so the state is only stored and
  // SetVisible applies it later.
  if (!w || !w->isVisible()) return;
  if (value == wsMinimized)
    w->showMinimized();
  else if (value == wsMaximized)
    w->showMaximized();
  else
    w->showNormal();
}

// There are no MDI children here, so every index is out of bounds.
TForm* TForm::MDIChildren(int32_t index) const {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TForm::SetMenu(TComponent* value) {
  if (value == menu_) return;
  // Checked before anything changes, so a wrong component leaves the present menu in place.
  if (value && !dynamic_cast<gui::MenuBarSource*>(value))
    throw EInvalidOperation(std::string(value->ClassName()) + " is no main menu");
  // Has to run while menu_ is still the old menu, which must be told to let go of the bar.
  detachMenu();
  if (menu_) menu_->removeFreeNotification(this);
  menu_ = value;
  if (menu_) menu_->FreeNotification(this);
  attachMenu();
  layoutWindow();
}

// Called when the window is made and when the menu is set; whichever comes second finds both and
// makes the bar.
void TForm::attachMenu() {
  QWidget* w = widget();
  auto* source = dynamic_cast<gui::MenuBarSource*>(menu_);
  if (!w || !source || menuBar_) return;
  menuBar_ = new QMenuBar(w);
  // Qt does not show a child added to a window that is already visible, so the bar is shown
  // explicitly.
  menuBar_->show();
  source->attachMenuBar(*menuBar_);
}

void TForm::detachMenu() {
  if (!menuBar_) return;
  if (auto* source = dynamic_cast<gui::MenuBarSource*>(menu_)) source->detachMenuBar(*menuBar_);
  gui::releaseObject(menuBar_);
  menuBar_ = nullptr;
}

// ------------------------------------------------------- showing, closing

void TForm::SetVisible(bool value) {
  QWidget* w = widget();
  // Nothing to do for a hidden form that is to be hidden, or a visible one whose window is already
  // up. A form marked visible without a shown window goes on.
  if (value == visible_ && (!value || (w && (w->isVisible() || !isTopLevel())))) return;
  const auto alive = aliveFlag();
  if (value) {
    handleNeeded();
    // OnCreate fires once in the form's life, just before the first OnShow.
    if (!created_) {
      created_ = true;
      if (!fireForm(evCreate)) return;
    }
    // Set before OnShow, so the handler sees the form as visible and can hide it again.
    visible_ = true;
    if (!fireForm(evShow)) return;
    if (!visible_) return;  // OnShow hid it again
    // Asked for again because w was read before the handlers ran and may be null or outdated.
    w = handleNeeded();
    if (isTopLevel()) {
      placeOnScreen();
      if (windowState_ == wsMinimized)
        w->showMinimized();
      else if (windowState_ == wsMaximized)
        w->showMaximized();
      else
        w->show();
      if (activeControl_ && activeControl_->widget()) activeControl_->widget()->setFocus(Qt::OtherFocusReason);
      w->raise();
      w->activateWindow();
      gui::formShown(*this);
    } else {
      w->show();
    }
  } else {
    if (!fireForm(evHide)) return;
    visible_ = false;
    if (QWidget* shown = widget()) {
      // Comes before hide(), since WindowState asks the window only while it is visible.
      if (isTopLevel()) windowState_ = WindowState();
      shown->hide();
    }
  }
  if (*alive && parent_) parent_->childChanged(*this, align_ != alNone);
}

void TForm::Show() {
  const auto alive = aliveFlag();
  SetVisible(true);
  if (*alive && visible_) BringToFront();
}

// Shows the form and handles messages until ModalResult is set and the form agrees to close, or
// until it is hidden or freed. A form that is visible, disabled or already modal is refused.
int32_t TForm::ShowModal() {
  if (visible_ || !enabled_ || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  gui::guiApplication();
  ModalRun run;
  modal_ = &run;
  const auto alive = aliveFlag();
  modalResult_ = mrNone;
  // Set before the form is shown, because Qt ignores a change of modality on a visible window.
  handleNeeded()->setWindowModality(Qt::ApplicationModal);
  SetVisible(true);
  TApplication* application = applicationObject();
  while (*alive && visible_) {
    if (gui::handlerFailedInGuardedCall()) break;
    if (application->Terminated()) modalResult_ = mrCancel;
    if (modalResult_ != mrNone) {
      closeModal();
      // closeModal puts the result back to mrNone when the form refuses to close, and the loop
      // then goes on.
      if (!*alive || modalResult_ != mrNone) break;
    }
    application->HandleMessage();
  }
  if (!*alive) return run.result;  // freed in a handler
  // run ends with this function, so the pointer is cleared before Hide fires OnHide. A Close from
  // that handler then takes the ordinary way.
  modal_ = nullptr;
  const int32_t result = modalResult_ != mrNone ? modalResult_ : mrCancel;
  Hide();
  if (!*alive) return result;
  // A later Show must not block the other windows.
  if (QWidget* w = widget()) w->setWindowModality(Qt::NonModal);
  return result;
}

// The modal counterpart of Close. A refusal by OnCloseQuery or by caNone clears the result; for
// caHide nothing is done here, as ShowModal hides the form after its loop.
void TForm::closeModal() {
  const auto alive = aliveFlag();
  TCloseAction action = caNone;
  if (CloseQuery()) {
    if (!*alive) return;
    action = caHide;
    TObject* sender = this;
    gui::fireScriptEvent(formHandlers_[evClose], sender, action);
    if (!*alive) return;
  }
  if (!*alive) return;
  if (action == caNone)
    modalResult_ = mrNone;
  else if (action == caFree)
    Release();
}

// Without a handler the answer is true. The handler may free the form, so a caller must check its
// alive flag before going on.
bool TForm::CloseQuery() {
  bool canClose = true;
  TObject* sender = this;
  gui::fireScriptEvent(formHandlers_[evCloseQuery], sender, canClose);
  return canClose;
}

void TForm::Close() {
  // A modal form only gets its result here. The loop in ShowModal asks OnCloseQuery and OnClose
  // afterwards, so they are not fired twice.
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  const auto alive = aliveFlag();
  if (!CloseQuery() || !*alive) return;
  TCloseAction action = caHide;
  TObject* sender = this;
  gui::fireScriptEvent(formHandlers_[evClose], sender, action);
  if (!*alive) return;
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    case caNone:
      break;
  }
}

void TForm::closeRequested() { Close(); }

void TForm::Release() {
  // Under the host's control the request is only noted; the form is neither hidden nor freed here.
  if (releasedByHost_) {
    releaseRequested_ = true;
    return;
  }
  if (releasePosted_) return;
  // Set before Hide, so a Release called from OnHide does not post a second time.
  releasePosted_ = true;
  Hide();
  if (!gui::guiApplicationStarted()) return;  // freed after the run
  const auto alive = aliveFlag();
  // Freeing waits for the event loop, so a handler of this form that called Release can finish
  // first. The flag is captured by value, as the form may be gone by then.
  QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
    if (*alive) Free();
  });
}

// ----------------------------------------------------------------- focus

TWinControl* TForm::ActiveControl() const {
  // Prefers the widget that has the focus within the window, provided its control belongs to this
  // form and not to one nested inside it. Otherwise the stored control is returned.
  if (QWidget* w = widget())
    if (QWidget* focus = w->focusWidget())
      if (auto* control = dynamic_cast<TWinControl*>(gui::ControlBinder::controlOf(focus));
          control && control != this && control->parentForm() == this)
        return control;
  return activeControl_;
}

// On a form that is not visible the control is only remembered, and SetVisible gives it the focus
// when the window is shown.
void TForm::SetActiveControl(TWinControl* value) {
  if (value && (value == this || value->parentForm() != this || !value->CanFocus()))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (activeControl_) activeControl_->removeFreeNotification(this);
  activeControl_ = value;
  if (!value) return;
  value->FreeNotification(this);
  QWidget* w = widget();
  if (w && w->isVisible()) value->handleNeeded()->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusControl(TWinControl* control) {
  // Read first, because setting the control may already change which window is active.
  const bool wasActive = Active();
  SetActiveControl(control);
  if (!wasActive) SetFocus();
}

void TForm::SetFocus() {
  if (Active()) return;
  if (!visible_ || !enabled_) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  QWidget* w = handleNeeded();
  w->raise();
  w->activateWindow();
  if (activeControl_ && activeControl_->widget()) activeControl_->widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::DefocusControl(TWinControl* control, bool removing) {
  if (!control) return;
  if (control->ContainsControl(activeControl_)) SetActiveControl(nullptr);
  // Moves the focus to the window itself when it lies inside the control that is being removed.
  if (removing)
    if (QWidget* w = widget())
      if (QWidget* focus = w->focusWidget())
        if (TControl* owner = gui::ControlBinder::controlOf(focus); owner && control->ContainsControl(owner))
          w->setFocus(Qt::OtherFocusReason);
}

// Reports an unsuitable control by returning false, where SetActiveControl raises an exception.
bool TForm::SetFocusedControl(TWinControl* control) {
  if (!control || control->parentForm() != this || !control->CanFocus()) return false;
  activeControl_ = control;
  control->FreeNotification(this);
  QWidget* w = widget();
  if (w && w->isVisible()) control->handleNeeded()->setFocus(Qt::OtherFocusReason);
  return true;
}

// Ends whatever holds the mouse: a drag, whose source gets OnEndDrag with nil, then a mouse grab,
// then an open pop-up.
void TForm::SendCancelMode(TControl*) {
  if (gui::dragSource()) gui::endDrag(false);
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Records the control without moving the focus, unlike SetActiveControl.
void TForm::controlFocused(TWinControl& control) {
  if (activeControl_ == &control) return;
  if (activeControl_) activeControl_->removeFreeNotification(this);
  activeControl_ = &control;
  control.FreeNotification(this);
}

void TForm::controlRemoved(TControl& control) {
  if (!activeControl_) return;
  if (&control == activeControl_) {
    activeControl_->removeFreeNotification(this);
    // The active control is forgotten both when it is removed itself and when a container around
    // it is.
    activeControl_ = nullptr;
  } else if (auto* win = dynamic_cast<TWinControl*>(&control); win && win->ContainsControl(activeControl_)) {
    activeControl_->removeFreeNotification(this);
    activeControl_ = nullptr;
  }
}

bool TForm::clickDialogButton(ButtonRole role) {
  // Depth first through the children, in z-order.
  TControl* found = nullptr;
  // A hidden or disabled container is skipped with all its children. The test of found at the top
  // of the loop ends the search on the outer levels too.
  auto search = [&](auto& self, const TWinControl& parent) -> void {
    for (TControl* c : parent.controls()) {
      if (found) return;
      if (!c->Visible() || !c->Enabled()) continue;
      if (c->buttonRoles() & role) {
        found = c;
        return;
      }
      if (auto* win = dynamic_cast<TWinControl*>(c)) self(self, *win);
    }
  };
  search(search, *this);
  if (!found) return false;
  // Clicked after the search is over, so a handler that adds or removes controls does not disturb
  // the loops.
  found->Click();
  return true;
}

// ----------------------------------------------------------------- events

bool TForm::widgetEvent(QEvent& event) {
  // The result of fireForm can be ignored here, because no member is touched after the handler
  // returns.
  switch (event.type()) {
    case QEvent::WindowActivate:
      fireForm(evActivate);
      return false;
    case QEvent::WindowDeactivate:
      fireForm(evDeactivate);
      return false;
    case QEvent::WindowStateChange:
      // Keeps the stored state in line with what the user does to the window, so it is still known
      // once the window is hidden.
      windowState_ = WindowState();
      return false;
    default:
      return TScrollingWinControl::widgetEvent(event);
  }
}

}  // namespace pasrun
