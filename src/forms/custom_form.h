#pragma once
// TfrmCust: the form of every slot of the script form table. Scripts never
// hold it; they reach it by slot number through the frm* functions and read
// what happened to it as one "last event" string.
//
// Its stored objects: pnlMain (the client-aligned panel without bevels that
// holds every control the frm* functions add), tmrMain (a timer, off until
// enabled), and sysTray (a tray icon that is never shown). Its handlers
// each store the name of their event as the last event, a new one replacing
// the one before: FormCreate, FormShow, FormPaint, FormResize (a resize or
// move of its window), FormDropFiles (files dropped on the window, which it
// also collects), FormClose (which then turns the timer off, so a running
// timer's "TimerStop" follows, and drops the collected files), TimerStart,
// TimerStop, FormTimer, and <Name>_OnClick, <Name>_OnMouseEnter and
// <Name>_OnMouseLeave for the controls connected to it.
#include <QObject>
#include <QRegion>
#include <string>
#include <vector>

#include "gui/form.h"

namespace pasrun {

class TPanel;
class TStringList;
class TTimer;

// A tray icon as a stored object: it keeps its settings and shows nothing
// while Visible is false (no operation of the form table changes that).
class TTrayIcon : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TTrayIcon(TComponent* owner = nullptr) : TComponent(owner) {}
  bool Visible() const { return visible_; }
  const std::string& Hint() const { return hint_; }

 private:
  bool visible_ = false;
  std::string hint_;
};

class TfrmCust : public TForm {
 public:
  PASRUN_CLASS_RECORD
  // Makes the stored objects and runs FormCreate.
  TfrmCust();
  ~TfrmCust() override;

  TPanel* pnlMain() const { return pnlMain_; }
  TTimer* tmrMain() const { return tmrMain_; }
  TTrayIcon* sysTray() const { return sysTray_; }

  const std::string& lastEvent() const { return lastEvent_; }
  // The last event, which becomes empty.
  std::string takeLastEvent();
  void storeEvent(std::string event) { lastEvent_ = std::move(event); }
  // The files dropped and not fetched yet; null after a close until the
  // next drop.
  TStringList* droppedFiles() const { return droppedFiles_; }
  bool AllowDropFiles() const { return allowDropFiles_; }

  // ---- the handlers
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormResize(TObject* sender);
  void FormDropFiles(TObject* sender, const std::vector<std::string>& fileNames);
  void FormClose(TObject* sender, TCloseAction& action);
  void tmrMainStartTimer(TObject* sender);
  void tmrMainStopTimer(TObject* sender);
  void tmrMainTimer(TObject* sender);
  void btnDefaultClick(TObject* sender);
  void btnDefaultMouseEnter(TObject* sender);
  void btnDefaultMouseLeave(TObject* sender);
  // Connects a control's OnClick, OnMouseEnter and OnMouseLeave to the
  // three btnDefault handlers.
  void connectControl(TControl& control);

  // The window's outline (an empty region: none); kept for every window
  // the form makes.
  void setWindowShape(const QRegion& shape);
  const QRegion& windowShape() const { return shape_; }

  void SetBounds(int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool widgetEvent(QEvent& event) override;

 protected:
  void widgetCreated() override;

 private:
  // Hears the window's moves (a change of its bounds without a resize).
  class MoveWatcher : public QObject {
   public:
    explicit MoveWatcher(TfrmCust& form) : form_(&form) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    TfrmCust* form_;
  };

  void boundsChanged();
  void freeDroppedFiles();

  TPanel* pnlMain_ = nullptr;
  TTimer* tmrMain_ = nullptr;
  TTrayIcon* sysTray_ = nullptr;
  std::string lastEvent_;
  TStringList* droppedFiles_ = nullptr;
  bool allowDropFiles_ = true;
  QRegion shape_;
  MoveWatcher moveWatcher_{*this};
};

}  // namespace pasrun
