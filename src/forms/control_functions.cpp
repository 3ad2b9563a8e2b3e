/*
 * Carries out script calls that name a form by slot number and a control by name. A call resolves
 * the slot with formAt, finds the control through FindControl, mostly by way of the small lookup
 * helpers, and then acts on it. Where the action depends on the kind, the number in the Tag
 * decides, through the kind table or a direct comparison, and a cast confirms the class. Setters
 * and the message box can run handlers that free the control or empty the slot, so several
 * functions test an alive flag or look the slot up again before going on.
 */
#include "forms/control_functions.h"

#include "forms/control_kinds.h"
#include "forms/custom_form.h"
#include "forms/form_table.h"
#include "forms/kind_controls/check_list_box.h"
#include "forms/kind_controls/flash_progress_bar.h"
#include "forms/kind_controls/progress_bar.h"
#include "forms/kind_controls/spin_edit.h"
#include "gui/check_box.h"
#include "gui/panel.h"
#include "library/file_functions.h"
#include "objects/strings.h"

namespace pasrun {

namespace {

// The control named `name` on the form of the slot, or null (after
// FindControl's message when the slot holds a form).
TControl* controlAt(int32_t idx, const std::string& name) {
  TfrmCust* form = formAt(idx);
  return form ? FindControl(*form, name) : nullptr;
}

// The form itself for an empty name, else the control.
TControl* formOrControlAt(int32_t idx, const std::string& name) {
  TfrmCust* form = formAt(idx);
  if (!form) return nullptr;
  // TfrmCust is itself a TControl, so frmSetAlign, frmSetFont and frmSetControlBounds can treat
  // both results alike. An empty name never reaches FindControl and so brings up no message box.
  return name.empty() ? form : FindControl(*form, name);
}

// createControl writes the Tag; changing it later changes which operations the control answers to.
int32_t kindNumber(const TControl& control) { return control.Tag(); }

// The control's list of lines when its kind has one.
TStrings* listAt(int32_t idx, const std::string& name) {
  TControl* control = controlAt(idx, name);
  // The kind table picks the list: a combo box yields its items and a memo its lines, while an
  // edit or a button yields null, which callers must test for.
  return control ? controlList(*control) : nullptr;
}

// Takes the slot number and not a form pointer, because setters run just before may have let a
// handler empty the slot; the fresh lookup then makes this do nothing.
void repaintForm(int32_t idx) {
  if (TfrmCust* form = formAt(idx)) form->Repaint();
}

// Top, Left, Width and Height in this order, as long as the control lives.
void setBounds(TControl& control, int32_t t, int32_t l, int32_t w, int32_t h) {
  // Held separately from the control, the flag can still be read after a handler run by one of the
  // setters has freed it. Asking the control itself would touch freed memory.
  const auto alive = control.aliveFlag();
  control.SetTop(t);
  if (*alive) control.SetLeft(l);
  if (*alive) control.SetWidth(w);
  if (*alive) control.SetHeight(h);
}

// Both 0 and 5 mean bottom. A number outside 0 to 5, such as -1 or 6, gives alNone, so it clears
// the alignment and does not fail.
TAlign alignOf(int32_t alType) {
  switch (alType) {
    case 0:
    case 5:
      return alBottom;
    case 1:
      return alClient;
    case 2:
      return alLeft;
    case 3:
      return alRight;
    case 4:
      return alTop;
    default:
      return alNone;
  }
}

}  // namespace

// ---- creation ----------------------------------------------------------------------------

void frmAddControl(int32_t idx, int32_t cType, const std::string& nme, const std::string& cap, int32_t t, int32_t l,
                   int32_t w, int32_t h) {
  TfrmCust* form = formAt(idx);
  // A number that is no kind makes createControl return null, so nothing is added and no error is
  // raised. Errors it does raise, such as for a taken name, pass through to the caller.
  if (form) createControl(*form, *form->pnlMain(), cType, nme, cap, t, l, w, h);
}

void frmAddControlParented(int32_t idx, const std::string& par, int32_t cType, const std::string& nme,
                           const std::string& cap, int32_t t, int32_t l, int32_t w, int32_t h) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  TControl* parent = nullptr;
  if (!par.empty()) {
    // FindControl can throw as well as return null. Either way the parent stays null and the new
    // control lands on the main panel, after the message box about the parent's name.
    try {
      parent = FindControl(*form, par);
    } catch (...) {
      parent = nullptr;
    }
    form = formAt(idx);  // the message box lets handlers run
    if (!form) return;
  }
  createControl(*form, parent ? *parent : *form->pnlMain(), cType, nme, cap, t, l, w, h);
}

// ---- texts, visibility, state and geometry -----------------------------------------------

std::string frmGetText(int32_t IDX, const std::string& CtrlName) {
  TfrmCust* form = formAt(IDX);
  if (!form) return {};
  // The form's caption is read only for an empty name, before any control is searched for.
  if (CtrlName.empty()) return form->Caption();
  TControl* control = FindControl(*form, CtrlName);
  const ControlKind* kind = control ? kindOf(*control) : nullptr;
  if (!kind) return {};
  // The table row decides, not the class. A combo box gives its own text and not its items, a memo
  // or list box gives all its lines, and a check box gives an empty string although it took a
  // caption at creation.
  switch (kind->text) {
    case TextTarget::kControlText:
      return control->Text();
    case TextTarget::kListText:
      if (TStrings* list = controlList(*control)) return list->Text();
      return {};
    default:
      return {};
  }
}

void frmSetText(int32_t IDX, const std::string& CtrlName, const std::string& ToSet) {
  TfrmCust* form = formAt(IDX);
  if (!form) return;
  if (CtrlName.empty()) {
    form->SetText(ToSet);
    return;
  }
  TControl* control = FindControl(*form, CtrlName);
  const ControlKind* kind = control ? kindOf(*control) : nullptr;
  if (!kind) return;
  // For an image the text is a file name to load, and frmGetText does not give that name back.
  // Kinds marked kNone, such as the check box, ignore the call.
  switch (kind->text) {
    case TextTarget::kControlText:
      control->SetText(ToSet);
      break;
    case TextTarget::kPicture:
      loadControlPicture(*control, ToSet);  // a missing file raises
      break;
    case TextTarget::kListText:
      if (TStrings* list = controlList(*control)) list->SetText(ToSet);
      break;
    case TextTarget::kNone:
      break;
  }
}

void frmSetEnabled(int32_t idx, const std::string& controlName, bool status) {
  // Keeps an empty name away from FindControl and its message box. The form itself is not enabled
  // or disabled here.
  if (controlName.empty()) return;
  if (TControl* control = controlAt(idx, controlName)) control->SetEnabled(status);
}

bool frmGetEnabled(int32_t idx, const std::string& controlName) {
  if (controlName.empty()) return false;
  TControl* control = controlAt(idx, controlName);
  // False can mean a disabled control, a missing one or an empty slot; the caller cannot tell them
  // apart.
  return control && control->Enabled();
}

bool frmGetVisible(int32_t idx, const std::string& nme) {
  TControl* control = controlAt(idx, nme);
  return control && control->Visible();
}

void frmSetVisible(int32_t idx, const std::string& nme, bool vis) {
  TControl* control = controlAt(idx, nme);
  if (!control) return;
  // SetVisible can run handlers that free the control, so the flag is tested before Show or Hide.
  // After those the control is not touched again, and the repaint goes by slot number.
  const auto alive = control->aliveFlag();
  control->SetVisible(vis);
  if (!*alive) return;
  if (vis)
    control->Show();
  else
    control->Hide();
  repaintForm(idx);
}

void frmSetControlBounds(int32_t idx, int32_t t, int32_t l, int32_t w, int32_t h, const std::string& nme) {
  if (TControl* target = formOrControlAt(idx, nme)) setBounds(*target, t, l, w, h);
}

void frmResizeControl(int32_t idx, const std::string& NME, int32_t w, int32_t H) {
  TControl* control = controlAt(idx, NME);
  if (!control) return;
  // Setting the width can run a handler that frees the control, so the height is set only if it
  // still lives.
  const auto alive = control->aliveFlag();
  control->SetWidth(w);
  if (*alive) control->SetHeight(H);
}

void frmMoveControl(int32_t idx, const std::string& NME, int32_t x, int32_t y) {
  TControl* control = controlAt(idx, NME);
  if (!control) return;
  const auto alive = control->aliveFlag();
  // The x argument is the top and y the left: x = 10, y = 40 puts the control 10 down and 40
  // across.
  control->SetTop(x);
  if (*alive) control->SetLeft(y);
}

void frmGetControlSize(int32_t IDX, const std::string& nme, int32_t& w, int32_t& h) {
  // With no form in the slot, w and h keep the caller's values. With a form but no such control,
  // both become -1.
  if (!formAt(IDX)) return;
  TControl* control = controlAt(IDX, nme);
  w = control ? control->Width() : -1;
  h = control ? control->Height() : -1;
}

void frmSetAlign(int32_t IDX, const std::string& nme, int32_t AlType) {
  try {
    TControl* target = formOrControlAt(IDX, nme);
    if (!target) return;
    target->SetAlign(alignOf(AlType));
    // Only a control's new alignment asks for a repaint of the form; aligning the form itself does
    // not.
    if (!nme.empty()) repaintForm(IDX);
  } catch (...) {
    // a failure here leaves no trace
  }
}

void frmSetFont(int32_t IDX, const std::string& nme, const std::string& FontName, int32_t FontSize) {
  try {
    TControl* target = formOrControlAt(IDX, nme);
    if (!target) return;
    // Starting from the effective font keeps what this call does not set, such as the colour.
    FontSpec font = target->effectiveFont();
    font.name = FontName;
    font.size = FontSize;
    target->SetFontSpec(font);
  } catch (...) {
    // a failure here leaves no trace
  }
}

void frmSetStyle(int32_t idx, const std::string& nme, const std::string& fontname, int32_t FontSize, int32_t ForeColor,
                 int32_t BackColor) {
  TControl* control = controlAt(idx, nme);
  if (!control) return;
  // Works like frmSetFont but also sets the text colour and background. An empty name is searched
  // for as a control name and does not stand for the form, and errors reach the caller.
  FontSpec font = control->effectiveFont();
  font.name = fontname;
  font.size = FontSize;
  font.color = ForeColor;
  control->SetFontSpec(font);
  control->SetColor(BackColor);
  repaintForm(idx);
}

void frmSetImage(int32_t IDX, const std::string& nme, const std::string& fname) {
  // The file is tested before the control is looked up, so a missing file ends the call without a
  // message box, even when the control name is wrong too.
  if (!formAt(IDX) || !library::fileExists(fname)) return;
  TControl* control = controlAt(IDX, nme);
  if (!control) return;
  switch (kindNumber(*control)) {
    case kKindImage:
      loadControlPicture(*control, fname);
      break;
    case kKindBitmapButton:
    case kKindSpeedButton:
      loadButtonGlyph(*control, fname);
      break;
    default:
      break;
  }
}

// ---- values and marks ------------------------------------------------------------------------

bool frmGetCheckBox(int32_t idx, const std::string& nme) {
  TControl* control = controlAt(idx, nme);
  // The Tag and the class must both fit. A TCustomCheckBox whose Tag holds another kind number
  // reads as unchecked, and frmSetCheckBox leaves it alone.
  if (!control || kindNumber(*control) != kKindCheckBox) return false;
  auto* box = dynamic_cast<TCustomCheckBox*>(control);
  return box && box->Checked();
}

void frmSetCheckBox(int32_t idx, const std::string& nme, bool state) {
  TControl* control = controlAt(idx, nme);
  if (!control || kindNumber(*control) != kKindCheckBox) return;
  if (auto* box = dynamic_cast<TCustomCheckBox*>(control)) box->SetChecked(state);
}

// The check list box of a control of that kind, when lidx is one of its
// lines.
TCheckListBox* checkListWithLine(TControl* control, int32_t lidx) {
  if (!control || kindNumber(*control) != kKindCheckListBox) return nullptr;
  auto* list = dynamic_cast<TCheckListBox*>(control);
  // Lines count from 0: with three items, 0 to 2 are accepted while -1 and 3 give null. The mark
  // functions rely on this test and pass lidx on unchecked.
  return list && lidx >= 0 && lidx < list->Items()->Count() ? list : nullptr;
}

bool frmGetListChecked(int32_t idx, const std::string& nme, int32_t lidx) {
  TCheckListBox* list = checkListWithLine(controlAt(idx, nme), lidx);
  // False stands for an unmarked line as well as for a line or list that is not there.
  return list && list->Checked(lidx);
}

void frmSetListChecked(int32_t idx, const std::string& nme, int32_t lidx, bool state) {
  if (TCheckListBox* list = checkListWithLine(controlAt(idx, nme), lidx)) list->SetChecked(lidx, state);
}

int32_t frmGetValue(int32_t IDX, const std::string& nme) {
  TControl* control = controlAt(IDX, nme);
  // Only a spin edit has a value here. A progress bar gives -1 even though frmSetProgressBar can
  // set its position.
  if (!control || kindNumber(*control) != kKindSpinEdit) return -1;
  auto* spin = dynamic_cast<TSpinEdit*>(control);
  return spin ? spin->Value() : -1;
}

void frmSetValue(int32_t IDX, const std::string& nme, int32_t val) {
  TControl* control = controlAt(IDX, nme);
  if (!control || kindNumber(*control) != kKindSpinEdit) return;
  if (auto* spin = dynamic_cast<TSpinEdit*>(control)) spin->SetValue(val);
}

void frmSetProgressBar(int32_t IDX, const std::string& nme, int32_t& MAx, int32_t& Pos) {
  TControl* control = controlAt(IDX, nme);
  if (!control) return;
  // The two bar classes name their setters differently, hence the two branches. In both the
  // maximum goes first, so the new position meets the new range. MAx and Pos are references but
  // are only read.
  switch (kindNumber(*control)) {
    case kKindProgressBar:
      if (auto* bar = dynamic_cast<TProgressBar*>(control)) {
        bar->SetMax(MAx);
        bar->SetPosition(Pos);
      }
      break;
    case kKindFlashProgressBar:
      if (auto* bar = dynamic_cast<TBGRAFlashProgressBar*>(control)) {
        bar->SetMaxValue(MAx);
        bar->SetValue(Pos);
      }
      break;
    default:
      break;
  }
}

void frmSetProgressColor(int32_t idx, const std::string& nme, int32_t forecolor, int32_t backcolor) {
  TControl* control = controlAt(idx, nme);
  // A plain progress bar is left alone, since these two colours are set on the flash bar only.
  if (!control || kindNumber(*control) != kKindFlashProgressBar) return;
  if (auto* bar = dynamic_cast<TBGRAFlashProgressBar*>(control)) {
    bar->SetColor(forecolor);
    bar->SetBackgroundColor(backcolor);
  }
}

// ---- lists -------------------------------------------------------------------------------------

int32_t frmListCount(int32_t idx, const std::string& nme) {
  TStrings* list = listAt(idx, nme);
  // An existing empty list gives 0, so -1 tells the caller that there is no list.
  return list ? list->Count() : -1;
}

int32_t frmListIndexOf(int32_t FormIndex, const std::string& ControlName, const std::string& txt) {
  TStrings* list = listAt(FormIndex, ControlName);
  return list ? list->IndexOf(txt) : -1;
}

void frmListAdd(int32_t idx, const std::string& nme, const std::string& txt) {
  if (TStrings* list = listAt(idx, nme)) list->Add(txt);
}

void frmListInsert(int32_t idx, const std::string& nme, int32_t line, const std::string& txt) {
  // The line number goes to the list unchecked, unlike lidx in the mark functions. Whatever the
  // list raises for a bad index reaches the caller; the same holds for frmListDelete.
  if (TStrings* list = listAt(idx, nme)) list->Insert(line, txt);
}

void frmListDelete(int32_t idx, const std::string& nme, int32_t line) {
  if (TStrings* list = listAt(idx, nme)) list->Delete(line);
}

int32_t frmListGetItemIndex(int32_t idx, const std::string& nme) {
  TControl* control = controlAt(idx, nme);
  const ControlKind* kind = control ? kindOf(*control) : nullptr;
  // The index function comes from the kind's row: a memo answers with its caret line, and a kind
  // without such a function, such as a panel, gives -1.
  return kind && kind->itemIndex ? kind->itemIndex(*control) : -1;
}

void frmListSave(int32_t idx, const std::string& nme, const std::string& Fname) {
  try {
    // The try block covers the lookup as well as the writing, so a script gets no sign that the
    // file was not saved.
    if (TStrings* list = listAt(idx, nme)) list->SaveToFile(Fname);
  } catch (...) {
    // a failure here leaves no trace
  }
}

void frmListLoad(int32_t idx, const std::string& nme, const std::string& Fname) {
  try {
    if (TStrings* list = listAt(idx, nme)) list->LoadFromFile(Fname);
  } catch (...) {
    // a failure here leaves no trace
  }
}

void frmListAssignTo(int32_t idx, const std::string& nme, TStringList*& lst) {
  if (!formAt(idx)) return;
  try {
    // The new list is handed back through the reference before the control is looked up, so the
    // caller can end up with an empty list when the control has none. Nothing here frees it.
    if (!lst) lst = new TStringList();
    if (TStrings* list = listAt(idx, nme)) lst->Assign(list);
  } catch (...) {
    // a failure here leaves no trace
  }
}

void frmListAssignFrom(int32_t idx, const std::string& nme, TStringList*& lst) {
  if (!formAt(idx)) return;
  try {
    // A null lst becomes a new empty list, which is then what the control's list is assigned. The
    // caller's variable keeps that list afterwards.
    if (!lst) lst = new TStringList();
    if (TStrings* list = listAt(idx, nme)) list->Assign(lst);
  } catch (...) {
    // a failure here leaves no trace
  }
}

}  // namespace pasrun
