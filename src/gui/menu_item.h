#pragma once
// TMenuItem: one entry of a menu, and the list of its sub-items. An item
// with sub-items opens a sub-menu; the caption "-" makes it a separator and
// "&" marks its accelerator ("&&" is a literal "&").
//
// Ownership: an item frees its sub-items (Clear and freeing the item), and a
// component owner frees the items it owns; freeing an item first takes it
// out of its parent, so every order is safe. Delete and Remove only take an
// item out of the list.
//
// Qt: the item's QAction (and the QMenu of its sub-items) are made on first
// use (when a menu bar or pop-up is built) and die with the item; a menu
// built from them only refers to them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/menu_shortcuts.h"
#include "gui/owned_object.h"
#include "objects/component.h"

class QAction;
class QMenu;

namespace pasrun {

class TMenu;
class TBitmap;
struct ClassDescription;

enum TMenuBreak : std::uint8_t { mbNone, mbBreak, mbBarBreak };
enum TMenuItemAutoFlag : std::uint8_t { maAutomatic, maManual, maParent };

// The class library's menu error (a host error the script sees with this text).
class EMenuError : public HostError {
 public:
  using HostError::HostError;
};

class TMenuItem : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TMenuItem(TComponent* AOwner = nullptr);
  ~TMenuItem() override;
  void beforeDestruction() override;

  // The sub-item list.
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TMenuItem* Items(int32_t Index) const;  // EMenuError when out of range
  TMenuItem* Parent() const { return parent_; }
  void Add(TMenuItem* Item);
  // Index may be Count (append); an item already in a menu, the item itself
  // or one of its parents is refused with EMenuError.
  void Insert(int32_t Index, TMenuItem* Item);
  void Delete(int32_t Index);
  void Remove(TMenuItem* Item);  // EMenuError when Item is not a sub-item
  void Clear();                  // frees every sub-item
  int32_t IndexOf(TMenuItem* Item) const;
  // The sub-item whose caption, without accelerator marks, is ACaption
  // (without case); nil when none is.
  TMenuItem* Find(const std::string& ACaption) const;
  int32_t MenuIndex() const;  // -1 without parent
  void SetMenuIndex(int32_t Value);

  bool IsLine() const { return caption_ == "-"; }
  TComponent* GetParentComponent() const;
  TMenu* GetParentMenu() const;
  bool HasParent() const { return true; }
  // Separators: at the top, at the bottom, before or after a sub-item; the
  // result is the new separator's index.
  int32_t NewTopLine();
  int32_t NewBottomLine();
  int32_t InsertNewLineBefore(TMenuItem* AItem);
  int32_t InsertNewLineAfter(TMenuItem* AItem);
  // Gives every visible sub-item without an accelerator one not yet used
  // among its siblings (the first free letter or digit of its caption), for
  // this item and, recursively, its sub-menus; true when a caption changed.
  bool RethinkHotkeys();
  // Hides separators that would show at the top, at the bottom or next to
  // another separator, and shows the others again; true when one changed.
  bool RethinkLines();

  // Fires OnClick (when the item is enabled); what a click or the shortcut
  // does.
  void Click();
  // Items here have no action to update from; kept for scripts that call it.
  void InitiateAction() {}

  // A number unique to this item, for DispatchCommand and FindItem.
  std::uint16_t Command() const { return command_; }
  // The item's menu handle: a number unique to it in this process (there is
  // no native menu object behind it).
  std::uint32_t Handle() const { return handle_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool Value);
  std::uint8_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(std::uint8_t Value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  int32_t HelpContext() const { return helpContext_; }
  void SetHelpContext(int32_t Value) { helpContext_ = Value; }
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak Value) { break_ = Value; }
  TMenuItemAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value) { autoHotkeys_ = Value; }
  TMethod OnClick() const { return onClick_; }
  void SetOnClick(const TMethod& Value) { onClick_ = Value; }
  // Its picture beside the caption (the bottom-left pixel's colour
  // transparent); an empty bitmap shows none.
  TBitmap* Bitmap() const;
  // A copy of the bitmap (nil: none).
  void SetBitmap(TBitmap* Value);

  // ---- for the menus and the form -------------------------------------------
  // The item's action, made (with the GUI) on first use.
  QAction* action();
  // The menu of its sub-items, made on first use.
  QMenu* subMenu();
  // The action if it has been made.
  QAction* existingAction() const { return action_.get(); }
  // The root item of a menu knows its menu.
  void setMenu(TMenu* menu) { menu_ = menu; }
  // The sub-item whose shortcut is `shortCut`, searched depth first.
  TMenuItem* findByShortCut(TShortCut shortCut);
  TMenuItem* findByCommand(std::uint16_t command);
  TMenuItem* findByHandle(std::uint32_t handle);

 private:
  void checkInsertable(TMenuItem* item) const;
  void detachFromParent();
  // Updates the Qt objects, if made, after a change of this item or its list.
  void syncAction();
  void itemsChanged();
  void uncheckRadioSiblings();

  TMenu* menu_ = nullptr;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  std::unique_ptr<QAction> action_;
  std::unique_ptr<QMenu> subMenu_;
  std::string caption_;
  std::string hint_;
  TShortCut shortCut_ = 0;
  std::uint16_t command_;
  std::uint32_t handle_;
  int32_t helpContext_ = 0;
  std::uint8_t groupIndex_ = 0;
  TMenuBreak break_ = mbNone;
  TMenuItemAutoFlag autoHotkeys_ = maParent;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool radioItem_ = false;
  bool default_ = false;
  TMethod onClick_;
  mutable gui::OwnedObject<TBitmap> bitmap_;
};

// TMenuItem's binding (bridge/class_description.h), in the menus group.
extern const ClassDescription kMenuItemClass;

}  // namespace pasrun

class QObject;

namespace pasrun::gui {
// Deletes a Qt object of a menu now, or after the current event when a menu
// signal (a click, a shortcut) is being handled: a script may free the item
// whose action is firing.
void disposeMenuObject(QObject* object);
// Marks a menu signal being handled for disposeMenuObject.
class MenuSignalScope {
 public:
  MenuSignalScope();
  ~MenuSignalScope();
  MenuSignalScope(const MenuSignalScope&) = delete;
  MenuSignalScope& operator=(const MenuSignalScope&) = delete;
};
}  // namespace pasrun::gui
