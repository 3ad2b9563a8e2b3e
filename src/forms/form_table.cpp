/*
 * Keeps script forms in a table of 256 slots and carries out the script calls that act on a whole
 * form. A call turns its number into a form through formAt, which also empties a slot whose object
 * has died. Showing, resizing or processing messages can run handlers that free the form, so code
 * that goes on afterwards looks the slot up again or tests the form's alive flag. In the other
 * direction the handlers leave one last-event string in the form, which frmGetEvent takes out. The
 * rows at the end bind these functions, and those for single controls, to their script
 * declarations.
 */
#include "forms/form_table.h"

#include <QBitmap>
#include <QImage>
#include <QWidget>
#include <array>

#include "forms/control_functions.h"
#include "forms/control_kinds.h"
#include "forms/custom_form.h"
#include "forms/run_cleanup.h"
#include "gui/application_object.h"
#include "gui/bitmap.h"
#include "gui/gui_application.h"
#include "gui/script_events.h"
#include "gui/timer.h"
#include "library/file_functions.h"
#include "objects/strings.h"

namespace pasrun {

namespace {

constexpr int32_t kSlotCount = 256;

// The table is made on first use, with every slot null, and the same first call registers the
// cleanup once. Code that never touches a form therefore registers nothing.
std::array<TfrmCust*, kSlotCount>& formSlots() {
  static std::array<TfrmCust*, kSlotCount> forms{};
  // The forms a run leaves are freed after it, and at once when the
  // runtime module is closed (Self.Close).
  static const std::size_t cleanup = registerRunCleanup(&freeAllForms, CleanupScope::kTable);
  (void)cleanup;
  return forms;
}

// Slot numbers come straight from scripts, so this test has to precede any indexing of the array:
// 0 and 255 pass, -1 and 256 do not.
bool inRange(int32_t idx) { return idx >= 0 && idx < kSlotCount; }

// The outline of a picture: its pixels with at least half their alpha, or
// for an opaque picture all but those of its transparent colour.
QRegion opaqueRegion(TBitmap& bitmap) {
  // An empty picture gives an empty region, which setWindowShape takes as no outline at all.
  if (bitmap.Empty()) return {};
  gui::guiApplication();  // bitmaps of the window system need it
  // Converting to 32-bit ARGB lets the loop below treat each pixel as one QRgb. The changes stay
  // in this image, because QImage detaches from shared data when scanLine is called for writing.
  QImage image = bitmap.image().convertToFormat(QImage::Format_ARGB32);
  if (!bitmap.image().hasAlphaChannel()) {
    // The transparent colour becomes clear.
    const TColor transparent = bitmap.TransparentColor();
    // TColor holds red in its lowest byte, while qRgb takes red first, so the bytes are picked
    // apart: $000080FF gives red 255, green 128, blue 0. qRgb also sets alpha to 255, which is
    // what the converted pixels of an opaque picture carry, so whole values can be compared.
    const QRgb clear = qRgb(transparent & 0xFF, (transparent >> 8) & 0xFF, (transparent >> 16) & 0xFF);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (line[x] == clear) line[x] = 0;
    }
  }
  // The threshold mode makes each pixel wholly in or wholly out, without a dither pattern along
  // soft edges. Pixels zeroed above have alpha 0 and fall outside the region.
  return QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
}

}  // namespace

// ---- the table -----------------------------------------------------------------------

TfrmCust* formAt(int32_t idx) {
  if (!inRange(idx)) return nullptr;
  // Taken by reference, so that clearing it below empties the table entry and not just a local
  // copy.
  TfrmCust*& slot = formSlots()[idx];
  if (slot && !isLiveObject(slot)) slot = nullptr;  // freed elsewhere (with the objects a run left)
  return slot;
}

// Only compares addresses and never reads through the pointer, so it can be called while the form
// is already being destroyed. A form does not know its slot number, hence the walk over the whole
// table.
void forgetForm(const TfrmCust* form) {
  for (TfrmCust*& slot : formSlots())
    if (slot == form) slot = nullptr;
}

// Each slot is emptied before its form is freed, so a lookup made during the destruction finds
// nothing there. Entries whose object has already died are only cleared, since freeing them again
// would touch released memory.
void freeAllForms() {
  for (TfrmCust*& slot : formSlots()) {
    TfrmCust* form = slot;
    slot = nullptr;
    if (isLiveObject(form)) form->Free();
  }
}

// ---- the form functions ----------------------------------------------------------------

void frmCreate(int32_t idx, const std::string& nme, const std::string& Cap, int32_t t, int32_t l, int32_t w,
               int32_t h) {
  // A taken slot is left as it is: a script has to free the old form before it can create another
  // under the same number. A slot whose form died elsewhere counts as empty here.
  if (!inRange(idx) || formAt(idx)) return;
  auto* form = new TfrmCust();
  // The slot is filled before the properties are set, so handlers started by the setters can
  // already find the form by its number. FormCreate has run by then, inside the constructor, while
  // the slot was still empty.
  formSlots()[idx] = form;
  form->SetTop(t);
  form->SetLeft(l);
  form->SetWidth(w);
  form->SetHeight(h);
  form->SetName(nme);  // an invalid name raises; the form stays in its slot
  form->SetText(Cap);
}

// Calls the FormClose handler directly instead of closing the window, so the timer is stopped and
// the dropped files are released first. The action is only there to satisfy the handler's
// signature; whatever it holds afterwards, the form is freed.
void frmFree(int32_t idx) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  TCloseAction action = caHide;
  form->FormClose(form, action);
  // Emptied before Free, so that nothing running during the destruction can reach the dying form
  // by its number.
  formSlots()[idx] = nullptr;
  form->Free();
}

void frmClose(int32_t idx) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  // Stored before Close, so events raised by the closing itself replace it: with a running timer
  // the script reads TimerStop afterwards. The slot is not emptied here, unlike in frmFree.
  form->storeEvent("FormClose");
  form->Close();
}

void frmShow(int32_t idx) {
  if (TfrmCust* form = formAt(idx)) form->Show();
}

// Returns the lowest free number. When all 256 slots are taken the result is 0 as well, and
// frmCreate then does nothing because slot 0 is occupied.
int32_t frmGetFree() {
  for (int32_t idx = 0; idx < kSlotCount; ++idx)
    if (!formAt(idx)) return idx;
  return 0;
}

// Reading also clears the event, so a second call with nothing new in between returns an empty
// string. If several events arrive during one call, only the last one is seen.
std::string frmGetEvent(int32_t IDX) {
  if (!formAt(IDX)) return {};
  applicationObject()->ProcessMessages();
  TfrmCust* form = formAt(IDX);  // a handler may have freed it
  return form ? form->takeLastEvent() : std::string();
}

void frmSetFormStyle(int32_t idx, int32_t style) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  // The window system has one "stay on top" for both kinds of topmost.
  form->SetFormStyle(style == 1 || style == 2 ? fsStayOnTop : fsNormal);
  form->Repaint();
}

// Translates the script's border numbers. 3 has no case of its own and ends up sizeable, as does
// any number outside 0 to 5.
void frmSetBorder(int32_t idx, int32_t bStyle) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  switch (bStyle) {
    case 0:
      form->SetBorderStyle(bsDialog);
      break;
    case 1:
      form->SetBorderStyle(bsNone);
      break;
    case 2:
      form->SetBorderStyle(bsSingle);
      break;
    case 4:
      form->SetBorderStyle(bsSizeToolWin);
      break;
    case 5:
      form->SetBorderStyle(bsToolWindow);
      break;
    default:
      form->SetBorderStyle(bsSizeable);
      break;
  }
}

// Values other than 0 and 1 leave the current setting unchanged.
void frmSetTaskBar(int32_t idx, int32_t typ) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  if (typ == 0)
    form->SetShowInTaskBar(stNever);
  else if (typ == 1)
    form->SetShowInTaskBar(stAlways);
}

// For an empty slot the script's two variables keep the values they had.
void frmGetFormSize(int32_t IDX, int32_t& w, int32_t& h) {
  TfrmCust* form = formAt(IDX);
  if (!form) return;
  w = form->Width();
  h = form->Height();
}

void frmSetFormBounds(int32_t idx, int32_t t, int32_t l, int32_t w, int32_t h) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  // Fetched before the first setter, because each setter can run a resize handler that frees the
  // form. Looking the slot up again would not be enough: the handler could have put a different
  // form there.
  const auto alive = form->aliveFlag();
  form->SetTop(t);
  if (*alive) form->SetLeft(l);
  if (*alive) form->SetWidth(w);
  if (*alive) form->SetHeight(h);
}

// Sets the interval without switching the timer on. The cast wraps negative numbers, so -1 arrives
// as 4294967295.
void frmSetTimer(int32_t idx, int32_t interval) {
  if (TfrmCust* form = formAt(idx)) form->tmrMain()->SetInterval(static_cast<uint32_t>(interval));
}

void frmEnableTimer(int32_t IDX) {
  if (TfrmCust* form = formAt(IDX)) form->tmrMain()->SetEnabled(true);
}

// The spelling matches the name in the registration row below, which is what scripts call.
void frmDiableTimer(int32_t IDX) {
  if (TfrmCust* form = formAt(IDX)) form->tmrMain()->SetEnabled(false);
}

void frmGetDropFiles(int32_t idx, TStringList*& lst) {
  TfrmCust* form = formAt(idx);
  if (!form) return;
  // Done before looking for dropped files, so a script passing an unset variable gets a usable
  // list even when nothing was dropped.
  if (!lst) lst = new TStringList();
  TStringList* dropped = form->droppedFiles();
  if (!dropped) return;
  // Names are appended to what the script's list already holds, then removed from the form, so
  // each drop is delivered once.
  lst->AddStrings(dropped);
  dropped->Clear();
}

void frmSetShape(int32_t idx, const std::string& nme, const std::string& fname) {
  TfrmCust* form = formAt(idx);
  if (!form || !library::fileExists(fname)) return;
  TWinControl* target = nullptr;
  if (!nme.empty()) {
    target = dynamic_cast<TWinControl*>(FindControl(*form, nme));
    if (!formAt(idx)) return;  // the message box's events may free the form
  }
  // The bitmap is released through Free rather than delete, and the smart pointer does so even if
  // loading the file throws.
  auto bitmap = std::unique_ptr<TBitmap, void (*)(TBitmap*)>(new TBitmap(), [](TBitmap* b) { b->Free(); });
  bitmap->LoadFromFile(fname);
  const QRegion shape = opaqueRegion(*bitmap);
  // A control's mask goes directly to its current widget, whereas the form remembers its outline
  // and applies it to later windows too.
  if (target)
    target->handleNeeded()->setMask(shape);
  else
    form->setWindowShape(shape);
}

// ---- registration ----------------------------------------------------------------------

namespace {

// frmGetEvent lets every window's handlers run: when a script handler
// fails meanwhile, the call fails with its error.
HostResult<std::string> guardedFrmGetEvent(int32_t IDX) {
  // Must exist before the call, so that it covers the handlers run while messages are processed.
  // On failure the event already taken from the form is discarded with the result.
  gui::GuardedCall guard;
  std::string event = frmGetEvent(IDX);
  if (guard.failed()) return HostStatus::failed();
  return event;
}

// Row order decides each function's registration position, starting at 163, so moving a row shifts
// the positions after it. Each declaration must list its parameters in the order of the C++
// function.
const HostFunction kFormFunctions[] = {
    {"procedure frmCreate(const idx : Integer; nme, Cap : String; t, l, w, h : Integer);", PASRUN_HOST(frmCreate)},
    {"Procedure frmFree(const idx : Integer);", PASRUN_HOST(frmFree)},
    {"Procedure frmClose(const idx : Integer);", PASRUN_HOST(frmClose)},
    {"Procedure frmShow(const idx : Integer);", PASRUN_HOST(frmShow)},
    {"procedure frmSetFormStyle(const idx : Integer; style : Integer);", PASRUN_HOST(frmSetFormStyle)},
    {"procedure frmAddControl(const idx : Integer; cType : Integer; const nme, cap : String; const t, l, w, h : "
     "Integer);",
     PASRUN_HOST(frmAddControl)},
    {"procedure frmAddControlParented(const idx : Integer; par : String; cType : Integer; const nme, cap : String; "
     "const t, l, w, h : Integer);",
     PASRUN_HOST(frmAddControlParented)},
    {"function frmGetEvent(const IDX : Integer) : String;", PASRUN_HOST(guardedFrmGetEvent)},
    {"function frmGetFree : Integer;", PASRUN_HOST(frmGetFree)},
    {"function frmGetText(const IDX : Integer; const CtrlName : String) : String;", PASRUN_HOST(frmGetText)},
    {"Procedure frmSetText(const IDX : Integer; const CtrlName, ToSet : String);", PASRUN_HOST(frmSetText)},
    {"procedure frmSetBorder(const idx : Integer; bStyle : Integer);", PASRUN_HOST(frmSetBorder)},
    {"procedure frmSetAlign(const IDX : Integer; const nme : String; const AlType : Integer);",
     PASRUN_HOST(frmSetAlign)},
    {"procedure frmSetFont(const IDX : Integer; const nme, FontName : String; const FontSize : Integer);",
     PASRUN_HOST(frmSetFont)},
    {"procedure frmSetStyle(const idx : Integer; const nme : String; const fontname : String; Const FontSize : "
     "Integer; const ForeColor, BackColor : TColor);",
     PASRUN_HOST(frmSetStyle)},
    {"function frmGetVisible(const idx : Integer; nme : String) : Boolean;", PASRUN_HOST(frmGetVisible)},
    {"procedure frmSetVisible(const idx : Integer; nme : String; const vis : Boolean);", PASRUN_HOST(frmSetVisible)},
    {"procedure frmSetControlBounds(const idx, t, l, w, h : Integer; nme : String);", PASRUN_HOST(frmSetControlBounds)},
    {"procedure frmResizeControl(const idx : Integer; const NME : String; const w, H : Integer);",
     PASRUN_HOST(frmResizeControl)},
    {"procedure frmMoveControl(const idx : Integer; const NME : String; const x, y : Integer);",
     PASRUN_HOST(frmMoveControl)},
    {"procedure frmGetFormSize(const IDX : Integer; var w, h : Integer);", PASRUN_HOST(frmGetFormSize)},
    {"procedure frmSetFormBounds(const idx : Integer; const t, l, w, h : Integer);", PASRUN_HOST(frmSetFormBounds)},
    {"procedure frmGetControlSize(const IDX : Integer; const nme : String; var w, h : Integer);",
     PASRUN_HOST(frmGetControlSize)},
    {"procedure frmSetProgressBar(const IDX : Integer; const nme : String; var MAx, Pos : Integer);",
     PASRUN_HOST(frmSetProgressBar)},
    {"Procedure frmSetProgressColor(const idx : Integer; const nme : String; const forecolor, backcolor : TColor);",
     PASRUN_HOST(frmSetProgressColor)},
    {"procedure frmGetDropFiles(const idx : Integer; var lst : TStringList);", PASRUN_HOST(frmGetDropFiles)},
    {"procedure frmSetShape(const idx : Integer; const nme, fname : String);", PASRUN_HOST(frmSetShape)},
    {"procedure frmSetTaskBar(const idx, typ : Integer);", PASRUN_HOST(frmSetTaskBar)},
    {"procedure frmSetEnabled(const idx : Integer; const controlName : String; const status : Boolean);",
     PASRUN_HOST(frmSetEnabled)},
    {"Function frmGetEnabled(const idx : Integer; const controlName : String) : Boolean;", PASRUN_HOST(frmGetEnabled)},
    {"function frmGetCheckBox(const idx : Integer; const nme : String) : Boolean;", PASRUN_HOST(frmGetCheckBox)},
    {"procedure frmSetCheckBox(const idx : Integer; const nme : String; const state : Boolean);",
     PASRUN_HOST(frmSetCheckBox)},
    {"function frmGetListChecked(const idx : Integer; const nme : String; const lidx : Integer) : Boolean;",
     PASRUN_HOST(frmGetListChecked)},
    {"procedure frmSetListChecked(const idx : Integer; const nme : String; const lidx : Integer; const state : "
     "Boolean);",
     PASRUN_HOST(frmSetListChecked)},
    {"procedure frmSetImage(const IDX: Integer; const nme : String; const fname : String);", PASRUN_HOST(frmSetImage)},
    {"Function frmGetValue(const IDX: Integer; const nme : String) : Integer;", PASRUN_HOST(frmGetValue)},
    {"procedure frmSetValue(const IDX: Integer; const nme : String; const val : Integer);", PASRUN_HOST(frmSetValue)},
    {"procedure frmDiableTimer(const IDX : Integer);", PASRUN_HOST(frmDiableTimer)},
    {"procedure frmEnableTimer(const IDX : Integer);", PASRUN_HOST(frmEnableTimer)},
    {"procedure frmSetTimer(const idx : Integer; const interval : Integer);", PASRUN_HOST(frmSetTimer)},
    {"procedure frmListSave(const idx : Integer; nme : String; const Fname : String);", PASRUN_HOST(frmListSave)},
    {"procedure frmListLoad(const idx : Integer; nme : String; const Fname : String);", PASRUN_HOST(frmListLoad)},
    {"procedure frmListAssignTo(const idx : Integer; nme : String; var lst : TStringList);",
     PASRUN_HOST(frmListAssignTo)},
    {"procedure frmListAssignFrom(const idx : Integer; nme : String; var lst : TStringList);",
     PASRUN_HOST(frmListAssignFrom)},
    {"Function frmListGetItemIndex(const idx : Integer; nme : String) : Integer;", PASRUN_HOST(frmListGetItemIndex)},
    {"procedure frmListAdd(const idx : Integer; const nme, txt : String);", PASRUN_HOST(frmListAdd)},
    {"procedure frmListInsert(const idx : Integer; const nme : String; const line : Integer; const txt : String);",
     PASRUN_HOST(frmListInsert)},
    {"procedure frmListDelete(const idx : Integer; const nme : String; const line : Integer);",
     PASRUN_HOST(frmListDelete)},
    {"Function frmListIndexOf(const FormIndex : Integer; ControlName, txt : String) : Integer;",
     PASRUN_HOST(frmListIndexOf)},
    {"Function frmListCount(const idx : Integer; nme : String) : Integer;", PASRUN_HOST(frmListCount)},
};

// Positions 163 to 212 make 50 rows. This checks the count only, not the order, and the range in
// gui_registration.cpp has to agree with it.
static_assert(std::size(kFormFunctions) == 212 - 163 + 1);

}  // namespace

HostFunctionFamily formFunctions() { return kFormFunctions; }

}  // namespace pasrun
