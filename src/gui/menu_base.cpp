/*
 * Gives menus their common base: a tree of TMenuItem hanging from one root item that the TMenu
 * creates and frees. Command numbers, handles and shortcuts are looked up in that tree, and the
 * two dispatch methods turn a match into a Click on the item. The tables at the top offer the same
 * methods to scripts by name.
 */
#include "gui/menu_base.h"

#include "bridge/class_description.h"

namespace pasrun {

namespace {

const PropertyInfo kMenuProperties[] = {
    publishedProperty<&TMenu::Items>("Items", "TMenuItem"),
};

constexpr MemberBinding kMenuMembers[] = {
    binding::classFactory("Create"),
    binding::method<&TMenu::DispatchCommand>("DispatchCommand"),
    binding::method<&TMenu::DispatchPopup>("DispatchPopup"),
    binding::method<&TMenu::FindItem>("FindItem"),
    binding::method<&TMenu::GetHelpContext>("GetHelpContext"),
    binding::method<&TMenu::IsRightToLeft>("IsRightToLeft"),
    binding::property<&TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys>("AutoHotkeys"),
    binding::property<&TMenu::AutoLineReduction, &TMenu::SetAutoLineReduction>("AutoLineReduction"),
    binding::property<&TMenu::Handle>("Handle"),
    binding::property<&TMenu::OwnerDraw, &TMenu::SetOwnerDraw>("OwnerDraw"),
    binding::property<&TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode>("ParentBiDiMode"),
    binding::property<&TMenu::WindowHandle>("WindowHandle"),
    binding::method<&menuNotAvailable<"TMenu.ParentBiDiModeChanged", TObject*>>("ParentBiDiModeChanged"),
    binding::property<&TMenu::Items>("Items"),
};

}  // namespace

const TClass& TMenu::classRecord() {
  static const TClass record{"TMenu", &TComponent::classRecord(), kMenuProperties,
                             [](TComponent* owner) -> TObject* { return new TMenu(owner); }};
  return record;
}

constinit const ClassDescription kMenuClass{&TMenu::classRecord, kMenuMembers};

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr)) { items_->setMenu(this); }

// The link back to the menu is cut first: freeing the root removes its entries one by one, and
// each removal would otherwise call menuChanged on a menu that is already being destroyed.
TMenu::~TMenu() {
  items_->setMenu(nullptr);
  items_->Free();
}

TMenuItem* TMenu::FindItem(int32_t Value, TFindItemKind Kind) const {
  switch (Kind) {
    case fkCommand:
      // Only the low 16 bits count: 65537 looks for command 1.
      return items_->findByCommand(static_cast<std::uint16_t>(Value));
    case fkHandle:
      return items_->findByHandle(static_cast<std::uint32_t>(Value));
    case fkShortCut:
      // 0 would match the first item whose shortcut is 0, so it finds nothing.
      return Value == 0 ? nullptr : items_->findByShortCut(static_cast<TShortCut>(Value));
  }
  return nullptr;
}

bool TMenu::DispatchCommand(std::uint16_t ACommand) {
  TMenuItem* item = items_->findByCommand(ACommand);
  if (!item) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchPopup(std::uint32_t AHandle) {
  // findByHandle searches below the root and never returns the root itself, so its handle is
  // compared here.
  TMenuItem* item = AHandle == items_->Handle() ? items_ : items_->findByHandle(AHandle);
  if (!item) return false;
  item->Click();
  return true;
}

int32_t TMenu::GetHelpContext(int32_t Value, bool ByCommand) const {
  TMenuItem* item = FindItem(Value, ByCommand ? fkCommand : fkHandle);
  // Climbs from the item to the root: with contexts 0, 0 and 20 on item, parent and root, the
  // result is 20.
  for (; item; item = item->Parent())
    if (item->HelpContext() != 0) return item->HelpContext();
  return 0;
}

}  // namespace pasrun

namespace pasrun {

void menuMemberNotAvailable(const char* member) {
  throw HostError(std::string(member) + " is not available on this platform");
}

}  // namespace pasrun
