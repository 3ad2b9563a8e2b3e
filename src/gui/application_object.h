#pragma once
// TApplication: the application object scripts reach as `Application`. One
// instance per process (applicationObject()). Creating it does not start the
// GUI; only members that need Qt (ProcessMessages once the GUI runs,
// HandleMessage, MessageBox outside console mode, CreateHandle) reach it.
//
// This program has no main form: the runtime module is hidden and script
// forms are not main forms. So MainForm is nil and Run returns at once.
//
// Script handlers run while Qt delivers events: in ProcessMessages,
// HandleMessage and the modal loop of TForm.ShowModal (which calls
// HandleMessage), and in message boxes and dialogs.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/component.h"

namespace pasrun {

class TForm;
class TControl;
struct ClassDescription;
struct HostCallContext;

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
  void SetTitle(const std::string& value) {
    FTitle = value;
    applyTitle();
  }
  // Setting it fires OnHint (the hint of the control under the mouse; there
  // is none until a script sets it).
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  int32_t HintColor() const { return FHintColor; }
  void SetHintColor(int32_t value);
  int32_t HintPause() const { return FHintPause; }
  void SetHintPause(int32_t value) { FHintPause = value; }
  int32_t HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int32_t value) { FHintShortPause = value; }
  int32_t HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int32_t value) { FHintHidePause = value; }
  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& value) { FHelpFile = value; }
  // Shown as the title of the program's windows where the desktop shows one.
  void applyTitle() const;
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
  // Handles the pending events; when there are none, the application is
  // idle: OnIdle runs, and unless its handler clears Done, it waits for the
  // next event and handles it. Without a started GUI no event can ever
  // arrive, so it returns at once.
  void HandleMessage();
  // Nothing to prepare: the GUI starts when a script first needs it.
  void Initialize() {}
  // The message loop runs only for a main form, and there is none.
  void Run() {}
  // Starts the GUI (the application's connection to the window system).
  void CreateHandle();
  // The program's visible form that was active last comes to the front.
  void BringToFront();
  // Minimizes every visible form and fires OnMinimize; Restore shows them
  // again as they were and fires OnRestore.
  void Minimize();
  void Restore();
  // Hides the tooltip that shows (the hint), or the one about to show.
  void CancelHint();
  void HideHint() { CancelHint(); }
  // Stay-on-top forms give that up until as many RestoreTopMosts have
  // followed (for a window of another program that must be seen).
  void NormalizeTopMosts();
  void RestoreTopMosts();
  // The application keeps no reference to a control (there is no main
  // form, and hints are Qt's tooltips), so there is nothing to drop.
  void ControlDestroyed(TControl* control);
  // Shows the message of the exception the script is handling (inside an
  // except block) in a message box; nothing when there is none.
  void HandleException(HostCallContext& ctx, TObject* sender);
  // Help: OnHelp decides (its result); with CallHelp still set and a help
  // file named, the desktop opens the file.
  bool HelpCommand(int32_t command, int32_t data);
  bool HelpContext(int32_t context);
  bool HelpJump(const std::string& jumpId);
  // A message box with Caption as its title and the buttons Flags select;
  // the result is the ID* value of the button chosen. In console mode (or
  // without a display) the text is printed; a box with only OK answers IDOK,
  // others read a line from standard input naming a button ("yes", "no",
  // "ok", "cancel", "abort", "retry", "ignore", case ignored); an empty line
  // chooses the default button, end of input cancels (IDCANCEL, or the
  // last button when the box has no Cancel).
  int32_t MessageBox(const std::string& Text, const std::string& Caption, std::uint16_t Flags);

  enum Event : std::uint8_t { evActivate, evDeactivate, evIdle, evHint, evMinimize, evRestore, evHelp, kEventCount };
  const TMethod& Handler(Event e) const { return FHandlers[e]; }
  template <Event E>
  TMethod handler() const {
    return FHandlers[E];
  }
  template <Event E>
  void setHandler(const TMethod& m) {
    FHandlers[E] = m;
    connectToGui();
  }
  // Follows the application's activation once the GUI runs (OnActivate,
  // OnDeactivate).
  void connectToGui();

 private:
  bool help(int32_t command, int32_t data);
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
  int FTopMostsNormalized = 0;
  bool FConnected = false;
  std::vector<std::pair<TForm*, std::shared_ptr<const bool>>> FMinimized;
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
