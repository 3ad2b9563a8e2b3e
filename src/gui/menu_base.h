#pragma once
// TMenu: what main and pop-up menus share, above all the root item whose
// sub-items are the menu's entries (Items). The root item belongs to the
// menu: it is not one of the owner's components and dies with the menu.
#include <cstddef>
#include <cstdint>

#include "gui/menu_item.h"
#include "objects/component.h"

namespace pasrun {

struct ClassDescription;

enum TFindItemKind : std::uint8_t { fkCommand, fkHandle, fkShortCut };

class TMenu : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TMenu(TComponent* AOwner = nullptr);
  ~TMenu() override;

  TMenuItem* Items() const { return items_; }
  // The item with that command number, menu handle or shortcut; nil if none.
  TMenuItem* FindItem(int32_t Value, TFindItemKind Kind) const;
  // Clicks the item with that command number; false when there is none.
  bool DispatchCommand(std::uint16_t ACommand);
  // Clicks the item with that handle (its sub-menu opens); false when none.
  bool DispatchPopup(std::uint32_t AHandle);
  // The help context of the item found (its own, or the nearest parent's
  // that is not 0); 0 when no item is found.
  int32_t GetHelpContext(int32_t Value, bool ByCommand) const;
  // Menus here are always laid out left to right.
  bool IsRightToLeft() const { return false; }

  TMenuItemAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value) { autoHotkeys_ = Value; }
  TMenuItemAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value) { autoLineReduction_ = Value; }
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool Value) { ownerDraw_ = Value; }
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool Value) { parentBiDiMode_ = Value; }
  std::uint32_t Handle() const { return items_->Handle(); }
  // The native id of the window the menu is shown in; 0 while it is not in
  // one.
  virtual std::int32_t WindowHandle() const { return 0; }

  // Called by the root item when the list of entries or one of them changed.
  virtual void menuChanged() {}

 private:
  TMenuItem* items_;
  TMenuItemAutoFlag autoHotkeys_ = maAutomatic;
  TMenuItemAutoFlag autoLineReduction_ = maAutomatic;
  bool ownerDraw_ = false;
  bool parentBiDiMode_ = true;
};

extern const ClassDescription kMenuClass;

}  // namespace pasrun

namespace pasrun {

// Members that have no meaning on this platform (right-to-left notification,
// OLE menu sharing) fail clearly, naming themselves.
[[noreturn]] void menuMemberNotAvailable(const char* member);

template <std::size_t N>
struct MemberName {
  constexpr MemberName(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) value[i] = text[i];
  }
  char value[N];
};
template <MemberName Name, class... Args>
void menuNotAvailable(TMenu*, Args...) {
  menuMemberNotAvailable(Name.value);
}

}  // namespace pasrun
