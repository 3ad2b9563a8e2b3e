#pragma once
// The menus group's native functions: building menus from item lists, and
// the shortcut texts (menu_shortcuts.h).
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/host_function.h"
#include "gui/menu_main.h"
#include "gui/menu_popup.h"

namespace pasrun {

// A main menu owned by Owner, named AName, with Items as its entries.
TMainMenu* NewMenu(TComponent* Owner, const std::string& AName, const std::vector<TMenuItem*>& Items);
TPopupMenu* NewPopupMenu(TComponent* Owner, const std::string& AName, TPopupAlignment Alignment, bool AutoPopup,
                         const std::vector<TMenuItem*>& Items);
// An item without owner whose sub-items are Items.
TMenuItem* NewSubMenu(const std::string& ACaption, std::uint16_t hCtx, const std::string& AName,
                      const std::vector<TMenuItem*>& Items, bool AEnabled);
TMenuItem* NewItem(const std::string& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   const TMethod& AOnClick, std::uint16_t hCtx, const std::string& AName);
TMenuItem* NewLine();

// The group's native functions, in declaration order.
HostFunctionFamily menuFunctions();

}  // namespace pasrun
