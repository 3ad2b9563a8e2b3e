#pragma once
// TApplication: the application object scripts reach as `Application`. One
// instance per process (applicationObject()). Creating it does not start the
// GUI; only members that need Qt (ProcessMessages once the GUI runs,
// HandleMessage, MessageBox outside console mode) reach it.
//
// This program has no main form: the runtime module is hidden and script
// forms are not main forms. So MainForm is nil and Run returns at once.
#include <cstdint>
#include <string>

#include "objects/component.h"

namespace pasrun {

class TForm;
struct ClassDescription;

// Button sets and results of MessageBox (the Windows message box values).
enum : std::uint16_t {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_ABORTRETRYIGNORE = 0x0002,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_RETRYCANCEL = 0x0005,
  MB_TYPEMASK = 0x000F,
  MB_DEFBUTTON2 = 0x0100,
  MB_DEFBUTTON3 = 0x0200,
  MB_DEFMASK = 0x0F00,
};
enum : std::int32_t { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class TApplication : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  TApplication();

  // Whether one of the program's windows has the focus; false while the GUI
  // has not been started.
  bool Active() const;
  const std::string& ExeName() const { return FExeName; }
  // The executable's file name without its extension, unless set.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }
  // Setting it fires OnHint (the hint of the control under the mouse; there
  // is none until a script sets it).
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  int32_t HintColor() const { return FHintColor; }
  void SetHintColor(int32_t value) { FHintColor = value; }
  int32_t HintPause() const { return FHintPause; }
  void SetHintPause(int32_t value) { FHintPause = value; }
  int32_t HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int32_t value) { FHintShortPause = value; }
  int32_t HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int32_t value) { FHintHidePause = value; }
  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& value) { FHelpFile = value; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }
  bool UpdateFormatSettings() const { return FUpdateFormatSettings; }
  void SetUpdateFormatSettings(bool value) { FUpdateFormatSettings = value; }
  TForm* MainForm() const { return nullptr; }
  bool Terminated() const { return FTerminated; }

  // Asks the application to end: sets Terminated. The running script goes on;
  // the program ends when the script returns.
  void Terminate() { FTerminated = true; }
  // Handles the GUI's pending events; nothing to do while it is not started.
  void ProcessMessages();
  // Waits for one GUI event and handles it. Without a started GUI no event
  // can ever arrive, so it returns at once.
  void HandleMessage();
  // Nothing to prepare: the GUI starts when a script first needs it.
  void Initialize() {}
  // The message loop runs only for a main form, and there is none.
  void Run() {}
  // A message box with Caption as its title and the buttons Flags select;
  // the result is the ID* value of the button chosen. In console mode (or
  // without a display) the text is printed; a box with only OK answers IDOK,
  // others read a line from standard input naming a button ("yes", "no",
  // "ok", "cancel", "abort", "retry", "ignore", case ignored); an empty line
  // chooses the default button, end of input cancels (IDCANCEL, or the
  // last button when the box has no Cancel).
  int32_t MessageBox(const std::string& Text, const std::string& Caption, std::uint16_t Flags);

  enum Event : std::uint8_t { evActivate, evDeactivate, evIdle, evHint, evMinimize, evRestore, kEventCount };
  const TMethod& Handler(Event e) const { return FHandlers[e]; }
  template <Event E>
  TMethod handler() const {
    return FHandlers[E];
  }
  template <Event E>
  void setHandler(const TMethod& m) {
    FHandlers[E] = m;
  }

 private:
  std::string FExeName;
  std::string FTitle;
  std::string FHint;
  std::string FHelpFile;
  bool FShowHint = true;
  bool FShowMainForm = true;
  bool FUpdateFormatSettings = true;
  bool FTerminated = false;
  int32_t FHintColor = static_cast<int32_t>(0x80000018);  // clInfoBk
  int32_t FHintPause = 500;
  int32_t FHintShortPause = 50;
  int32_t FHintHidePause = 2500;
  TMethod FHandlers[kEventCount];
};

// TApplication's binding (bridge/class_description.h), in the forms group.
extern const ClassDescription kApplicationClass;

// The process-wide application object, created on first use (again if a
// script freed it).
TApplication* applicationObject();

// The button a console answer names for a box of `Flags`, or 0 when the
// answer names none of its buttons. `endOfInput` gives the cancel answer.
int32_t messageBoxConsoleAnswer(std::uint16_t Flags, const std::string& answer, bool endOfInput);

}  // namespace pasrun
