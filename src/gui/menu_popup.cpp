/*
 * Opens a menu at a screen point and blocks until it closes, with a script event before and after.
 * A control's request goes through popUpFor to autoPopup, which records the source component and
 * then calls Popup; scripts may call Popup directly. Script handlers can free the menu while it is
 * in use, so Popup tests that it still exists before touching members again.
 */
#include "gui/menu_popup.h"

#include <QMenu>
#include <QPointer>

#include "bridge/class_description.h"
#include "gui/control.h"
#include "gui/gui_application.h"

namespace pasrun {

namespace {

const PropertyInfo kPopupMenuProperties[] = {
    publishedProperty<&TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup>("AutoPopup", "Boolean"),
    publishedProperty<&TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup>("OnPopup", "TNotifyEvent"),
};

constexpr MemberBinding kPopupMenuMembers[] = {
    binding::classFactory("Create"),
    binding::method<&TPopupMenu::Popup>("Popup"),
    binding::property<&TPopupMenu::PopupComponent, &TPopupMenu::SetPopupComponent>("PopupComponent"),
    binding::property<&TPopupMenu::Alignment, &TPopupMenu::SetAlignment>("Alignment"),
    binding::property<&TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup>("AutoPopup"),
    binding::property<&TPopupMenu::HelpContext, &TPopupMenu::SetHelpContext>("HelpContext"),
    binding::property<&TPopupMenu::MenuAnimation, &TPopupMenu::SetMenuAnimation>("MenuAnimation"),
    binding::property<&TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton>("TrackButton"),
    binding::eventProperty<&TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup>("OnPopup"),
    binding::eventProperty<&TPopupMenu::OnClose, &TPopupMenu::SetOnClose>("OnClose"),
};

}  // namespace

const TClass& TPopupMenu::classRecord() {
  static const TClass record{"TPopupMenu", &TMenu::classRecord(), kPopupMenuProperties,
                             [](TComponent* owner) -> TObject* { return new TPopupMenu(owner); }};
  return record;
}

constinit const ClassDescription kPopupMenuClass{&TPopupMenu::classRecord, kPopupMenuMembers};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  // Only a different component is unregistered; setting the same one again keeps its notification.
  // Without the registration the pointer would dangle once the component is freed.
  if (popupComponent_ && popupComponent_ != Value) popupComponent_->removeFreeNotification(this);
  popupComponent_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  TObject* sender = this;
  // Fired before the sub-menu is fetched and measured, so a handler can still add or change items
  // for this opening.
  fireEvent(onPopup_, sender);
  if (!isLiveObject(this)) return;  // OnPopup freed the menu
  QPointer<QMenu> menu = Items()->subMenu();
  QPoint at(X, Y);
  const int width = menu->sizeHint().width();
  // X is the left edge, right edge or middle of the menu. With X = 500 and a width of 120, paRight
  // opens at 380 and paCenter at 440.
  if (alignment_ == paRight) at.rx() -= width;
  if (alignment_ == paCenter) at.rx() -= width / 2;
  {
    gui::MenuSignalScope scope;  // a handler run inside may free this menu
    // Runs a nested event loop, so clicks are handled before it returns. The block ends the signal
    // scope before OnClose fires.
    menu->exec(at);
  }
  // Must precede the read of onClose_, which is a member of the possibly freed menu.
  if (!isLiveObject(this)) return;
  fireEvent(onClose_, sender);
}

void TPopupMenu::popUpFor(TControl& control, int x, int y) { autoPopup(&control, x, y); }

bool TPopupMenu::autoPopup(TComponent* source, int32_t x, int32_t y) {
  if (!autoPopup_) return false;
  // Set first, so that an OnPopup handler already sees which component asked.
  SetPopupComponent(source);
  Popup(x, y);
  // The menu may be gone after Popup, so no member is used here.
  return true;
}

}  // namespace pasrun
