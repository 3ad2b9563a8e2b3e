/*
 * Keeps a tree of menu items and mirrors it in Qt: an item gets a QAction when one is first asked
 * for, and a QMenu once that action has entries to show. Property setters store their value and
 * let syncAction copy the whole state to the action; changes to the list of entries go through
 * itemsChanged, which refills the QMenu and tells the owning menu. A parent frees its entries when
 * it is cleared or destroyed, and each entry unlinks itself from the parent on the way. Qt objects
 * are disposed of through disposeMenuObject, because a click handler may free the very item that
 * was clicked.
 */
#include "gui/menu_item.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <algorithm>
#include <cctype>
#include <set>

#include "bridge/class_description.h"
#include "common/name_hash.h"
#include "gui/bitmap.h"
#include "gui/glyph_icon.h"
#include "gui/gui_application.h"
#include "gui/menu_base.h"

namespace pasrun {

namespace gui {
namespace {
// A count, not a flag, because a handler can set off another menu signal before it returns;
// deletion stays deferred until the outermost scope ends.
int signalDepth = 0;
}
MenuSignalScope::MenuSignalScope() { ++signalDepth; }
MenuSignalScope::~MenuSignalScope() { --signalDepth; }

// Deleting a QObject while it is emitting a signal would crash when control returns to it, so
// inside a MenuSignalScope the object is left to the event loop. The disconnect comes first so
// that an object waiting for deletion no longer calls into its item, which may be gone.
void disposeMenuObject(QObject* object) {
  if (!object) return;
  object->disconnect();
  if (signalDepth > 0)
    object->deleteLater();
  else
    delete object;
}
}  // namespace gui

namespace {

// Command numbers are words and wrap around; handles come from their own
// counter, so neither is ever 0.
std::uint16_t nextCommand() {
  static std::uint16_t last = 0;
  // After 65535 the increment gives 0 and the second one makes it 1. From then on a number can be
  // shared with an older item that still exists.
  if (++last == 0) ++last;
  return last;
}
std::uint32_t nextHandle() {
  static std::uint32_t last = 0;
  if (++last == 0) ++last;
  return last;
}

// The caption without accelerator marks ("&&" stays one "&").
std::string plainCaption(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // Both characters are consumed and one is kept, so "&Save && Exit" gives "Save & Exit". A
      // single mark, even at the end, is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') plain += '&', ++i;
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

// The accelerator of a caption in upper case, or 0.
char hotkeyOf(const std::string& caption) {
  // The loop stops before the last character, so a trailing "&" marks nothing. In "A&&B&c" the
  // pair is skipped and the result is 'C'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

TObject* createMenuItem(TComponent* owner) { return new TMenuItem(owner); }

const PropertyInfo kMenuItemProperties[] = {
    publishedProperty<&TMenuItem::Caption, &TMenuItem::SetCaption>("Caption", "NativeString"),
    publishedProperty<&TMenuItem::Checked, &TMenuItem::SetChecked>("Checked", "Boolean"),
    publishedProperty<&TMenuItem::Enabled, &TMenuItem::SetEnabled>("Enabled", "Boolean"),
    publishedProperty<&TMenuItem::Visible, &TMenuItem::SetVisible>("Visible", "Boolean"),
    publishedProperty<&TMenuItem::ShortCut, &TMenuItem::SetShortCut>("ShortCut", "TShortCut"),
    publishedProperty<&TMenuItem::OnClick, &TMenuItem::SetOnClick>("OnClick", "TNotifyEvent"),
    publishedProperty<&TMenuItem::Bitmap, &TMenuItem::SetBitmap>("Bitmap", "TBitmap"),
};

constexpr MemberBinding kMenuItemMembers[] = {
    binding::classFactory("Create"),
    binding::method<&TMenuItem::InitiateAction>("InitiateAction"),
    binding::method<&TMenuItem::Insert>("Insert"),
    binding::method<&TMenuItem::Delete>("Delete"),
    binding::method<&TMenuItem::Clear>("Clear"),
    binding::method<&TMenuItem::Click>("Click"),
    binding::method<&TMenuItem::Find>("Find"),
    binding::method<&TMenuItem::IndexOf>("IndexOf"),
    binding::method<&TMenuItem::IsLine>("IsLine"),
    binding::method<&TMenuItem::GetParentComponent>("GetParentComponent"),
    binding::method<&TMenuItem::GetParentMenu>("GetParentMenu"),
    binding::method<&TMenuItem::HasParent>("HasParent"),
    binding::method<&TMenuItem::NewTopLine>("NewTopLine"),
    binding::method<&TMenuItem::NewBottomLine>("NewBottomLine"),
    binding::method<&TMenuItem::InsertNewLineBefore>("InsertNewLineBefore"),
    binding::method<&TMenuItem::InsertNewLineAfter>("InsertNewLineAfter"),
    binding::method<&TMenuItem::Add>("Add"),
    binding::method<&TMenuItem::Remove>("Remove"),
    binding::method<&TMenuItem::RethinkHotkeys>("RethinkHotkeys"),
    binding::method<&TMenuItem::RethinkLines>("RethinkLines"),
    binding::property<&TMenuItem::Command>("Command"),
    binding::property<&TMenuItem::Handle>("Handle"),
    binding::property<&TMenuItem::Count>("Count"),
    binding::property<&TMenuItem::Items>("Items"),
    binding::property<&TMenuItem::MenuIndex, &TMenuItem::SetMenuIndex>("MenuIndex"),
    binding::property<&TMenuItem::Parent>("Parent"),
    binding::property<&TMenuItem::AutoHotkeys, &TMenuItem::SetAutoHotkeys>("AutoHotkeys"),
    binding::property<&TMenuItem::Break, &TMenuItem::SetBreak>("Break"),
    binding::property<&TMenuItem::Caption, &TMenuItem::SetCaption>("Caption"),
    binding::property<&TMenuItem::Checked, &TMenuItem::SetChecked>("Checked"),
    binding::property<&TMenuItem::Default, &TMenuItem::SetDefault>("Default"),
    binding::property<&TMenuItem::Enabled, &TMenuItem::SetEnabled>("Enabled"),
    binding::property<&TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex>("GroupIndex"),
    binding::property<&TMenuItem::HelpContext, &TMenuItem::SetHelpContext>("HelpContext"),
    binding::property<&TMenuItem::Hint, &TMenuItem::SetHint>("Hint"),
    binding::property<&TMenuItem::RadioItem, &TMenuItem::SetRadioItem>("RadioItem"),
    binding::property<&TMenuItem::ShortCut, &TMenuItem::SetShortCut>("ShortCut"),
    binding::property<&TMenuItem::Visible, &TMenuItem::SetVisible>("Visible"),
    binding::eventProperty<&TMenuItem::OnClick, &TMenuItem::SetOnClick>("OnClick"),
};

}  // namespace

const TClass& TMenuItem::classRecord() {
  static const TClass record{"TMenuItem", &TComponent::classRecord(), kMenuItemProperties, &createMenuItem};
  return record;
}

constinit const ClassDescription kMenuItemClass{&TMenuItem::classRecord, kMenuItemMembers};

// The hook given to bitmap_ makes a TBitmap report its changes to syncAction, so drawing on the
// bitmap updates the icon of a live action.
TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner),
      command_(nextCommand()),
      handle_(nextHandle()),
      bitmap_([this](TBitmap& bitmap) { bitmap.setChangeObserver([this] { syncAction(); }); }) {}

TBitmap* TMenuItem::Bitmap() const { return bitmap_.get(); }

void TMenuItem::SetBitmap(TBitmap* Value) { gui::assignGlyph(bitmap_, Value); }

TMenuItem::~TMenuItem() {
  // Free() did this in beforeDestruction; an item deleted directly does it here.
  Clear();
  detachFromParent();
  // release() hands over the raw pointer so that disposal can be deferred; left to the unique_ptr,
  // the object would be deleted at once, even during its own signal.
  gui::disposeMenuObject(subMenu_.release());
  gui::disposeMenuObject(action_.release());
}

// Frees the entries and leaves the parent while the item is still a complete TMenuItem. The same
// two steps in the destructor then find no entries and no parent, and do nothing.
void TMenuItem::beforeDestruction() {
  Clear();
  detachFromParent();
  TComponent::beforeDestruction();
}

TMenuItem* TMenuItem::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  return items_[static_cast<std::size_t>(Index)];
}

void TMenuItem::checkInsertable(TMenuItem* item) const {
  if (!item) throw EMenuError("Cannot insert a nil menu item");
  if (item->parent_) throw EMenuError("Menu inserted twice");
  // Putting an ancestor below its own descendant would make a cycle, and the walks up to the root
  // would never end. As item has no parent at this point, only the root of this tree, which may be
  // this item itself, can match.
  for (const TMenuItem* p = this; p; p = p->parent_)
    if (p == item) throw EMenuError("A menu item cannot be inserted into itself");
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Both checks come before the first change, so a refused insert leaves the list and the item as
// they were. An Index equal to Count() appends.
void TMenuItem::Insert(int32_t Index, TMenuItem* Item) {
  checkInsertable(Item);
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  // A checked radio item that comes in takes the mark from the siblings of its group, so the group
  // keeps one checked item.
  if (Item->checked_ && Item->radioItem_) Item->uncheckRadioSiblings();
  itemsChanged();
}

// Only unlinks the item: it stays alive without a parent and can be inserted again, as
// SetMenuIndex does. A wrong index throws in Items before anything changes.
void TMenuItem::Delete(int32_t Index) {
  TMenuItem* item = Items(Index);
  items_.erase(items_.begin() + Index);
  item->parent_ = nullptr;
  if (QAction* a = item->existingAction(); a && subMenu_) subMenu_->removeAction(a);
  itemsChanged();
}

void TMenuItem::Remove(TMenuItem* Item) {
  int32_t index = IndexOf(Item);
  if (index < 0) throw EMenuError("Menu item not found");
  Delete(index);
}

// The loop ends because Free makes the last entry call Delete on this item through
// detachFromParent, which shortens items_ by one.
void TMenuItem::Clear() {
  while (!items_.empty()) items_.back()->Free();
}

void TMenuItem::detachFromParent() {
  if (parent_) parent_->Delete(parent_->IndexOf(this));
}

int32_t TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

// Looks at direct entries only and returns the first match. Accelerator marks are removed on both
// sides, so "Exit" finds "E&xit".
TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
  const std::string wanted = plainCaption(ACaption);
  for (TMenuItem* item : items_)
    if (SameTextAscii(plainCaption(item->caption_), wanted)) return item;
  return nullptr;
}

int32_t TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

// Value is the final position. Among four items, 9 is clamped to 3; an item at 1 is taken out,
// which leaves three, and inserting at 3 then appends it.
void TMenuItem::SetMenuIndex(int32_t Value) {
  if (!parent_) return;
  // Delete sets parent_ to null, so the parent is kept in a local for the Insert.
  TMenuItem* parent = parent_;
  const int32_t last = parent->Count() - 1;
  Value = std::clamp(Value, 0, last);
  if (Value == MenuIndex()) return;
  parent->Delete(MenuIndex());
  parent->Insert(Value, this);
}

// For a top-level entry this is the TMenu and not the hidden root item; deeper entries return
// their parent item. Without a parent the result is null.
TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

// The menu is known only to the root of the tree, so a tree that is not attached to a TMenu gives
// null.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

namespace {
TMenuItem* newLine() {
  auto* line = new TMenuItem(nullptr);
  line->SetCaption("-");
  return line;
}
}  // namespace

int32_t TMenuItem::NewTopLine() {
  Insert(0, newLine());
  return 0;
}

int32_t TMenuItem::NewBottomLine() {
  Add(newLine());
  return Count() - 1;
}

// Returns the index of the new line, which is the one AItem had; AItem moves up by one. The lookup
// comes before newLine(), so a failure creates no item.
int32_t TMenuItem::InsertNewLineBefore(TMenuItem* AItem) {
  int32_t index = IndexOf(AItem);
  if (index < 0) throw EMenuError("Menu item not found");
  Insert(index, newLine());
  return index;
}

int32_t TMenuItem::InsertNewLineAfter(TMenuItem* AItem) {
  int32_t index = IndexOf(AItem);
  if (index < 0) throw EMenuError("Menu item not found");
  Insert(index + 1, newLine());
  return index + 1;
}

// Gives an accelerator to visible entries that lack one, separately for each level. With "&File",
// "Format" and "Find", F is taken, so the others become "F&ormat" and "F&ind". An entry whose
// letters and digits are all taken stays without one.
bool TMenuItem::RethinkHotkeys() {
  bool changed = false;
  std::set<char> used;
  // All existing accelerators are collected first, hidden entries included, so that a new one
  // cannot clash with an entry further down the list.
  for (TMenuItem* item : items_)
    if (char key = hotkeyOf(item->caption_)) used.insert(key);
  for (TMenuItem* item : items_) {
    if (item->IsLine() || !item->visible_ || item->caption_.empty() || hotkeyOf(item->caption_)) continue;
    const std::string& caption = item->caption_;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(caption[i]);
      if (!std::isalnum(c)) continue;
      const char key = static_cast<char>(std::toupper(c));
      if (used.count(key)) continue;
      used.insert(key);
      // caption refers to the item's own string, which SetCaption overwrites; the mark goes into a
      // copy, and the break leaves the loop before caption is read again.
      std::string marked = caption;
      marked.insert(i, "&");
      item->SetCaption(marked);
      changed = true;
      break;
    }
  }
  // The call stands before the || so that it also runs when changed is already true.
  for (TMenuItem* item : items_) changed = item->RethinkHotkeys() || changed;
  return changed;
}

// Line, A, line, line, B, line ends up as A, line, B: the first has no entry before it, the third
// is a double, and the last has nothing after it.
bool TMenuItem::RethinkLines() {
  bool changed = false;
  // A separator shows only between two shown entries that are not lines.
  bool entryBefore = false;
  TMenuItem* pendingLine = nullptr;
  auto show = [&](TMenuItem* item, bool value) {
    if (item->visible_ != value) {
      item->SetVisible(value);
      changed = true;
    }
  };
  for (TMenuItem* item : items_) {
    if (item->IsLine()) {
      // The line is held back until a visible entry follows; further lines before that entry are
      // hidden.
      if (entryBefore && !pendingLine)
        pendingLine = item;
      else
        show(item, false);
      continue;
    }
    if (!item->visible_) continue;
    // A line hidden by an earlier call is shown again here once it has entries on both sides.
    if (pendingLine) show(pendingLine, true);
    pendingLine = nullptr;
    entryBefore = true;
  }
  if (pendingLine) show(pendingLine, false);
  for (TMenuItem* item : items_) changed = item->RethinkLines() || changed;
  return changed;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  TObject* sender = this;
  fireEvent(onClick_, sender);
}

void TMenuItem::SetCaption(const std::string& Value) {
  caption_ = Value;
  syncAction();
}

// Clears the other checked radio items with the same parent and group number; separators do not
// divide a group. The field is written directly and the sibling's action synced afterwards.
void TMenuItem::uncheckRadioSiblings() {
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_) {
    if (sibling == this || !sibling->radioItem_ || sibling->groupIndex_ != groupIndex_ || !sibling->checked_) continue;
    sibling->checked_ = false;
    sibling->syncAction();
  }
}

void TMenuItem::SetChecked(bool Value) {
  checked_ = Value;
  if (Value && radioItem_) uncheckRadioSiblings();
  syncAction();
}

void TMenuItem::SetEnabled(bool Value) {
  enabled_ = Value;
  syncAction();
}

void TMenuItem::SetVisible(bool Value) {
  visible_ = Value;
  syncAction();
}

void TMenuItem::SetRadioItem(bool Value) {
  radioItem_ = Value;
  if (checked_ && radioItem_) uncheckRadioSiblings();
  syncAction();
}

// A checked radio item that changes group takes over the mark in the new one. No syncAction is
// needed, since the group number is not part of what it copies to the action.
void TMenuItem::SetGroupIndex(std::uint8_t Value) {
  groupIndex_ = Value;
  if (checked_ && radioItem_) uncheckRadioSiblings();
  TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->menu_) root->menu_->menuChanged();  // merged main menus order by group
}

void TMenuItem::SetShortCut(TShortCut Value) {
  shortCut_ = Value;
  syncAction();
}

void TMenuItem::SetDefault(bool Value) {
  default_ = Value;
  syncAction();
}

void TMenuItem::SetHint(const std::string& Value) {
  hint_ = Value;
  syncAction();
}

// action_ is set before syncAction and itemsChanged run, as both skip their work on the action
// while it is null. Setters called earlier are not lost: the first sync copies the stored values.
QAction* TMenuItem::action() {
  if (action_) return action_.get();
  gui::guiApplication();
  action_ = std::make_unique<QAction>();
  // The action is also the context object of the connection, so the lambda, which holds this, is
  // dropped together with the action.
  QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] {
    gui::MenuSignalScope scope;
    // The item's Checked decides the mark, not Qt's toggling; OnClick may
    // change it.
    if (action_) action_->setChecked(checked_);
    // Click comes last because OnClick may free this item; nothing after it touches a member.
    Click();
  });
  syncAction();
  itemsChanged();
  return action_.get();
}

QMenu* TMenuItem::subMenu() {
  if (subMenu_) return subMenu_.get();
  // QMenu is a widget, and Qt does not allow one before the application object exists.
  gui::guiApplication();
  subMenu_ = std::make_unique<QMenu>();
  // subMenu_ is already set here, so itemsChanged fills it and does not call back into this
  // method.
  itemsChanged();
  return subMenu_.get();
}

void TMenuItem::syncAction() {
  if (!action_) return;
  QAction* a = action_.get();
  a->setSeparator(IsLine());
  a->setText(QString::fromUtf8(caption_));
  // Checkable is set before checked because Qt shows a mark only on a checkable action. An
  // ordinary item is checkable only while it is checked, a radio item at all times.
  a->setCheckable(checked_ || radioItem_);
  a->setChecked(checked_);
  a->setEnabled(enabled_);
  a->setVisible(visible_);
  a->setShortcut(gui::keySequenceOf(shortCut_));
  a->setStatusTip(QString::fromUtf8(hint_));
  a->setToolTip(QString::fromUtf8(hint_));
  QFont font = a->font();
  font.setBold(default_);
  a->setFont(font);
  // existing() is used so that syncing does not create a bitmap for an item that has none.
  TBitmap* bitmap = bitmap_.existing();
  a->setIcon(bitmap ? gui::glyphIcon(*bitmap, 1) : QIcon());
}

void TMenuItem::itemsChanged() {
  // The first entry of an item with an action needs a QMenu. The nested call finds subMenu_ set,
  // so it goes no deeper.
  if (action_ && !items_.empty() && !subMenu_) subMenu();  // comes back here
  if (subMenu_) {
    // The menu is emptied and refilled in the order of items_, which puts inserted and moved
    // entries in their place. actions() returns a copy, so removing during the loop does not
    // disturb it. Asking an entry for its action creates it if needed, and its own sub-menus with
    // it.
    for (QAction* a : subMenu_->actions()) subMenu_->removeAction(a);
    for (TMenuItem* item : items_) subMenu_->addAction(item->action());
  }
  // An item that has lost its last entry becomes a plain action again; its QMenu is kept for later
  // entries.
  if (action_) action_->setMenu(items_.empty() ? static_cast<QMenu*>(nullptr) : subMenu_.get());
  if (menu_) menu_->menuChanged();
}

// Searches depth first, an item before its own entries, and the first match wins. This item itself
// is not compared, so a search from a menu's root never returns the root.
TMenuItem* TMenuItem::findByShortCut(TShortCut shortCut) {
  for (TMenuItem* item : items_) {
    if (item->shortCut_ == shortCut) return item;
    if (TMenuItem* found = item->findByShortCut(shortCut)) return found;
  }
  return nullptr;
}

TMenuItem* TMenuItem::findByCommand(std::uint16_t command) {
  for (TMenuItem* item : items_) {
    if (item->command_ == command) return item;
    if (TMenuItem* found = item->findByCommand(command)) return found;
  }
  return nullptr;
}

TMenuItem* TMenuItem::findByHandle(std::uint32_t handle) {
  for (TMenuItem* item : items_) {
    if (item->handle_ == handle) return item;
    if (TMenuItem* found = item->findByHandle(handle)) return found;
  }
  return nullptr;
}

}  // namespace pasrun
