/*
 * Builds controls from a table with one row per kind and answers later questions about them from
 * the same rows. createControl takes a kind number, runs the row's maker and settings, and stores
 * the number in the Tag; kindOf reads the Tag back to find the row again. The row's function
 * pointers then reach the list or the selected index, each casting to the class it expects and
 * giving null or -1 when the object is of another class. FindControl supplies the controls that
 * the by-name operations work on.
 */
#include "forms/control_kinds.h"

#include <algorithm>
#include <memory>

#include "common/name_hash.h"
#include "forms/custom_form.h"
#include "forms/kind_controls/check_list_box.h"
#include "forms/kind_controls/flash_progress_bar.h"
#include "forms/kind_controls/progress_bar.h"
#include "forms/kind_controls/spin_edit.h"
#include "forms/message_box.h"
#include "gui/bit_btn.h"
#include "gui/bitmap.h"
#include "gui/check_box.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/memo.h"
#include "gui/paint_box.h"
#include "gui/panel.h"
#include "gui/picture.h"
#include "gui/speed_button.h"
#include "library/file_functions.h"

namespace pasrun {

namespace {

// Gives every control class the same plain function signature, so that its constructor can be
// stored in a table row.
template <class C>
TControl* make(TControl* owner) {
  return new C(owner);
}

void setUpMemo(TControl& control) {
  if (auto* memo = dynamic_cast<TCustomMemo*>(&control)) memo->SetScrollBars(ssAutoBoth);
}

// Turns off both bevels and the border, so a panel made by a script shows no frame of its own.
void setUpPanel(TControl& control) {
  auto* panel = dynamic_cast<TPanel*>(&control);
  if (!panel) return;
  panel->SetBevelInner(bvNone);
  panel->SetBevelOuter(bvNone);
  panel->SetBorderStyle(bsNone);
}

void setUpProgressBar(TControl& control) {
  if (auto* bar = dynamic_cast<TProgressBar*>(&control)) bar->SetPosition(0);
}

void setUpSpinEdit(TControl& control) {
  if (auto* spin = dynamic_cast<TSpinEdit*>(&control)) spin->SetMaxValue(0);
}

TStrings* memoLines(TControl& control) {
  auto* memo = dynamic_cast<TCustomMemo*>(&control);
  return memo ? memo->Lines() : nullptr;
}

TStrings* listBoxItems(TControl& control) {
  auto* list = dynamic_cast<TCustomListBox*>(&control);
  return list ? list->Items() : nullptr;
}

TStrings* comboBoxItems(TControl& control) {
  auto* combo = dynamic_cast<TCustomComboBox*>(&control);
  return combo ? combo->Items() : nullptr;
}

// The memo's caret line: line breaks before the caret.
int32_t memoCaretLine(TControl& control) {
  auto* memo = dynamic_cast<TCustomMemo*>(&control);
  if (!memo) return -1;
  const std::string text = memo->Text();
  const auto caret = static_cast<std::size_t>(std::clamp<int32_t>(memo->SelStart(), 0, int32_t(text.size())));
  int32_t line = 0;
  for (std::size_t i = 0; i < caret; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// The check list box has its own access functions, which cast to TCheckListBox and not to
// TCustomListBox as those of the plain list box do.
TStrings* checkListItems(TControl& control) {
  auto* list = dynamic_cast<TCheckListBox*>(&control);
  return list ? list->Items() : nullptr;
}

int32_t checkListIndex(TControl& control) {
  auto* list = dynamic_cast<TCheckListBox*>(&control);
  return list ? list->ItemIndex() : -1;
}

int32_t listBoxIndex(TControl& control) {
  auto* list = dynamic_cast<TCustomListBox*>(&control);
  return list ? list->ItemIndex() : -1;
}

int32_t comboBoxIndex(TControl& control) {
  auto* combo = dynamic_cast<TCustomComboBox*>(&control);
  return combo ? combo->ItemIndex() : -1;
}

using CT = CaptionTarget;
using TT = TextTarget;

// One row per kind, in kind order.
constexpr ControlKind kKinds[] = {
    {kKindButton, &make<TButton>, CT::kText, TT::kControlText, true, nullptr, nullptr, nullptr},
    {kKindEdit, &make<TEdit>, CT::kText, TT::kControlText, true, nullptr, nullptr, nullptr},
    {kKindLabel, &make<TLabel>, CT::kText, TT::kControlText, true, nullptr, nullptr, nullptr},
    {kKindImage, &make<TImage>, CT::kPicture, TT::kPicture, true, nullptr, nullptr, nullptr},
    {kKindMemo, &make<TMemo>, CT::kLines, TT::kListText, true, &setUpMemo, &memoLines, &memoCaretLine},
    {kKindListBox, &make<TListBox>, CT::kLines, TT::kListText, true, nullptr, &listBoxItems, &listBoxIndex},
    {kKindComboBox, &make<TComboBox>, CT::kText, TT::kControlText, true, nullptr, &comboBoxItems, &comboBoxIndex},
    {kKindPanel, &make<TPanel>, CT::kText, TT::kControlText, true, &setUpPanel, nullptr, nullptr},
    {kKindProgressBar, &make<TProgressBar>, CT::kNone, TT::kNone, false, &setUpProgressBar, nullptr, nullptr},
    {kKindCheckBox, &make<TCheckBox>, CT::kText, TT::kNone, true, nullptr, nullptr, nullptr},
    {kKindFlashProgressBar, &make<TBGRAFlashProgressBar>, CT::kText, TT::kNone, true, nullptr, nullptr, nullptr},
    {kKindCheckListBox, &make<TCheckListBox>, CT::kText, TT::kNone, true, nullptr, &checkListItems, &checkListIndex},
    {kKindBitmapButton, &make<TBitBtn>, CT::kText, TT::kControlText, true, nullptr, nullptr, nullptr},
    {kKindSpinEdit, &make<TSpinEdit>, CT::kNone, TT::kNone, true, &setUpSpinEdit, nullptr, nullptr},
    {kKindSpeedButton, &make<TSpeedButton>, CT::kText, TT::kControlText, true, nullptr, nullptr, nullptr},
};

// controlKind uses the number as an index into the table, so row i must carry number i. A row
// added out of order or left out in the middle stops the build here and does not give controls the
// wrong behaviour.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].number != static_cast<int32_t>(i)) return false;
  return true;
}());

}  // namespace

const ControlKind* controlKind(int32_t number) {
  // Tags can hold any number, so both ends are tested before indexing. With 15 rows, 14 is the
  // last valid number, and -1 or 15 gives null.
  if (number < 0 || number >= static_cast<int32_t>(std::size(kKinds))) return nullptr;
  return &kKinds[number];
}

const ControlKind* kindOf(const TControl& control) { return controlKind(control.Tag()); }

TStrings* controlList(TControl& control) {
  const ControlKind* kind = kindOf(control);
  // Two nulls end the same way: a Tag that is no kind, and a kind whose row has no list function.
  return kind && kind->list ? kind->list(control) : nullptr;
}

void loadControlPicture(TControl& control, const std::string& fileName) {
  auto* image = dynamic_cast<TImage*>(&control);
  if (!image) return;
  // The picture is released through Free by the deleter, also when LoadFromFile throws. If that
  // happens the image control has not been touched yet and keeps what it showed.
  std::unique_ptr<TPicture, void (*)(TPicture*)> picture(new TPicture(), [](TPicture* p) { p->Free(); });
  picture->LoadFromFile(fileName);
  TGraphic* graphic = picture->graphic();
  image->setPictureImage(graphic ? &graphic->image() : nullptr);
}

void loadButtonGlyph(TControl& control, const std::string& fileName) {
  std::unique_ptr<TBitmap, void (*)(TBitmap*)> glyph(new TBitmap(), [](TBitmap* b) { b->Free(); });
  // Loading comes before the class test, so an unreadable file raises an error even when the
  // control is neither kind of button.
  glyph->LoadFromFile(fileName);
  if (auto* button = dynamic_cast<TBitBtn*>(&control))
    button->SetGlyph(glyph.get());
  else if (auto* speed = dynamic_cast<TSpeedButton*>(&control))
    speed->SetGlyph(glyph.get());
}

TControl* createControl(TfrmCust& form, TControl& parent, int32_t number, const std::string& nme,
                        const std::string& cap, int32_t t, int32_t l, int32_t w, int32_t h) {
  const ControlKind* kind = controlKind(number);
  if (!kind || !kind->create) return nullptr;
  // The parent becomes the owner at once, so the new control has an owner even if a later step
  // throws.
  TControl* control = kind->create(&parent);
  auto* window = dynamic_cast<TWinControl*>(&parent);
  if (!window) throw EInvalidOperation("Control '" + parent.Name() + "' cannot hold other controls");
  const auto alive = control->aliveFlag();
  control->SetParent(window);
  control->SetName(nme);
  control->SetTop(t);
  control->SetLeft(l);
  control->SetWidth(w);
  control->SetHeight(h);
  // Connected after the name and bounds are set but before the caption and the kind's own
  // settings.
  if (kind->defaultEvents) form.connectControl(*control);
  control->SetTag(number);
  switch (kind->caption) {
    case CaptionTarget::kText:
      control->SetText(cap);
      break;
    case CaptionTarget::kPicture:
      if (library::fileExists(cap)) loadControlPicture(*control, cap);
      break;
    case CaptionTarget::kLines:
      // The list function is called without a null test, so a row with CaptionTarget::kLines must
      // supply one. The memo and list box rows do.
      if (TStrings* list = kind->list(*control)) list->SetText(cap);
      break;
    case CaptionTarget::kNone:
      break;
  }
  // Runs after the caption step, so the kind's own settings have the last word where the two touch
  // the same property.
  if (kind->setUp) kind->setUp(*control);
  control->Show();
  // Show can run handlers that free the control. The flag is tested again for the result, so the
  // caller gets null and not a dangling pointer.
  if (*alive) control->SetVisible(true);
  return *alive ? control : nullptr;
}

TControl* FindControl(TfrmCust& form, const std::string& name) {
  // Both names are upper-cased, so "edit1" finds "Edit1", and the first match in the panel's order
  // wins. A control placed inside another panel is not among these children and is not found.
  const std::string wanted = FastUpperCase(name);
  for (TControl* control : form.pnlMain()->controls())
    if (FastUpperCase(control->Name()) == wanted) return control;
  // The box opens after the loop has ended, so handlers it lets run cannot disturb the walk over
  // the controls. No space is added: "Edit1" reads "Edit1Not Found".
  showMessageText(name + "Not Found");
  return nullptr;
}

}  // namespace pasrun
