#pragma once
// The controls the frm* functions put on script forms, by kind number.
//
// A control's kind is stored in its Tag, and every operation on a control
// dispatches on that number (the kind table below), not on the control's
// class. Creation takes the same steps for every kind, in this order: the
// control is made with its parent as owner, given the parent, Name, Top,
// Left, Width and Height, connected to the form's default click and mouse
// handlers (all kinds but the progress bar), tagged with its kind, given
// its caption argument where the kind puts it and the kind's own settings,
// and shown.
#include <cstdint>
#include <string>

namespace pasrun {

class TControl;
class TfrmCust;
class TStrings;
class TWinControl;

// The kind numbers (the ct* constants scripts see).
enum ControlKindNumber : int32_t {
  kKindButton = 0,
  kKindEdit = 1,
  kKindLabel = 2,
  kKindImage = 3,
  kKindMemo = 4,
  kKindListBox = 5,
  kKindComboBox = 6,
  kKindPanel = 7,
  kKindProgressBar = 8,
  kKindCheckBox = 9,
  kKindFlashProgressBar = 10,
  kKindCheckListBox = 11,
  kKindBitmapButton = 12,
  kKindSpinEdit = 13,
  kKindSpeedButton = 14,
};

// Where the caption argument of frmAddControl goes.
enum class CaptionTarget : std::uint8_t {
  kNone,
  kText,     // Caption or Text
  kPicture,  // a file name: the picture, when that file exists
  kLines,    // the text of the control's list, one line per line
};

// What frmGetText and frmSetText reach.
enum class TextTarget : std::uint8_t {
  kNone,
  kControlText,  // Caption or Text
  kListText,     // the list's lines
  kPicture,      // setting only: loads the picture from a file
};

struct ControlKind {
  int32_t number;
  // Makes the control (null: the kind makes nothing here).
  TControl* (*create)(TControl* owner);
  CaptionTarget caption;
  TextTarget text;
  // Connected to the form's default handlers.
  bool defaultEvents;
  // The kind's own settings at creation, or null.
  void (*setUp)(TControl& control);
  // The list of lines of the control, or null for kinds without one.
  TStrings* (*list)(TControl& control);
  // frmListGetItemIndex: the selected item, or the caret's line; null: -1.
  int32_t (*itemIndex)(TControl& control);
};

// The row of a kind number, or null for a number that is no kind.
const ControlKind* controlKind(int32_t number);
// The row of a control's kind (its Tag), or null.
const ControlKind* kindOf(const TControl& control);
// The list of lines of a control whose kind has one, or null.
TStrings* controlList(TControl& control);

// Makes a control of kind `number` on `parent` (the common steps above)
// and returns it, or null for a kind that makes nothing. A parent that
// holds no controls, an invalid or taken name raise the GUI library's
// error after the control exists (it stays, owned by `parent`).
TControl* createControl(TfrmCust& form, TControl& parent, int32_t number, const std::string& nme,
                        const std::string& cap, int32_t t, int32_t l, int32_t w, int32_t h);

// The direct child of the form's main panel whose name equals `name`
// (ASCII letters in either case), or null after a message box with the
// name followed by "Not Found".
TControl* FindControl(TfrmCust& form, const std::string& name);

// Loads the picture of an image control from a file (errors of reading it
// are raised).
void loadControlPicture(TControl& image, const std::string& fileName);
// Loads the Glyph of a bitmap or speed button from a file; other controls
// are left alone. A file that is not a picture raises the loading error.
void loadButtonGlyph(TControl& button, const std::string& fileName);

}  // namespace pasrun
