/*
 * Implements the application object that scripts see: its property and method tables, message
 * boxes, hints, window handling and help. Much of it can be called before Qt has started; such
 * calls then only store a value or do nothing, and connectToGui later applies the title and hint
 * colour and hooks up the activation events. A message box goes to the console or to a Qt window,
 * and both ways share the same rules for buttons, default and cancel answer. applicationObject()
 * hands out the single instance and makes a new one if a script has freed it.
 */
#include "gui/application_object.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>
#include <array>
#include <cstdio>
#include <iostream>
#include <vector>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/form.h"
#include "gui/gui_application.h"
#include "gui/gui_objects.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "platform/console_mode.h"
#include "platform/desktop_open.h"
#include "platform/executable_image.h"
#include "runtime/exec.h"

namespace pasrun {

namespace {

// Rows with a single accessor are read-only for scripts, such as Active or MainForm. The event
// rows share one getter and setter template, told apart by the index into the handler table.
const PropertyInfo kApplicationProperties[] = {
    publishedProperty<&TApplication::Active>("Active", "Boolean"),
    publishedProperty<&TApplication::ExeName>("ExeName", "NativeString"),
    publishedProperty<&TApplication::UpdateFormatSettings, &TApplication::SetUpdateFormatSettings>(
        "UpdateFormatSettings", "Boolean"),
    publishedProperty<&TApplication::Hint, &TApplication::SetHint>("Hint", "NativeString"),
    publishedProperty<&TApplication::MainForm>("MainForm", "TForm"),
    publishedProperty<&TApplication::ShowHint, &TApplication::SetShowHint>("ShowHint", "Boolean"),
    publishedProperty<&TApplication::ShowMainForm, &TApplication::SetShowMainForm>("ShowMainForm", "Boolean"),
    publishedProperty<&TApplication::Terminated>("Terminated", "Boolean"),
    publishedProperty<&TApplication::Title, &TApplication::SetTitle>("Title", "NativeString"),
    publishedProperty<&TApplication::handler<TApplication::evActivate>,
                      &TApplication::setHandler<TApplication::evActivate>>("OnActivate", "TNotifyEvent"),
    publishedProperty<&TApplication::handler<TApplication::evDeactivate>,
                      &TApplication::setHandler<TApplication::evDeactivate>>("OnDeactivate", "TNotifyEvent"),
    publishedProperty<&TApplication::handler<TApplication::evIdle>, &TApplication::setHandler<TApplication::evIdle>>(
        "OnIdle", "TIdleEvent"),
    publishedProperty<&TApplication::handler<TApplication::evHint>, &TApplication::setHandler<TApplication::evHint>>(
        "OnHint", "TNotifyEvent"),
    publishedProperty<&TApplication::handler<TApplication::evMinimize>,
                      &TApplication::setHandler<TApplication::evMinimize>>("OnMinimize", "TNotifyEvent"),
    publishedProperty<&TApplication::handler<TApplication::evRestore>,
                      &TApplication::setHandler<TApplication::evRestore>>("OnRestore", "TNotifyEvent"),
    publishedProperty<&TApplication::HelpFile, &TApplication::SetHelpFile>("HelpFile", "NativeString"),
    publishedProperty<&TApplication::HintColor, &TApplication::SetHintColor>("HintColor", "TColor"),
    publishedProperty<&TApplication::HintPause, &TApplication::SetHintPause>("HintPause", "Integer"),
    publishedProperty<&TApplication::HintShortPause, &TApplication::SetHintShortPause>("HintShortPause", "Integer"),
    publishedProperty<&TApplication::HintHidePause, &TApplication::SetHintHidePause>("HintHidePause", "Integer"),
    publishedProperty<&TApplication::handler<TApplication::evHelp>, &TApplication::setHandler<TApplication::evHelp>>(
        "OnHelp", "THelpEvent"),
};

// The file name without folder and last extension: in "C:\dir\tool.exe" the name starts at 7 and
// the dot is at 11, which gives "tool". A dot before the name's start belongs to a folder, so
// "/a.b/tool" also gives "tool".
std::string fileTitle(const std::string& path) {
  std::size_t start = path.find_last_of("/\\");
  start = start == std::string::npos ? 0 : start + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < start) dot = path.size();
  return path.substr(start, dot - start);
}

// The buttons of a box, in their order on screen.
struct ButtonSet {
  // Only the first count entries are valid; the rest stay 0, which is no button's ID.
  std::array<int32_t, 3> ids{};
  std::size_t count = 0;
};

ButtonSet buttonsOf(std::uint16_t flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, IDCANCEL}, 2};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL:
      return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO:
      return {{IDYES, IDNO}, 2};
    case MB_RETRYCANCEL:
      return {{IDRETRY, IDCANCEL}, 2};
    // Includes MB_OK and unknown types, so a set has at least one button and count - 1 cannot
    // wrap.
    default:
      return {{IDOK}, 1};
  }
}

int32_t defaultButton(std::uint16_t flags) {
  const ButtonSet set = buttonsOf(flags);
  // A default beyond the set falls back to the first button: MB_DEFBUTTON3 with MB_YESNO gives
  // index 2 of 2 buttons, so Yes is the default.
  std::size_t index = (flags & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (flags & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
  return set.ids[index < set.count ? index : 0];
}

// What closing a box without choosing answers: Cancel where the box has it,
// otherwise its last button (No for Yes/No, Ignore for Abort/Retry/Ignore).
int32_t cancelButton(std::uint16_t flags) {
  const ButtonSet set = buttonsOf(flags);
  for (std::size_t i = 0; i < set.count; ++i)
    if (set.ids[i] == IDCANCEL) return IDCANCEL;
  return set.ids[set.count - 1];
}

// The words a person types on the console. They must be lower case, because the answer is lowered
// before it is compared.
const char* buttonName(int32_t id) {
  switch (id) {
    case IDOK:
      return "ok";
    case IDCANCEL:
      return "cancel";
    case IDABORT:
      return "abort";
    case IDRETRY:
      return "retry";
    case IDIGNORE:
      return "ignore";
    case IDYES:
      return "yes";
    default:
      return "no";
  }
}

// Maps each ID to a different Qt button, so windowMessageBox can find the ID again from the button
// clicked.
QMessageBox::StandardButton standardButton(int32_t id) {
  switch (id) {
    case IDOK:
      return QMessageBox::Ok;
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    default:
      return QMessageBox::No;
  }
}

// Turns CR LF and a lone CR into one line feed each: "a\r\nb\rc" becomes "a\nb\nc". Skipping the
// LF after a CR prevents an empty line between the two.
std::string lineFeedsOnly(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r')
      result += text[i];
    else {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return result;
}

int32_t consoleMessageBox(const std::string& text, std::uint16_t flags) {
  std::string shown = lineFeedsOnly(text) + '\n';
  // Written with its length, so a zero byte does not end the text early, and flushed so that the
  // question is visible before input is awaited.
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
  // With one button there is nothing to choose, so no input line is consumed and the script does
  // not wait.
  if (buttonsOf(flags).count == 1) return IDOK;
  std::string line;
  // An answer that names no button of the box yields 0 and the next line is read. An empty line
  // takes the default button.
  while (std::getline(std::cin, line)) {
    if (int32_t id = messageBoxConsoleAnswer(flags, line, false)) return id;
  }
  // When input ends, the box is answered as if it had been closed; asking again could never
  // succeed.
  return messageBoxConsoleAnswer(flags, {}, true);
}

int32_t windowMessageBox(const std::string& text, const std::string& caption, std::uint16_t flags) {
  gui::guiApplication();
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), QString::fromUtf8(lineFeedsOnly(text)));
  const ButtonSet set = buttonsOf(flags);
  for (std::size_t i = 0; i < set.count; ++i) box.addButton(standardButton(set.ids[i]));
  box.setDefaultButton(standardButton(defaultButton(flags)));
  // Set explicitly so that Escape and the close box follow the cancelButton rule, including in
  // sets without a Cancel button.
  box.setEscapeButton(box.button(standardButton(cancelButton(flags))));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // exec() is not used for the answer; the clicked button is matched against the set to get back
  // the ID. Without a clicked button the cancel answer applies.
  for (std::size_t i = 0; i < set.count; ++i)
    if (clicked && clicked == box.button(standardButton(set.ids[i]))) return set.ids[i];
  return cancelButton(flags);
}

}  // namespace

const TClass& TApplication::classRecord() {
  // Not constructible by scripts: there is one application object.
  static const TClass record{"TApplication", &TComponent::classRecord(), kApplicationProperties, nullptr};
  return record;
}

namespace {
using gui::guarded;
// The rest of its members are its published properties.
constexpr MemberBinding kApplicationMembers[] = {
    binding::method<guarded<&TApplication::MessageBox>>("MessageBox"),
    binding::method<guarded<&TApplication::ProcessMessages>>("ProcessMessages"),
    binding::method<&TApplication::Terminate>("Terminate"),
    binding::method<guarded<&TApplication::HandleMessage>>("HandleMessage"),
    binding::method<&TApplication::Initialize>("Initialize"),
    binding::method<&TApplication::Run>("Run"),
    binding::method<&TApplication::CreateHandle>("CreateHandle"),
    binding::method<guarded<&TApplication::BringToFront>>("BringToFront"),
    binding::method<guarded<&TApplication::Minimize>>("Minimize"),
    binding::method<guarded<&TApplication::Restore>>("Restore"),
    binding::method<&TApplication::CancelHint>("CancelHint"),
    binding::method<&TApplication::HideHint>("HideHint"),
    binding::method<guarded<&TApplication::NormalizeTopMosts>>("NormalizeTopMosts"),
    binding::method<guarded<&TApplication::RestoreTopMosts>>("RestoreTopMosts"),
    binding::method<&TApplication::ControlDestroyed>("ControlDestroyed"),
    binding::method<guarded<&TApplication::HandleException>>("HandleException"),
    binding::method<guarded<&TApplication::HelpCommand>>("HelpCommand"),
    binding::method<guarded<&TApplication::HelpContext>>("HelpContext"),
    binding::method<guarded<&TApplication::HelpJump>>("HelpJump"),
};
}  // namespace

// Holds the address of classRecord, not its result, so this constant needs no code at start-up and
// the record is built when first asked for.
constinit const ClassDescription kApplicationClass{&TApplication::classRecord, kApplicationMembers};

// The title is computed from FExeName. Members are initialized in the order of their declaration,
// so FExeName has to stay declared ahead of FTitle.
TApplication::TApplication() : FExeName(platform::ownExecutablePath()), FTitle(fileTitle(FExeName)) {}

// The order of the test matters: Qt is asked for its active window only once the application has
// started.
bool TApplication::Active() const { return gui::guiApplicationStarted() && QApplication::activeWindow() != nullptr; }

// OnHint fires on each assignment, even when the text stays the same.
void TApplication::SetHint(const std::string& value) {
  FHint = value;
  TObject* sender = this;
  fireEvent(FHandlers[evHint], sender);
}

void TApplication::ProcessMessages() {
  connectToGui();
  gui::processPendingGuiEvents();
}

// One turn of the message loop. Pending events are handled and end the turn; only when there are
// none does OnIdle run, and only when that is done does the call sleep until the next event.
void TApplication::HandleMessage() {
  if (!gui::guiApplicationStarted()) return;
  connectToGui();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher && dispatcher->processEvents(QEventLoop::AllEvents)) return;
  // A failed handler must be reported by the guarded call around this one, so the turn ends here
  // without going to sleep.
  if (gui::handlerFailedInGuardedCall()) return;
  // Stays true without a handler. A handler that sets it to false ends the turn before the wait,
  // so a caller that loops gets OnIdle again straight away.
  bool done = true;
  if (FHandlers[evIdle].Code) {
    TObject* sender = this;
    gui::fireScriptEvent(FHandlers[evIdle], sender, done);
    if (!done || gui::handlerFailedInGuardedCall()) return;  // idle again at once
  }
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::connectToGui() {
  // The flag keeps this object from connecting twice, which would fire each activation event
  // twice. Before Qt has started it stays unset, so a later call can still connect.
  if (FConnected || !gui::guiApplicationStarted()) return;
  FConnected = true;
  applyTitle();
  // A colour set before Qt started was only stored; setting it again brings it to the tool tips.
  SetHintColor(FHintColor);
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
    // Looked up when the signal arrives and not captured, because a script may have freed the
    // object that made the connection.
    TApplication* app = applicationObject();
    // The hidden and suspended states fire neither event.
    if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive) return;
    gui::DispatchScope scope;
    TObject* sender = app;
    gui::fireScriptEvent(app->FHandlers[state == Qt::ApplicationActive ? evActivate : evDeactivate], sender);
  });
}

void TApplication::applyTitle() const {
  if (gui::guiApplicationStarted()) QGuiApplication::setApplicationDisplayName(QString::fromUtf8(FTitle));
}

void TApplication::SetHintColor(int32_t value) {
  FHintColor = value;
  if (!gui::guiApplicationStarted()) return;
  QPalette palette = QToolTip::palette();
  const QColor color = gui::colorOf(value);
  // The palette is a copy of the current one, so an invalid colour leaves the tool tip background
  // as it is.
  if (color.isValid()) palette.setColor(QPalette::ToolTipBase, color);
  QToolTip::setPalette(palette);
}

// Makes sure that Qt's application exists, unlike ProcessMessages and HandleMessage, which do not
// start it.
void TApplication::CreateHandle() {
  gui::guiApplication();
  connectToGui();
}

namespace {

// The program's top-level forms with a window, most recently active last.
std::vector<TForm*> visibleForms() {
  std::vector<TForm*> forms;
  if (!gui::guiApplicationStarted()) return forms;
  // The cast drops top-level windows that belong to no form, such as message boxes. Qt counts a
  // minimized window as visible, so minimized forms are in the list.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TForm*>(gui::ControlBinder::controlOf(w)); form && w->isVisible())
      forms.push_back(form);
  return forms;
}

}  // namespace

void TApplication::BringToFront() {
  if (!gui::guiApplicationStarted()) return;
  QWidget* window = QApplication::activeWindow();
  if (!window) {
    // With no active window, the last visible form is raised; with no form either, nothing
    // happens.
    const auto forms = visibleForms();
    if (!forms.empty()) window = forms.back()->widget();
  }
  if (!window) return;
  window->raise();
  window->activateWindow();
}

void TApplication::Minimize() {
  // Forms that are already minimized are not recorded, so Restore leaves those as the script or
  // user put them.
  for (TForm* form : visibleForms())
    if (form->WindowState() != wsMinimized) {
      // The alive flag is kept beside the pointer because the form may be freed before Restore,
      // and the pointer alone would not show it.
      FMinimized.emplace_back(form, form->aliveFlag());
      form->SetWindowState(wsMinimized);
    }
  // OnMinimize fires even when no form had to change.
  TObject* sender = this;
  gui::fireScriptEvent(FHandlers[evMinimize], sender);
}

void TApplication::Restore() {
  // The list is taken out first, so a handler that minimizes again while the loop runs adds to a
  // fresh list and not to the one being walked. clear() is there because a moved-from vector's
  // content is unspecified.
  auto minimized = std::move(FMinimized);
  FMinimized.clear();
  for (auto& [form, alive] : minimized)
    if (*alive) form->SetWindowState(wsNormal);
  TObject* sender = this;
  gui::fireScriptEvent(FHandlers[evRestore], sender);
}

void TApplication::CancelHint() {
  if (gui::guiApplicationStarted()) QToolTip::hideText();
}

void TApplication::NormalizeTopMosts() {
  // Calls nest, and only the step from 0 to 1 suspends the topmost state. A second call just
  // raises the count to 2.
  if (FTopMostsNormalized++ > 0) return;
  for (TForm* form : visibleForms()) form->setTopMostSuspended(true);
}

void TApplication::RestoreTopMosts() {
  // Only the step from 1 to 0 gives the state back. A call without a matching NormalizeTopMosts is
  // ignored, so the count cannot drop below 0.
  if (FTopMostsNormalized == 0 || --FTopMostsNormalized > 0) return;
  for (TForm* form : visibleForms()) form->setTopMostSuspended(false);
}

void TApplication::ControlDestroyed(TControl*) {}

void TApplication::HandleException(HostCallContext& ctx, TObject*) {
  auto& frames = ctx.exec.ExceptionFrames();
  // Only inside an except block is an exception being handled.
  if (frames.empty() || frames.back().exceptOffset != -2) return;
  // The innermost frame holds the exception being handled. Its text is shown under the
  // application's title, and the answer is not used.
  const TPSExceptionHandler& frame = frames.back();
  MessageBox(TPSExec::ErrorText(frame.exceptionCode, frame.exceptionParam), FTitle, MB_OK);
}

// The handler runs first and may clear callHelp to keep the help file closed. If the file is
// opened, its result replaces the handler's; command and data reach only the handler.
bool TApplication::help(int32_t command, int32_t data) {
  bool callHelp = true;
  bool result = false;
  if (FHandlers[evHelp].Code && !gui::scriptEventsBlocked()) {
    // The handler receives only the low 16 bits of the command.
    uint16_t cmd = static_cast<uint16_t>(command);
    result = fireEventResult(FHandlers[evHelp], false, cmd, data, callHelp);
  }
  if (callHelp && !FHelpFile.empty()) result = platform::openWithDesktop(FHelpFile);
  return result;
}

bool TApplication::HelpCommand(int32_t command, int32_t data) { return help(command, data); }

bool TApplication::HelpContext(int32_t context) {
  constexpr int32_t kHelpContext = 1;  // HELP_CONTEXT
  return help(kHelpContext, context);
}

bool TApplication::HelpJump(const std::string&) {
  // HELP_KEY; the topic's text cannot travel in OnHelp's Data here.
  constexpr int32_t kHelpKey = 0x0101;
  return help(kHelpKey, 0);
}

// The caption appears only in the window; the console shows just the text.
int32_t TApplication::MessageBox(const std::string& Text, const std::string& Caption, std::uint16_t Flags) {
  if (platform::interactsThroughConsole()) return consoleMessageBox(Text, Flags);
  return windowMessageBox(Text, Caption, Flags);
}

// Gives the ID for one input line, or 0 if the word names no button of this box. Blanks are
// dropped wherever they stand and letters lowered, so " Y es" counts as "yes", while "cancel"
// gives 0 in a Yes/No box.
int32_t messageBoxConsoleAnswer(std::uint16_t Flags, const std::string& answer, bool endOfInput) {
  if (endOfInput) return cancelButton(Flags);
  std::string word;
  for (char c : answer)
    if (c != ' ' && c != '\t' && c != '\r') word += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (word.empty()) return defaultButton(Flags);
  const ButtonSet set = buttonsOf(Flags);
  for (std::size_t i = 0; i < set.count; ++i)
    if (word == buttonName(set.ids[i])) return set.ids[i];
  return 0;
}

TApplication* applicationObject() {
  // Freed at exit unless a script freed it first. Created with the holder,
  // so the object registry it uses outlives the holder.
  struct Holder {
    TApplication* object;
    ~Holder() {
      // A script may have freed the object already, and freeing it again would be an error.
      if (isLiveObject(object)) object->Free();
    }
  };
  static Holder holder{new TApplication()};
  // A freed object is replaced on the next call, so callers should ask here each time and not keep
  // the pointer.
  if (!isLiveObject(holder.object)) holder.object = new TApplication();
  return holder.object;
}

}  // namespace pasrun
