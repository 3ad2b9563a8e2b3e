#include "forms/kind_controls/kind_control.h"

#include <QEvent>

#include "gui/script_events.h"

namespace pasrun {

namespace {

const PropertyInfo kKindControlProperties[] = {
    publishedProperty<&TKindControl::OnMouseEnter, &TKindControl::SetOnMouseEnter>("OnMouseEnter", "TNotifyEvent"),
    publishedProperty<&TKindControl::OnMouseLeave, &TKindControl::SetOnMouseLeave>("OnMouseLeave", "TNotifyEvent"),
};

}  // namespace

const TClass& TKindControl::classRecord() {
  // Abstract: the kinds are its descendants.
  static const TClass record{"TKindControl", &TWinControl::classRecord(), kKindControlProperties, nullptr};
  return record;
}

bool TKindControl::fireHandler(const TMethod& handler) {
  if (!handler.Code) return true;
  const auto alive = aliveFlag();
  TObject* sender = this;
  gui::fireScriptEvent(handler, sender);
  return *alive;
}

bool TKindControl::widgetEvent(QEvent& event) {
  switch (event.type()) {
    case QEvent::Enter:
      // A freed control's widget goes later; nothing more may reach it.
      return !mouseEntered();
    case QEvent::Leave:
      return !mouseLeft();
    default:
      return TWinControl::widgetEvent(event);
  }
}

}  // namespace pasrun
