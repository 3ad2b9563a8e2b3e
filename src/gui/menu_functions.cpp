/*
 * Builds whole menus, sub-menus and single items in one call and registers these builders, with
 * the shortcut conversions, as native functions for scripts. A builder creates the object, names
 * it, sets its properties and, where it takes a list, passes the object to filled, which adds the
 * entries. If naming or filling throws, the new object is freed and the exception goes on, so the
 * caller gets either a finished object or none.
 */
#include "gui/menu_functions.h"

#include "bridge/class_description.h"
#include "bridge/class_importer.h"

namespace pasrun {

namespace {

// Adds the non-nil entries; on a failure (an item already in a menu) the new
// object is freed and the entries taken out of it again are left alone.
template <class T>
T* filled(T* object, TMenuItem* root, const std::vector<TMenuItem*>& items) {
  // Add makes root the parent, and freeing root frees the entries it still has, so they must be
  // taken out before Free. With the list {a, b, a} the third Add throws because a already has a
  // parent; b and then a are taken out, the object is freed, and a and b live on without a parent.
  try {
    for (TMenuItem* item : items)
      if (item) root->Add(item);
  } catch (...) {
    while (root->Count() > 0) root->Delete(root->Count() - 1);
    object->Free();
    throw;
  }
  return object;
}

// NewItem takes an event: written against the call context, since the event
// method is made for the calling script's executor.
bool newItemEntry(HostCallContext& ctx) {
  using namespace bridge;
  // Slot -1 holds the result and the parameters follow downwards: caption, index 0, is at -2 and
  // name, index 6, is at -8. An empty slot is a type mismatch.
  auto arg = [&](int index) {
    ValueRef v = ctx.Arg(-2 - index);
    if (!v) throw EPSTypeMismatch();
    return v;
  };
  // The result slot is checked before anything is created, so a call without one leaves no item
  // behind.
  ValueRef result = ctx.Arg(-1);
  if (!result) throw EPSTypeMismatch();
  ValueRef caption = arg(0), shortCut = arg(1), checked = arg(2), enabled = arg(3), onClick = arg(4), hCtx = arg(5),
           name = arg(6);
  TMenuItem* item =
      NewItem(Codec<std::string>::read(caption.data, caption.type),
              Codec<std::uint16_t>::read(shortCut.data, shortCut.type), Codec<bool>::read(checked.data, checked.type),
              Codec<bool>::read(enabled.data, enabled.type), methodFromValue(ctx, onClick),
              Codec<std::uint16_t>::read(hCtx.data, hCtx.type), Codec<std::string>::read(name.data, name.type));
  Codec<TMenuItem*>::write(result.data, result.type, item);
  return true;
}

// The order must match the indexes newItemEntry reads, and the 7 in the signature below is the
// number of entries here.
constexpr HostParamInfo kNewItemParams[] = {
    {NativeKind::String}, {NativeKind::U16}, {NativeKind::Bool},   {NativeKind::Bool},
    {NativeKind::Method}, {NativeKind::U16}, {NativeKind::String},
};
constexpr HostSignature kNewItemSignature{kNewItemParams, 7, true, NativeKind::Object};

const HostFunction kMenuFunctions[] = {
    {"Function SHORTCUTTOTEXT( SHORTCUT : TSHORTCUT) : String", PASRUN_HOST(ShortCutToText)},
    {"Function TEXTTOSHORTCUT( TEXT : String) : TSHORTCUT", PASRUN_HOST(TextToShortCut)},
    {"Function NEWMENU( OWNER : TCOMPONENT; const ANAME : STRING; ITEMS : array of TMenuItem) : TMAINMENU",
     PASRUN_HOST(NewMenu)},
    {"Function NEWPOPUPMENU( OWNER : TCOMPONENT; const ANAME : String; ALIGNMENT : TPOPUPALIGNMENT; AUTOPOPUP : "
     "BOOLEAN; const ITEMS : array of TCMENUITEM) : TPOPUPMENU",
     PASRUN_HOST(NewPopupMenu)},
    {"Function NEWSUBMENU( const ACAPTION : String; HCTX : WORD; const ANAME : String; ITEMS : array of TMenuItem; "
     "AENABLED : BOOLEAN) : TMENUITEM",
     PASRUN_HOST(NewSubMenu)},
    {"Function NEWITEM( const ACAPTION : String; ASHORTCUT : TSHORTCUT; ACHECKED, AENABLED : BOOLEAN; AONCLICK : "
     "TNOTIFYEVENT; HCTX : WORD; const ANAME : String) : TMENUITEM",
     HostBinding{&newItemEntry, &kNewItemSignature}},
    {"Function NEWLINE : TMENUITEM", PASRUN_HOST(NewLine)},
};

}  // namespace

TMainMenu* NewMenu(TComponent* Owner, const std::string& AName, const std::vector<TMenuItem*>& Items) {
  auto* menu = new TMainMenu(Owner);
  // SetName may throw; the menu is then freed here, since the caller never receives a pointer to
  // it.
  try {
    menu->SetName(AName);
  } catch (...) {
    menu->Free();
    throw;
  }
  return filled(menu, menu->Items(), Items);
}

TPopupMenu* NewPopupMenu(TComponent* Owner, const std::string& AName, TPopupAlignment Alignment, bool AutoPopup,
                         const std::vector<TMenuItem*>& Items) {
  auto* menu = new TPopupMenu(Owner);
  try {
    menu->SetName(AName);
  } catch (...) {
    menu->Free();
    throw;
  }
  // Alignment and AutoPopup are set before the entries go in, while a failure in filled still
  // frees the menu with them.
  menu->SetAlignment(Alignment);
  menu->SetAutoPopup(AutoPopup);
  return filled(menu, menu->Items(), Items);
}

TMenuItem* NewSubMenu(const std::string& ACaption, std::uint16_t hCtx, const std::string& AName,
                      const std::vector<TMenuItem*>& Items, bool AEnabled) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(ACaption);
  item->SetHelpContext(hCtx);
  try {
    item->SetName(AName);
  } catch (...) {
    item->Free();
    throw;
  }
  item->SetEnabled(AEnabled);
  // The new item is both the object to free on failure and the root that takes the entries.
  return filled(item, item, Items);
}

TMenuItem* NewItem(const std::string& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   const TMethod& AOnClick, std::uint16_t hCtx, const std::string& AName) {
  auto* item = new TMenuItem(nullptr);
  // The name comes first because it can be refused; the remaining properties are set only on an
  // item that is kept.
  try {
    item->SetName(AName);
  } catch (...) {
    item->Free();
    throw;
  }
  item->SetCaption(ACaption);
  item->SetShortCut(AShortCut);
  item->SetChecked(AChecked);
  item->SetEnabled(AEnabled);
  item->SetOnClick(AOnClick);
  item->SetHelpContext(hCtx);
  return item;
}

TMenuItem* NewLine() {
  auto* item = new TMenuItem(nullptr);
  // A caption of just "-" is what makes an item a separator.
  item->SetCaption("-");
  return item;
}

HostFunctionFamily menuFunctions() { return kMenuFunctions; }

}  // namespace pasrun
