#pragma once
// TForm: a top-level window.
//
// Show and Hide (Visible) show and hide its window; ShowModal runs a nested
// event loop until ModalResult becomes non-zero or the form is closed, and
// returns the modal result. Close asks OnCloseQuery, then OnClose decides
// with its Action what closing means (hide, free, minimize or nothing);
// Release frees the form once control is back in an event loop (at the
// latest after the run).
//
// Width and Height are the window's size without the frame the window
// manager draws; Left and Top the frame's position on the screen. The
// client area is below the menu bar (Menu) and scrolls (TScrollingWinControl).
//
// OnCreate runs once, when the form's window is made (a script assigns it
// only after the constructor); OnDestroy runs when it is freed, unless the
// run is over.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/scrolling_win_control.h"

class QMenuBar;

namespace pasrun {

enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition : std::uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TPrintScale : std::uint8_t { poNone, poProportional, poPrintToFit };
enum TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
// Whether the window has a task-bar button: as its border style gives it,
// always, or never (a tool window, which desktops leave out of the task bar).
enum TShowInTaskbar : std::uint8_t { stDefault, stAlways, stNever };

constexpr int32_t mrNone = 0;
constexpr int32_t mrCancel = 2;

class TForm : public TScrollingWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TForm(TComponent* owner = nullptr);
  ~TForm() override;

  // ---- showing and closing
  void SetVisible(bool value) override;
  void Show();
  void Hide() { SetVisible(false); }
  int32_t ShowModal();
  void Close();
  bool CloseQuery();
  void Release();
  int32_t ModalResult() const { return modalResult_; }
  void SetModalResult(int32_t value) { modalResult_ = value; }
  bool isModal() const { return modal_ != nullptr; }

  // ---- window settings
  bool Active() const;
  const std::string& Caption() const { return text_; }
  void SetText(const std::string& value) override;
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  SetBits BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(SetBits value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  TShowInTaskbar ShowInTaskBar() const { return showInTaskBar_; }
  void SetShowInTaskBar(TShowInTaskbar value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState value);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  bool DropTarget() const { return dropTarget_; }
  void SetDropTarget(bool value) { dropTarget_ = value; }
  int32_t PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int32_t value) { pixelsPerInch_ = value; }
  TPrintScale PrintScale() const { return printScale_; }
  void SetPrintScale(TPrintScale value) { printScale_ = value; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }
  // The main menu (a TComponent that is a gui::MenuBarSource), or null.
  TComponent* Menu() const { return menu_; }
  void SetMenu(TComponent* value);

  // ---- MDI: this program makes no MDI frames, so a form has no children.
  int32_t MDIChildCount() const { return 0; }
  TForm* MDIChildren(int32_t index) const;  // always out of bounds
  TForm* ActiveMDIChild() const { return nullptr; }
  int32_t ClientHandle() const { return 0; }

  // ---- focus
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* value);
  void FocusControl(TWinControl* control);
  void DefocusControl(TWinControl* control, bool removing);
  bool SetFocusedControl(TWinControl* control);
  void SetFocus() override;
  // Ends what holds the mouse (a drag, a grab).
  void SendCancelMode(TControl* sender);

  // ---- events of the form's own
  enum FormEvent : std::uint8_t {
    evActivate,
    evDeactivate,
    evClose,
    evCloseQuery,
    evCreate,
    evDestroy,
    evHide,
    evShow,
    kFormEventCount
  };
  template <FormEvent E>
  TMethod FormHandler() const {
    return formHandlers_[E];
  }
  template <FormEvent E>
  void SetFormHandler(const TMethod& m) {
    formHandlers_[E] = m;
  }

  // ---- for the other GUI classes
  // A windowed control on the form got the focus.
  void controlFocused(TWinControl& control);
  // A control left the form (its references to it go).
  void controlRemoved(TControl& control);
  // Clicks the visible, enabled default (or cancel) button; false when none.
  bool clickDialogButton(ButtonRole role);
  // The runtime module's form: its release waits for the host, which frees
  // it after the run (releaseRequested tells whether a script asked).
  void setReleasedByHost(bool value) { releasedByHost_ = value; }
  bool releaseRequested() const { return releaseRequested_; }
  // Application.NormalizeTopMosts: a stay-on-top form gives it up for now.
  void setTopMostSuspended(bool suspended);
  // The window asks to close (its close button, the window manager).
  void closeRequested();
  bool widgetEvent(QEvent& event) override;
  bool isTopLevel() const override { return parent_ == nullptr; }
  QMenuBar* menuBar() const { return menuBar_; }
  // Lays out the menu bar and the client area in the window.
  void layoutWindow();

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  void widgetDestroying() override;
  void applyBounds() override;
  void applyVisible() override {}
  TRect plainClientRect() const override;
  void aboutToBeDestroyed() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct ModalRun;
  void applyWindowFlags();
  void applyFixedSize();
  void placeOnScreen();
  void attachMenu();
  void detachMenu();
  // What closing a modal form does once ModalResult is set.
  void closeModal();
  bool fireForm(FormEvent e);

  TFormBorderStyle borderStyle_ = bsSizeable;
  SetBits borderIcons_{(1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize)};
  TFormStyle formStyle_ = fsNormal;
  TShowInTaskbar showInTaskBar_ = stDefault;
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  bool keyPreview_ = false;
  bool dropTarget_ = false;
  int32_t pixelsPerInch_ = 96;
  TPrintScale printScale_ = poProportional;
  bool scaled_ = true;
  int32_t modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  TComponent* menu_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  ModalRun* modal_ = nullptr;
  bool created_ = false;
  bool placed_ = false;
  bool releasedByHost_ = false;
  bool releaseRequested_ = false;
  bool releasePosted_ = false;
  bool topMostSuspended_ = false;
  std::array<TMethod, kFormEventCount> formHandlers_{};
};

extern const ClassDescription kFormClass;

}  // namespace pasrun
