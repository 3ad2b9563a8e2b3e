#pragma once
// The small classes of the menus group, each declared without a parent:
// EMenuError (the type of menu errors), TMenuActionLink (an item's link to
// an action; there are no actions here, so it has no members), TPopupList
// (the pop-up menus that are shown through one window: Add and Remove keep
// the list; its Window, a window handle, has no meaning here) and
// TMenuItemStack (menu items being walked; ClearItem takes every entry of
// an item out). Scripts cannot create them (no constructor is declared);
// they name the types.
#include <vector>

#include "objects/object.h"

namespace pasrun {

struct ClassDescription;
class TPopupMenu;
class TMenuItem;

// The script class EMenuError (the C++ EMenuError, menu_item.h, is the
// error menus raise).
class MenuErrorScriptClass : public TObject {
 public:
  PASRUN_CLASS_RECORD
};

class TMenuActionLink : public TObject {
 public:
  PASRUN_CLASS_RECORD
};

class TPopupList : public TObject {
 public:
  PASRUN_CLASS_RECORD
  // Once each; nil is ignored.
  void Add(TPopupMenu* Popup);
  void Remove(TPopupMenu* Popup);
  const std::vector<TPopupMenu*>& popups() const { return popups_; }

 private:
  std::vector<TPopupMenu*> popups_;
};

class TMenuItemStack : public TObject {
 public:
  PASRUN_CLASS_RECORD
  void push(TMenuItem* item) { items_.push_back(item); }
  const std::vector<TMenuItem*>& items() const { return items_; }
  void ClearItem(TMenuItem* AItem);

 private:
  std::vector<TMenuItem*> items_;
};

extern const ClassDescription kMenuErrorClass;
extern const ClassDescription kMenuActionLinkClass;
extern const ClassDescription kPopupListClass;
extern const ClassDescription kMenuItemStackClass;

}  // namespace pasrun
