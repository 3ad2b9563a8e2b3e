/*
 * Describes the form class to scripts: a table of published properties, and a class record that
 * points to it. Each entry ties a name and a script type name to a getter and, where the value can
 * be set, a setter; events take the same route through formEvent. The class description holds the
 * function that returns the record, not the record itself. The form's behaviour lies in the
 * accessors named in the table.
 */
#include "gui/runtime_form.h"

#include "bridge/class_description.h"

namespace pasrun {

namespace {

// Turns one event constant into its own getter and setter by instantiating handler and setHandler
// for it, so an event is published like any other property. The name and the type are plain
// strings that nothing here compares with E: evClose has to be paired with "TCloseEvent" by hand,
// just as evShow is with "TNotifyEvent".
template <TForm::Event E>
constexpr PropertyInfo formEvent(std::string_view name, std::string_view type) {
  return publishedProperty<&TForm::handler<E>, &TForm::setHandler<E>>(name, type);
}

// Active and MDIChildCount are listed with a getter alone, so the table offers no way to set them.
const PropertyInfo kFormProperties[] = {
    publishedProperty<&TForm::Active>("Active", "Boolean"),
    publishedProperty<&TForm::BorderIcons, &TForm::SetBorderIcons>("BorderIcons", "TBorderIcons"),
    publishedProperty<&TForm::BorderStyle, &TForm::SetBorderStyle>("BorderStyle", "TFormBorderStyle"),
    publishedProperty<&TForm::Caption, &TForm::SetCaption>("Caption", "NativeString"),
    publishedProperty<&TForm::AutoScroll, &TForm::SetAutoScroll>("AutoScroll", "Boolean"),
    publishedProperty<&TForm::FormStyle, &TForm::SetFormStyle>("FormStyle", "TFormStyle"),
    publishedProperty<&TForm::KeyPreview, &TForm::SetKeyPreview>("KeyPreview", "Boolean"),
    publishedProperty<&TForm::Position, &TForm::SetPosition>("Position", "TPosition"),
    formEvent<TForm::evActivate>("OnActivate", "TNotifyEvent"),
    formEvent<TForm::evClick>("OnClick", "TNotifyEvent"),
    formEvent<TForm::evDblClick>("OnDblClick", "TNotifyEvent"),
    formEvent<TForm::evClose>("OnClose", "TCloseEvent"),
    formEvent<TForm::evCloseQuery>("OnCloseQuery", "TCloseQueryEvent"),
    formEvent<TForm::evCreate>("OnCreate", "TNotifyEvent"),
    formEvent<TForm::evDestroy>("OnDestroy", "TNotifyEvent"),
    formEvent<TForm::evDeactivate>("OnDeactivate", "TNotifyEvent"),
    formEvent<TForm::evHide>("OnHide", "TNotifyEvent"),
    formEvent<TForm::evResize>("OnResize", "TNotifyEvent"),
    formEvent<TForm::evShow>("OnShow", "TNotifyEvent"),
    publishedProperty<&TForm::DropTarget, &TForm::SetDropTarget>("DropTarget", "Boolean"),
    publishedProperty<&TForm::ModalResult, &TForm::SetModalResult>("ModalResult", "Longint"),
    publishedProperty<&TForm::MDIChildCount>("MDIChildCount", "Integer"),
    publishedProperty<&TForm::PixelsPerInch, &TForm::SetPixelsPerInch>("PixelsPerInch", "Integer"),
    publishedProperty<&TForm::PrintScale, &TForm::SetPrintScale>("PrintScale", "TPrintScale"),
    publishedProperty<&TForm::Scaled, &TForm::SetScaled>("Scaled", "Boolean"),
    publishedProperty<&TForm::WindowState, &TForm::SetWindowState>("WindowState", "TWindowState"),
    publishedProperty<&TForm::Ctl3D, &TForm::SetCtl3D>("Ctl3D", "Boolean"),
    formEvent<TForm::evPaint>("OnPaint", "TNotifyEvent"),
};

}  // namespace

// The record is built on the first call and the same one is returned afterwards. Asking TComponent
// for its record by a call makes sure that the ancestor's is built first, whatever order the
// program's static data is set up in. As the ancestor is TComponent and not a control class, the
// table itself lists properties such as Caption, OnClick and OnPaint.
const TClass& TForm::classRecord() {
  // No factory: a form a script creates would need a window to be of use.
  static const TClass record{"TForm", &TComponent::classRecord(), kFormProperties, nullptr};
  return record;
}

// Its members are its published properties (the class record's table).
constinit const ClassDescription kFormClass{&TForm::classRecord, {}};

}  // namespace pasrun
