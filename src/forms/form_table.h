#pragma once
// The script form table: 256 numbered slots (0 to 255), each empty or
// holding one TfrmCust, and the frm* host functions that work on a form as
// a whole (create, show, close, free, its window settings, its timer, the
// files dropped on it, its outline). The functions for the controls on a
// form are in control_functions.h; formFunctions() registers both.
//
// Every function first looks at the slot: an empty slot (or an index
// outside 0 to 255) makes a procedure do nothing and a function return its
// "nothing" value. After each run, and when the runtime module is closed,
// the forms left in the table are freed without their FormClose.
#include <cstdint>
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

class TfrmCust;
class TStringList;

// Positions 163 to 212 of the registration table: the form functions and
// the control functions, in registration order.
HostFunctionFamily formFunctions();

// The form in a slot, or null.
TfrmCust* formAt(int32_t idx);
// Frees every form of the table (without FormClose) and empties the slots.
void freeAllForms();
// Empties the slots of a form being destroyed, however it goes.
void forgetForm(const TfrmCust* form);

void frmCreate(int32_t idx, const std::string& nme, const std::string& Cap, int32_t t, int32_t l, int32_t w, int32_t h);
void frmFree(int32_t idx);
void frmClose(int32_t idx);
void frmShow(int32_t idx);
int32_t frmGetFree();
// Lets the GUI handle its pending events first (every form's handlers run
// then), so the event returned is the newest.
std::string frmGetEvent(int32_t IDX);
void frmSetFormStyle(int32_t idx, int32_t style);
void frmSetBorder(int32_t idx, int32_t bStyle);
void frmSetTaskBar(int32_t idx, int32_t typ);
void frmGetFormSize(int32_t IDX, int32_t& w, int32_t& h);
void frmSetFormBounds(int32_t idx, int32_t t, int32_t l, int32_t w, int32_t h);
void frmSetTimer(int32_t idx, int32_t interval);
void frmEnableTimer(int32_t IDX);
void frmDiableTimer(int32_t IDX);
void frmGetDropFiles(int32_t idx, TStringList*& lst);
// The window (or the windowed control named nme) takes the outline of the
// picture in fname: its pixels with an alpha of at least half when it has
// an alpha channel, otherwise every pixel but those of its transparent
// colour (the bottom-left pixel's).
void frmSetShape(int32_t idx, const std::string& nme, const std::string& fname);

}  // namespace pasrun
