#pragma once
// TNotebook and TPage: pages on top of each other of which one shows. The
// notebook's Pages hold the page names, with each TPage as the line's object
// (scripts put controls on Pages.Objects[i]); adding or deleting a name adds
// or frees its page. PageIndex and ActivePage (the name) choose the page.
// A new notebook has one page, "Default". OnPageChanged fires when another
// page is chosen.
#include <cstdint>
#include <string>

#include "gui/item_strings.h"
#include "gui/win_control.h"

namespace pasrun {

class TNotebook;

class TPage : public TCustomControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TPage(TComponent* owner = nullptr);
  void SetText(const std::string& value) override;
  TNotebook* notebook() const;

 protected:
  friend class TNotebook;
  bool fillsBackground() const override { return !parentColor_; }
};

class TNotebook : public TCustomControl, public ItemStringsOwner {
 public:
  PASRUN_CLASS_RECORD
  explicit TNotebook(TComponent* owner = nullptr);
  ~TNotebook() override;

  TItemStrings* Pages() const { return pages_; }
  void SetPages(TStrings* value) { pages_->Assign(value); }
  int32_t PageIndex() const { return pageIndex_; }
  void SetPageIndex(int32_t value);
  std::string ActivePage() const;
  void SetActivePage(const std::string& value);
  TMethod OnPageChanged() const { return onPageChanged_; }
  void SetOnPageChanged(const TMethod& value) { onPageChanged_ = value; }

  void itemsChanged(ItemChange change, int32_t index) override;
  // A page's caption changed: its line follows.
  void pageRenamed(TPage& page);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TPage* makePage(const std::string& name);
  void showActivePage();
  TItemStrings* pages_;
  int32_t pageIndex_ = 0;
  bool syncing_ = false;
  TMethod onPageChanged_;
};

extern const ClassDescription kPageClass;
extern const ClassDescription kNotebookClass;

}  // namespace pasrun
