#pragma once
// TMainMenu: a menu shown as a form's menu bar. The form attaches it by
// putting menuBar() into its window; the menu owns the bar (the pointer is
// guarded, so a window that deleted it first is no fault).
#include <cstdint>
#include <vector>

#include "gui/menu_base.h"

class QMenuBar;

namespace pasrun {

class TMainMenu : public TMenu {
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

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Bar;
  Bar* bar_ = nullptr;
  TMainMenu* merged_ = nullptr;
  bool autoMerge_ = false;
};

extern const ClassDescription kMainMenuClass;

}  // namespace pasrun
