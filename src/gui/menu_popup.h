#pragma once
// TPopupMenu: a menu that opens at a point of the screen. Popup blocks until
// the menu closes (an item chosen or the menu dismissed), as the class
// library's pop-up does. Controls with AutoPopup pop it up through
// autoPopup() on a context-menu request.
#include <cstdint>

#include "gui/control_menus.h"
#include "gui/menu_base.h"

namespace pasrun {

enum TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };
enum TTrackButton : std::uint8_t { tbRightButton, tbLeftButton };
enum TMenuAnimations : std::uint8_t { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };

class TPopupMenu : public TMenu, public gui::PopupMenuSource {
 public:
  PASRUN_CLASS_RECORD
  explicit TPopupMenu(TComponent* AOwner = nullptr);

  // Fires OnPopup, shows the menu with X (aligned as Alignment says) and Y
  // in screen coordinates, waits for it to close and fires OnClose.
  void Popup(int32_t X, int32_t Y);
  // What a control does for a context-menu request at a screen point: when
  // AutoPopup is set, PopupComponent becomes `source` and the menu pops up.
  // False when AutoPopup is off.
  bool autoPopup(TComponent* source, int32_t x, int32_t y);
  // A control whose PopupMenu it is asks through these.
  bool popsUpAutomatically() const override { return autoPopup_; }
  void popUpFor(TControl& control, int x, int y) override;

  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* Value);
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool Value) { autoPopup_ = Value; }
  int32_t HelpContext() const { return helpContext_; }
  void SetHelpContext(int32_t Value) { helpContext_ = Value; }
  SetBits MenuAnimation() const { return menuAnimation_; }
  void SetMenuAnimation(SetBits Value) { menuAnimation_ = Value; }
  TTrackButton TrackButton() const { return trackButton_; }
  void SetTrackButton(TTrackButton Value) { trackButton_ = Value; }
  TMethod OnPopup() const { return onPopup_; }
  void SetOnPopup(const TMethod& Value) { onPopup_ = Value; }
  TMethod OnClose() const { return onClose_; }
  void SetOnClose(const TMethod& Value) { onClose_ = Value; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* popupComponent_ = nullptr;
  TPopupAlignment alignment_ = paLeft;
  bool autoPopup_ = true;
  int32_t helpContext_ = 0;
  SetBits menuAnimation_;
  TTrackButton trackButton_ = tbRightButton;
  TMethod onPopup_;
  TMethod onClose_;
};

extern const ClassDescription kPopupMenuClass;

}  // namespace pasrun
