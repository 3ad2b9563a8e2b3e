/*
 * Keeps a list of page names and a set of stacked child pages in step, and shows the page at the
 * current index. Changes arrive from three sides: the list calls itemsChanged, a page's new
 * caption calls pageRenamed, and a page being freed reaches Notification. Each of them sets
 * syncing_ while it updates the other side, and each returns at once when it is already set, which
 * stops the updates from echoing back. Only a choice through SetPageIndex or SetActivePage fires
 * the event; index corrections after list changes do not.
 */
#include "gui/notebook.h"

#include "bridge/class_description.h"
#include "gui/script_events.h"

namespace pasrun {

namespace {
TItemStrings* notebookPages(TNotebook* self) { return self->Pages(); }
void setNotebookPages(TNotebook* self, TStrings* value) { self->SetPages(value); }

const PropertyInfo kNotebookProperties[] = {
    publishedProperty<&TNotebook::OnPageChanged, &TNotebook::SetOnPageChanged>("OnPageChanged", "TNotifyEvent"),
};

constexpr MemberBinding kNotebookMembers[] = {
    binding::property<&notebookPages, gui::guarded<&setNotebookPages>>("Pages"),
    binding::property<&TNotebook::PageIndex, gui::guarded<&TNotebook::SetPageIndex>>("PageIndex"),
    binding::property<&TNotebook::ActivePage, gui::guarded<&TNotebook::SetActivePage>>("ActivePage"),
};
}  // namespace

const TClass& TPage::classRecord() {
  static const TClass record{
      "TPage", &TCustomControl::classRecord(), {}, [](TComponent* owner) -> TObject* { return new TPage(owner); }};
  return record;
}

const TClass& TNotebook::classRecord() {
  static const TClass record{"TNotebook", &TCustomControl::classRecord(), kNotebookProperties,
                             [](TComponent* owner) -> TObject* { return new TNotebook(owner); }};
  return record;
}

constinit const ClassDescription kPageClass{&TPage::classRecord, {}};
constinit const ClassDescription kNotebookClass{&TNotebook::classRecord, kNotebookMembers};

// ------------------------------------------------------------------ TPage

TPage::TPage(TComponent* owner) : TCustomControl(owner) { align_ = alClient; }

// Null when the page has no parent or sits on another kind of control.
TNotebook* TPage::notebook() const { return dynamic_cast<TNotebook*>(parent_); }

void TPage::SetText(const std::string& value) {
  // Stored before the notebook is told, because pageRenamed reads the new text back from the page.
  text_ = value;
  if (TNotebook* book = notebook()) book->pageRenamed(*this);
}

// --------------------------------------------------------------- TNotebook

TNotebook::TNotebook(TComponent* owner) : TCustomControl(owner), pages_(new TItemStrings(*this)) {
  width_ = 150;
  height_ = 150;
  pages_->Add("Default");
}

TNotebook::~TNotebook() { pages_->release(); }

// The notebook is both owner and parent of the page. The text is written to the field directly,
// since SetText is meant for renames that must travel back to the list. The page starts hidden
// until showActivePage picks one.
TPage* TNotebook::makePage(const std::string& name) {
  auto* page = new TPage(this);
  page->text_ = name;
  page->visible_ = false;
  page->FreeNotification(this);
  page->SetParent(this);
  return page;
}

void TNotebook::itemsChanged(ItemChange change, int32_t index) {
  if (syncing_) return;
  syncing_ = true;
  // Freeing a page below can lead to the notebook's own destruction; the flag is fetched now so it
  // can be tested afterwards without touching a member.
  const auto alive = aliveFlag();
  // Every line has its page; pages without a line go.
  std::vector<TPage*> keep;
  for (int32_t i = 0; i < pages_->Count(); ++i) {
    auto* page = dynamic_cast<TPage*>(pages_->GetObject(i));
    // A line with no object, a dead one, or a page moved to another parent gets a fresh page.
    if (!page || !isLiveObject(page) || page->Parent() != this) {
      page = makePage(pages_->Get(i));
      pages_->PutObject(i, page);
    } else if (page->Text() != pages_->Get(i)) {
      // Set directly: the list is the source here, so nothing needs to be reported back to it.
      page->text_ = pages_->Get(i);
    }
    keep.push_back(page);
  }
  // Iterates over a copy, as freeing a page changes controls_. Children that are not pages are
  // left alone.
  std::vector<TControl*> children = controls_;
  for (TControl* c : children)
    if (auto* page = dynamic_cast<TPage*>(c); page && std::find(keep.begin(), keep.end(), page) == keep.end()) {
      page->removeFreeNotification(this);
      page->Free();
      if (!*alive) return;
    }
  if (change == ItemChange::kDeleted && pageIndex_ > index) --pageIndex_;
  // Deleting the last of three lines while it shows moves index 2 to 1. An empty list gives 0, not
  // -1.
  pageIndex_ = std::clamp(pageIndex_, 0, std::max(pages_->Count() - 1, 0));
  syncing_ = false;
  showActivePage();
}

void TNotebook::pageRenamed(TPage& page) {
  const int32_t index = pages_->IndexOfObject(&page);
  // Negative for a page that is not, or not yet, the object of a line.
  if (index < 0 || syncing_) return;
  syncing_ = true;
  pages_->Put(index, page.Text());
  syncing_ = false;
}

void TNotebook::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove || syncing_) return;
  // Looks the component up by address, so components that are not pages of this list drop out
  // here.
  const int32_t index = pages_->IndexOfObject(component);
  if (index < 0) return;
  syncing_ = true;  // the page is going: only its line goes with it
  pages_->Delete(index);
  syncing_ = false;
  pageIndex_ = std::clamp(pageIndex_, 0, std::max(pages_->Count() - 1, 0));
  showActivePage();
}

void TNotebook::showActivePage() {
  for (int32_t i = 0; i < pages_->Count(); ++i)
    if (auto* page = dynamic_cast<TPage*>(pages_->GetObject(i)); page && isLiveObject(page))
      page->SetVisible(i == pageIndex_);
}

void TNotebook::SetPageIndex(int32_t value) {
  // Out-of-range values and the current index are ignored silently, without an event.
  if (value < 0 || value >= pages_->Count() || value == pageIndex_) return;
  pageIndex_ = value;
  showActivePage();
  TObject* sender = this;
  // Fired last, when the new page is already visible, and no member is used after the handler
  // returns.
  gui::fireScriptEvent(onPageChanged_, sender);
}

std::string TNotebook::ActivePage() const {
  // The range test matters for an empty list, where the index is 0 but there is no line to read.
  return pageIndex_ >= 0 && pageIndex_ < pages_->Count() ? pages_->Get(pageIndex_) : std::string();
}

// A name that yields a negative index is dropped by the range check in SetPageIndex, leaving the
// current page in place.
void TNotebook::SetActivePage(const std::string& value) { SetPageIndex(pages_->IndexOf(value)); }

}  // namespace pasrun
