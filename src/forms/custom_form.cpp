/*
 * Implements the script form, which turns what happens to it and its controls into short event
 * names that a script can collect. Library events arrive through static adapter functions, which
 * check that the form still lives and call its handler; the handler stores a name such as
 * "FormShow". One name is held at a time, so a later event replaces one not yet collected, and
 * takeLastEvent hands it over and empties the place. Window settings made before the window exists
 * are kept and applied in widgetCreated. Dropped file names gather in a separate list.
 */
#include "forms/custom_form.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "forms/form_table.h"
#include "gui/panel.h"
#include "gui/timer.h"
#include "objects/strings.h"

namespace pasrun {

namespace {

// Event codes of the handlers: the data part is the form.
TObject* senderOf(std::span<EventArg> args) {
  // The argument's value points to a variable holding the object pointer, hence the extra
  // dereference. Missing arguments or another kind of first argument give a null sender.
  if (args.empty() || args[0].kind != NativeKind::Object) return nullptr;
  return *static_cast<TObject**>(args[0].value);
}

// Each handler gets its own plain function, because a TMethod holds a code pointer and a data
// pointer. The live test covers an event that arrives after the form is gone.
template <void (TfrmCust::*Handler)(TObject*)>
void notifyCode(void* data, std::span<EventArg> args, EventArg*) {
  auto* form = static_cast<TfrmCust*>(data);
  if (isLiveObject(form)) (form->*Handler)(senderOf(args));
}

void closeCode(void* data, std::span<EventArg> args, EventArg*) {
  auto* form = static_cast<TfrmCust*>(data);
  if (!isLiveObject(form)) return;
  TCloseAction action = caHide;
  form->FormClose(senderOf(args), action);
  // The close action travels back to the sender through the second argument, and only if that is a
  // byte; otherwise the handler's choice is dropped.
  if (args.size() >= 2 && args[1].kind == NativeKind::U8) *static_cast<std::uint8_t*>(args[1].value) = action;
}

template <void (TfrmCust::*Handler)(TObject*)>
TMethod methodOf(TfrmCust* form) {
  return TMethod{&notifyCode<Handler>, form};
}

// The local files among dropped URLs, in their order.
std::vector<std::string> localFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  // Order is kept and web addresses are skipped: a file and a web link dropped together give one
  // name.
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
  return names;
}

std::string nameOf(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  // A null sender or one that is no component gives an empty name, so a click from it would be
  // stored as "_OnClick".
  return component ? component->Name() : std::string();
}

}  // namespace

const TClass& TTrayIcon::classRecord() {
  static const TClass record{
      "TTrayIcon", &TComponent::classRecord(), {}, [](TComponent* owner) -> TObject* { return new TTrayIcon(owner); }};
  return record;
}

const TClass& TfrmCust::classRecord() {
  static const TClass record{"TfrmCust", &TForm::classRecord(), {}, nullptr};
  return record;
}

// The form has no owner, while the panel, timer and tray icon are owned by it. The timer is
// switched off before its handlers are attached, so that step stores no event. FormCreate runs
// last, so "FormCreate" is the first event a script can collect.
TfrmCust::TfrmCust() : TForm(nullptr) {
  SetName("frmCust");  // a TForm is 320 x 240 inside its frame, as the stored form

  pnlMain_ = new TPanel(this);
  pnlMain_->SetName("pnlMain");
  pnlMain_->SetParent(this);
  pnlMain_->SetAlign(alClient);
  pnlMain_->SetBevelOuter(bvNone);

  tmrMain_ = new TTimer(this);
  tmrMain_->SetName("tmrMain");
  tmrMain_->SetEnabled(false);
  tmrMain_->SetOnTimer(methodOf<&TfrmCust::tmrMainTimer>(this));
  tmrMain_->setOnStartTimer(methodOf<&TfrmCust::tmrMainStartTimer>(this));
  tmrMain_->setOnStopTimer(methodOf<&TfrmCust::tmrMainStopTimer>(this));

  sysTray_ = new TTrayIcon(this);
  sysTray_->SetName("sysTray");

  SetHandler<evResize>(methodOf<&TfrmCust::FormResize>(this));
  SetHandler<evPaint>(methodOf<&TfrmCust::FormPaint>(this));
  SetFormHandler<evClose>(TMethod{&closeCode, this});
  SetFormHandler<evShow>(methodOf<&TfrmCust::FormShow>(this));
  // OnCreate has run once the stored objects are made; the form's window
  // is made later, when it is first shown.
  FormCreate(this);
}

TfrmCust::~TfrmCust() {
  // The form table is told before the rest is torn down. The dropped-files list has no owner, so
  // it must be freed by hand.
  forgetForm(this);
  freeDroppedFiles();
}

std::string TfrmCust::takeLastEvent() {
  std::string event = std::move(lastEvent_);
  // A moved-from string has no guaranteed content, so it is cleared to keep the same event from
  // being delivered twice.
  lastEvent_.clear();
  return event;
}

void TfrmCust::freeDroppedFiles() {
  TStringList* list = droppedFiles_;
  // The member is cleared before the list is freed, so it never points to a freed list. The live
  // test covers a list that was already freed elsewhere.
  droppedFiles_ = nullptr;
  if (isLiveObject(list)) list->Free();
}

// ---- handlers ---------------------------------------------------------------------

void TfrmCust::FormCreate(TObject*) {
  storeEvent("FormCreate");
  if (!droppedFiles_) droppedFiles_ = new TStringList();
}

void TfrmCust::FormShow(TObject*) { storeEvent("FormShow"); }

void TfrmCust::FormPaint(TObject*) { storeEvent("FormPaint"); }

void TfrmCust::FormResize(TObject*) {
  // Sizes set before the form has a window resize no window.
  if (handleAllocated()) storeEvent("FormResize");
}

void TfrmCust::FormDropFiles(TObject*, const std::vector<std::string>& fileNames) {
  storeEvent("FormDropFiles");
  // Closing the form frees the list, so a later drop makes a new one. Otherwise names are added to
  // those already there: a drop of two files and then one of three leaves five if nothing removed
  // any.
  if (!isLiveObject(droppedFiles_)) droppedFiles_ = new TStringList();
  for (const std::string& name : fileNames) droppedFiles_->Add(name);
}

void TfrmCust::FormClose(TObject*, TCloseAction& action) {
  storeEvent("FormClose");
  // A running timer's stop event replaces "FormClose".
  tmrMain_->SetEnabled(false);
  freeDroppedFiles();
  // The form is hidden and not destroyed, so it can be shown again.
  action = caHide;
}

void TfrmCust::tmrMainStartTimer(TObject*) { storeEvent("TimerStart"); }

void TfrmCust::tmrMainStopTimer(TObject*) { storeEvent("TimerStop"); }

void TfrmCust::tmrMainTimer(TObject*) { storeEvent("FormTimer"); }

void TfrmCust::btnDefaultClick(TObject* sender) { storeEvent(nameOf(sender) + "_OnClick"); }

void TfrmCust::btnDefaultMouseEnter(TObject* sender) { storeEvent(nameOf(sender) + "_OnMouseEnter"); }

void TfrmCust::btnDefaultMouseLeave(TObject* sender) { storeEvent(nameOf(sender) + "_OnMouseLeave"); }

// The handlers belong to the form and all controls share them; the sender's name tells them apart,
// so a click on "btnOk" is stored as "btnOk_OnClick".
void TfrmCust::connectControl(TControl& control) {
  control.SetHandler<evClick>(methodOf<&TfrmCust::btnDefaultClick>(this));
  control.SetHandler<evMouseEnter>(methodOf<&TfrmCust::btnDefaultMouseEnter>(this));
  control.SetHandler<evMouseLeave>(methodOf<&TfrmCust::btnDefaultMouseLeave>(this));
}

// ---- the window ---------------------------------------------------------------------

void TfrmCust::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
  const TRect before = BoundsRect();
  const auto alive = aliveFlag();
  TForm::SetBounds(x, y, w, h);
  // Changing the bounds can run handlers that free the form, so nothing of it is read until the
  // flag is tested.
  if (!*alive) return;
  const TRect after = BoundsRect();
  // A resize has stored its event already; a move is a change of bounds too.
  if (after.Left != before.Left || after.Top != before.Top) boundsChanged();
}

void TfrmCust::boundsChanged() {
  if (handleAllocated()) storeEvent("FormResize");
}

bool TfrmCust::MoveWatcher::eventFilter(QObject* watched, QEvent* event) {
  // Before the form reads the new place: a move to where it is already
  // (Qt's first one, when the window shows) changes nothing.
  if (event->type() != QEvent::Move || watched != form_->widget()) return false;
  if (form_->widget()->pos() != QPoint(form_->Left(), form_->Top())) form_->boundsChanged();
  // False lets the event travel on, so the form still handles the move itself.
  return false;
}

void TfrmCust::setWindowShape(const QRegion& shape) {
  // The shape is kept even without a window, and widgetCreated applies it later. An empty region
  // means no shape and removes the mask.
  shape_ = shape;
  if (QWidget* w = widget()) {
    if (shape_.isEmpty())
      w->clearMask();
    else
      w->setMask(shape_);
  }
}

void TfrmCust::widgetCreated() {
  TForm::widgetCreated();
  QWidget* w = widget();
  // Only now is there a widget to carry the drop setting, the move watcher and the shape.
  w->setAcceptDrops(allowDropFiles_);
  w->installEventFilter(&moveWatcher_);
  if (!shape_.isEmpty()) w->setMask(shape_);
}

bool TfrmCust::widgetEvent(QEvent& event) {
  switch (event.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Qt's drag-enter event derives from the drag-move event, so one cast serves both cases. A
      // drag without local files is not accepted.
      auto& drag = static_cast<QDragMoveEvent&>(event);
      if (!allowDropFiles_ || localFiles(drag.mimeData()).empty()) return false;
      drag.acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto& drop = static_cast<QDropEvent&>(event);
      const std::vector<std::string> names = localFiles(drop.mimeData());
      if (!allowDropFiles_ || names.empty()) return false;
      drop.acceptProposedAction();
      // The names were copied out of the event beforehand, so the handler does not depend on the
      // drop's data.
      FormDropFiles(this, names);
      return true;
    }
    default:
      return TForm::widgetEvent(event);
  }
}

}  // namespace pasrun
