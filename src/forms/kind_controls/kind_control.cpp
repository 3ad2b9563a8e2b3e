/*
 * Registers the shared base class of these controls under TWinControl, with its two mouse events
 * as published properties and no creator function, so the record cannot make an instance.
 */
#include "forms/kind_controls/kind_control.h"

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

}  // namespace pasrun
