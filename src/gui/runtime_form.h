#pragma once
// TForm as far as a form without a window can honestly go: the settings a
// form stores (caption, styles, modal result, ...) and its event handlers,
// kept as values. Nothing here creates a widget or starts the GUI; members
// that need a real window (Show, ShowModal, Close, Hide, ...) are not part
// of this class, so scripts that use them fail to load.
//
// The hidden runtime module is one such form: scripts reach it as `Self`.
#include <cstdint>
#include <string>

#include "objects/component.h"

namespace pasrun {

struct ClassDescription;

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

class TForm : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  // A form without a window is never the active one.
  bool Active() const { return false; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value) { FCaption = value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
  SetBits BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(SetBits value) { FBorderIcons = value; }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value) { FFormStyle = value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  bool DropTarget() const { return FDropTarget; }
  void SetDropTarget(bool value) { FDropTarget = value; }
  int32_t ModalResult() const { return FModalResult; }
  void SetModalResult(int32_t value) { FModalResult = value; }
  // Only an MDI parent form has children; a form without a window has none.
  int32_t MDIChildCount() const { return 0; }
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t value) { FPixelsPerInch = value; }
  TPrintScale PrintScale() const { return FPrintScale; }
  void SetPrintScale(TPrintScale value) { FPrintScale = value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value) { FWindowState = value; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value) { FCtl3D = value; }

  // Event handlers, stored for the window that fires them.
  enum Event : std::uint8_t {
    evActivate,
    evClick,
    evDblClick,
    evClose,
    evCloseQuery,
    evCreate,
    evDestroy,
    evDeactivate,
    evHide,
    evResize,
    evShow,
    evPaint,
    kEventCount
  };
  const TMethod& Handler(Event e) const { return FHandlers[e]; }
  template <Event E>
  TMethod handler() const {
    return FHandlers[E];
  }
  template <Event E>
  void setHandler(const TMethod& m) {
    FHandlers[E] = m;
  }

 private:
  std::string FCaption;
  TFormBorderStyle FBorderStyle = bsSizeable;
  SetBits FBorderIcons{(1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize)};
  bool FAutoScroll = true;
  TFormStyle FFormStyle = fsNormal;
  bool FKeyPreview = false;
  TPosition FPosition = poDesigned;
  bool FDropTarget = false;
  int32_t FModalResult = 0;
  int32_t FPixelsPerInch = 96;
  TPrintScale FPrintScale = poProportional;
  bool FScaled = true;
  TWindowState FWindowState = wsNormal;
  bool FCtl3D = true;
  TMethod FHandlers[kEventCount];
};

// TForm's binding (bridge/class_description.h), in the forms group.
extern const ClassDescription kFormClass;

}  // namespace pasrun
