#pragma once
// The frm* host functions for the controls on the forms of the script form
// table: adding controls by kind, reaching them by name (FindControl,
// control_kinds.h) and reading or changing their texts, state, geometry,
// values, marks and lists.
//
// Each function first looks at the form's slot, then for the control: an
// empty slot or a control that is not there (after FindControl's message)
// makes a procedure do nothing and a function return its "nothing" value.
// What a function does depends on the control's kind (its Tag).
#include <cstdint>
#include <string>

namespace pasrun {

class TStringList;

void frmAddControl(int32_t idx, int32_t cType, const std::string& nme, const std::string& cap, int32_t t, int32_t l,
                   int32_t w, int32_t h);
void frmAddControlParented(int32_t idx, const std::string& par, int32_t cType, const std::string& nme,
                           const std::string& cap, int32_t t, int32_t l, int32_t w, int32_t h);

std::string frmGetText(int32_t IDX, const std::string& CtrlName);
void frmSetText(int32_t IDX, const std::string& CtrlName, const std::string& ToSet);
void frmSetEnabled(int32_t idx, const std::string& controlName, bool status);
bool frmGetEnabled(int32_t idx, const std::string& controlName);
bool frmGetVisible(int32_t idx, const std::string& nme);
void frmSetVisible(int32_t idx, const std::string& nme, bool vis);
void frmSetControlBounds(int32_t idx, int32_t t, int32_t l, int32_t w, int32_t h, const std::string& nme);
void frmResizeControl(int32_t idx, const std::string& NME, int32_t w, int32_t H);
// The first coordinate is the top, as in every bounds operation here.
void frmMoveControl(int32_t idx, const std::string& NME, int32_t x, int32_t y);
void frmGetControlSize(int32_t IDX, const std::string& nme, int32_t& w, int32_t& h);
void frmSetAlign(int32_t IDX, const std::string& nme, int32_t AlType);
void frmSetFont(int32_t IDX, const std::string& nme, const std::string& FontName, int32_t FontSize);
void frmSetStyle(int32_t idx, const std::string& nme, const std::string& fontname, int32_t FontSize, int32_t ForeColor,
                 int32_t BackColor);
void frmSetImage(int32_t IDX, const std::string& nme, const std::string& fname);

bool frmGetCheckBox(int32_t idx, const std::string& nme);
void frmSetCheckBox(int32_t idx, const std::string& nme, bool state);
bool frmGetListChecked(int32_t idx, const std::string& nme, int32_t lidx);
void frmSetListChecked(int32_t idx, const std::string& nme, int32_t lidx, bool state);
int32_t frmGetValue(int32_t IDX, const std::string& nme);
void frmSetValue(int32_t IDX, const std::string& nme, int32_t val);
void frmSetProgressBar(int32_t IDX, const std::string& nme, int32_t& MAx, int32_t& Pos);
void frmSetProgressColor(int32_t idx, const std::string& nme, int32_t forecolor, int32_t backcolor);

int32_t frmListCount(int32_t idx, const std::string& nme);
int32_t frmListIndexOf(int32_t FormIndex, const std::string& ControlName, const std::string& txt);
void frmListAdd(int32_t idx, const std::string& nme, const std::string& txt);
void frmListInsert(int32_t idx, const std::string& nme, int32_t line, const std::string& txt);
void frmListDelete(int32_t idx, const std::string& nme, int32_t line);
int32_t frmListGetItemIndex(int32_t idx, const std::string& nme);
void frmListSave(int32_t idx, const std::string& nme, const std::string& Fname);
void frmListLoad(int32_t idx, const std::string& nme, const std::string& Fname);
void frmListAssignTo(int32_t idx, const std::string& nme, TStringList*& lst);
void frmListAssignFrom(int32_t idx, const std::string& nme, TStringList*& lst);

}  // namespace pasrun
