/*
 * Supplies the class records and script descriptions of four small parentless classes, two of
 * which keep a list of pointers. The records carry no factory, and the lists hold plain pointers:
 * adding or removing an entry neither creates nor frees the menu or item behind it.
 */
#include "gui/menu_helper_classes.h"

#include <algorithm>

#include "bridge/class_description.h"
#include "gui/menu_item.h"
#include "gui/menu_popup.h"

namespace pasrun {

namespace {
constexpr MemberBinding kPopupListMembers[] = {
    binding::method<&TPopupList::Add>("Add"),
    binding::method<&TPopupList::Remove>("Remove"),
};
constexpr MemberBinding kMenuItemStackMembers[] = {
    binding::method<&TMenuItemStack::ClearItem>("ClearItem"),
};
}  // namespace

// Declared without a parent, so their records have none either.
const TClass& MenuErrorScriptClass::classRecord() {
  static const TClass record{"EMenuError", nullptr, {}, nullptr};
  return record;
}

const TClass& TMenuActionLink::classRecord() {
  static const TClass record{"TMenuActionLink", nullptr, {}, nullptr};
  return record;
}

const TClass& TPopupList::classRecord() {
  static const TClass record{"TPopupList", nullptr, {}, nullptr};
  return record;
}

const TClass& TMenuItemStack::classRecord() {
  static const TClass record{"TMenuItemStack", nullptr, {}, nullptr};
  return record;
}

constinit const ClassDescription kMenuErrorClass{&MenuErrorScriptClass::classRecord, {}};
constinit const ClassDescription kMenuActionLinkClass{&TMenuActionLink::classRecord, {}};
constinit const ClassDescription kPopupListClass{&TPopupList::classRecord, kPopupListMembers};
constinit const ClassDescription kMenuItemStackClass{&TMenuItemStack::classRecord, kMenuItemStackMembers};

void TPopupList::Add(TPopupMenu* Popup) {
  // The search before push_back keeps each menu in the list once, in the order of first adding.
  if (Popup && std::find(popups_.begin(), popups_.end(), Popup) == popups_.end()) popups_.push_back(Popup);
}

void TPopupList::Remove(TPopupMenu* Popup) {
  // A menu that is not in the list, or nil, leaves it unchanged.
  popups_.erase(std::remove(popups_.begin(), popups_.end(), Popup), popups_.end());
}

void TMenuItemStack::ClearItem(TMenuItem* AItem) {
  // push does not filter duplicates, so all matches go: clearing a from {a, b, a} leaves {b}, and
  // the order of the rest is kept.
  items_.erase(std::remove(items_.begin(), items_.end(), AItem), items_.end());
}

}  // namespace pasrun
