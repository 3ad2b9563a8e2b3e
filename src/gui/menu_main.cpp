/*
 * Fills Qt menu bars with the top-level entries of a main menu and refills them when those entries
 * change. Merge, Unmerge, the removal of a merged menu and the first use of menuBar all end in
 * menuChanged, which asks barItems for the combined list and puts it into the menu's own bar and
 * into the bars that forms attached. The bars only show actions that belong to the items, so
 * refilling creates and deletes no entries. The bar record is made lazily, and until then a change
 * costs nothing.
 */
#include "gui/menu_main.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "bridge/class_description.h"
#include "gui/gui_application.h"

namespace pasrun {

// The bar is guarded: the window it was put into may delete it first.
struct TMainMenu::Bar {
  // Made by menuBar() only; stays null for a menu that is shown just through the bars of forms.
  QPointer<QMenuBar> widget;
  // Bars lent by attachMenuBar. They belong to their windows, so this menu empties them but does
  // not delete them.
  std::vector<QPointer<QMenuBar>> ofForms;
};

namespace {

const PropertyInfo kMainMenuProperties[] = {
    publishedProperty<&TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge>("AutoMerge", "Boolean"),
};

// OLE menu sharing has no counterpart here.
void populateOle2Menu(TMainMenu*, std::uint32_t, const std::vector<int32_t>&, std::vector<int32_t>&) {
  menuMemberNotAvailable("TMainMenu.PopulateOle2Menu");
}
void getOle2AcceleratorTable(TMainMenu*, std::uint32_t&, int32_t&, const std::vector<int32_t>&) {
  menuMemberNotAvailable("TMainMenu.GetOle2AcceleratorTable");
}

constexpr MemberBinding kMainMenuMembers[] = {
    binding::method<&TMainMenu::Merge>("Merge"),
    binding::method<&TMainMenu::Unmerge>("Unmerge"),
    binding::property<&TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge>("AutoMerge"),
    binding::method<&populateOle2Menu>("PopulateOle2Menu"),
    binding::method<&getOle2AcceleratorTable>("GetOle2AcceleratorTable"),
    binding::method<&menuNotAvailable<"TMainMenu.SetOle2MenuHandle", std::uint32_t>>("SetOle2MenuHandle"),
};

}  // namespace

const TClass& TMainMenu::classRecord() {
  // Built on the first call and shared afterwards; the lambda lets the class be created from its
  // record with just an owner.
  static const TClass record{"TMainMenu", &TMenu::classRecord(), kMainMenuProperties,
                             [](TComponent* owner) -> TObject* { return new TMainMenu(owner); }};
  return record;
}

constinit const ClassDescription kMainMenuClass{&TMainMenu::classRecord, kMainMenuMembers};

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
  // The merged menu holds this object in its notification list, so the entry must go before this
  // object does.
  if (merged_ && isLiveObject(merged_)) merged_->removeFreeNotification(this);
  if (bar_) {
    // The widget pointer is taken out before the record is deleted. Disposal may be put off until
    // the current event ends, because the destructor can run inside a click handler of this very
    // bar.
    QMenuBar* widget = bar_->widget.data();
    delete bar_;
    bar_ = nullptr;
    gui::disposeMenuObject(widget);
  }
}

// One menu can be merged at a time: a new one replaces the old, and null ends the merge. The free
// notification is what lets Notification clear merged_ before the pointer dangles.
void TMainMenu::Merge(TMainMenu* Menu) {
  if (Menu == this) throw EMenuError("A menu cannot be merged with itself");
  if (merged_ && merged_ != Menu) merged_->removeFreeNotification(this);
  merged_ = Menu;
  if (Menu) Menu->FreeNotification(this);
  menuChanged();
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
  // A menu other than the merged one is ignored, so a late Unmerge cannot undo a newer Merge.
  if (!Menu || Menu != merged_) return;
  merged_->removeFreeNotification(this);
  merged_ = nullptr;
  menuChanged();
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == merged_) {
    // Cleared before the refill, since barItems would otherwise read the items of a menu that is
    // being destroyed.
    merged_ = nullptr;
    menuChanged();
  }
}

std::int32_t TMainMenu::WindowHandle() const {
  if (!bar_) return 0;
  // Forms' bars come first. A widget without a parent is its own window(), so that comparison
  // rules out a bar not yet placed in a window.
  for (const QPointer<QMenuBar>& bar : bar_->ofForms)
    if (bar && bar->window() && bar->window() != bar) return static_cast<std::int32_t>(bar->window()->winId());
  if (!bar_->widget || !bar_->widget->window() || bar_->widget->window() == bar_->widget) return 0;
  return static_cast<std::int32_t>(bar_->widget->window()->winId());
}

std::vector<TMenuItem*> TMainMenu::barItems() const {
  std::vector<TMenuItem*> own;
  for (int32_t i = 0; i < Items()->Count(); ++i) own.push_back(Items()->Items(i));
  if (!merged_) return own;
  std::vector<TMenuItem*> theirs;
  for (int32_t i = 0; i < merged_->Items()->Count(); ++i) theirs.push_back(merged_->Items()->Items(i));
  // Groups the merged menu has replace ours; the rest keeps its order, with
  // the merged entries placed by group.
  std::erase_if(own, [&](TMenuItem* item) {
    return std::any_of(theirs.begin(), theirs.end(),
                       [&](TMenuItem* t) { return t->GroupIndex() == item->GroupIndex(); });
  });
  // The search is for a strictly greater group, so merged entries of equal group keep their order.
  // With own groups 0, 1, 5 and merged groups 1, 3, own 1 is dropped and the result is 0, 1, 3, 5.
  for (TMenuItem* t : theirs) {
    auto at =
        std::find_if(own.begin(), own.end(), [&](TMenuItem* item) { return item->GroupIndex() > t->GroupIndex(); });
    own.insert(at, t);
  }
  return own;
}

QMenuBar* TMainMenu::menuBar() {
  if (!bar_) bar_ = new Bar;
  if (!bar_->widget) {
    // Qt needs its application object before any widget is constructed.
    gui::guiApplication();
    bar_->widget = new QMenuBar();
    // A new bar is empty; this fills it. If a window deleted the earlier bar, the guarded pointer
    // is null and the next call arrives here again.
    menuChanged();
  }
  return bar_->widget.data();
}

namespace {
void fillBar(QMenuBar& bar, const std::vector<TMenuItem*>& items) {
  for (QAction* a : bar.actions()) bar.removeAction(a);
  for (TMenuItem* item : items) bar.addAction(item->action());
}
}  // namespace

void TMainMenu::menuChanged() {
  if (!bar_) return;
  // Dead bars are dropped first because the loop below dereferences each remaining pointer without
  // a test.
  std::erase_if(bar_->ofForms, [](const QPointer<QMenuBar>& bar) { return bar.isNull(); });
  if (!bar_->widget && bar_->ofForms.empty()) return;
  const std::vector<TMenuItem*> items = barItems();
  if (bar_->widget) fillBar(*bar_->widget, items);
  for (const QPointer<QMenuBar>& bar : bar_->ofForms) fillBar(*bar, items);
}

void TMainMenu::attachMenuBar(QMenuBar& bar) {
  if (!bar_) bar_ = new Bar;
  // Nothing checks for duplicates: a bar attached twice is filled twice per change, and one detach
  // removes both entries.
  bar_->ofForms.emplace_back(&bar);
  fillBar(bar, barItems());
}

void TMainMenu::detachMenuBar(QMenuBar& bar) {
  if (!bar_) return;
  std::erase_if(bar_->ofForms, [&](const QPointer<QMenuBar>& b) { return b.isNull() || b.data() == &bar; });
  // The bar outlives the link, so it is emptied rather than left showing actions of items that may
  // be freed later.
  for (QAction* a : bar.actions()) bar.removeAction(a);
}

}  // namespace pasrun
