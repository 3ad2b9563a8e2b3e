#pragma once
// TMainMenu: a menu shown as a form's menu bar. A form whose Menu it is
// hands it the bar of its window (gui::MenuBarSource), which the menu fills
// and keeps in step with its items until the form lets go; menuBar() is a
// bar of the menu's own, for a window that takes it. The pointers to bars
// are guarded, so a window that deleted its bar first is no fault.
#include <cstdint>
#include <vector>

#include "gui/control_menus.h"
#include "gui/menu_base.h"

class QMenuBar;

namespace pasrun {

class TMainMenu : public TMenu, public gui::MenuBarSource {
 public:
  PASRUN_CLASS_RECORD
  explicit TMainMenu(TComponent* AOwner = nullptr);
  ~TMainMenu() override;

  // Shows Menu's entries in this menu's bar too: an entry of Menu replaces
  // the entries with its GroupIndex, the others go in GroupIndex order.
  void Merge(TMainMenu* Menu);
  void Unmerge(TMainMenu* Menu);
  bool AutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool Value) { autoMerge_ = Value; }
  std::int32_t WindowHandle() const override;

  // The menu bar, made with the GUI on first use and kept in step with the
  // items.
  QMenuBar* menuBar();
  // The entries the bar shows, merged menus included, in order.
  std::vector<TMenuItem*> barItems() const;
  void menuChanged() override;
  void attachMenuBar(QMenuBar& bar) override;
  void detachMenuBar(QMenuBar& bar) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Bar;
  Bar* bar_ = nullptr;  // the menu's own bar and the bars of forms
  TMainMenu* merged_ = nullptr;
  bool autoMerge_ = false;
};

extern const ClassDescription kMainMenuClass;

}  // namespace pasrun
