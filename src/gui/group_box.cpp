/*
 * Shows a captioned frame as a QGroupBox and reports the area inside it for aligned children. The
 * caption is kept in text_ and carried over by widgetCreated, so it can be set before a widget
 * exists.
 */
#include "gui/group_box.h"

#include <QGroupBox>

#include "bridge/class_description.h"
#include "gui/text_positions.h"

namespace pasrun {

const TClass& TCustomGroupBox::classRecord() {
  static const TClass record{"TCustomGroupBox", &TCustomControl::classRecord(), {}, nullptr};
  return record;
}

const TClass& TGroupBox::classRecord() {
  static const TClass record{"TGroupBox", &TCustomGroupBox::classRecord(), {}, [](TComponent* owner) -> TObject* {
                               return new TGroupBox(owner);
                             }};
  return record;
}

constinit const ClassDescription kCustomGroupBoxClass{&TCustomGroupBox::classRecord, {}};
constinit const ClassDescription kGroupBoxClass{&TGroupBox::classRecord, {}};

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  width_ = 185;
  height_ = 105;
}

QWidget* TCustomGroupBox::createWidget(QWidget* parent) { return new QGroupBox(parent); }

void TCustomGroupBox::widgetCreated() { static_cast<QGroupBox*>(widget())->setTitle(gui::qText(text_)); }

void TCustomGroupBox::SetText(const std::string& value) {
  text_ = value;
  if (auto* box = static_cast<QGroupBox*>(widget())) box->setTitle(gui::qText(value));
}

// At the default 185 by 105 the estimate without a widget is {2, 16, 183, 103}. The max calls keep
// the far edges from passing the near ones: a width of 3 gives right = 2, an empty area.
TRect TCustomGroupBox::alignRect() const {
  if (QWidget* w = widget()) {
    const QRect r = w->contentsRect();
    // QRect::right() is left + width - 1, so the edges just past the area are computed from its
    // size.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  // Until the frame exists: a caption line on top and a thin frame.
  return {2, 16, std::max(width_ - 2, 2), std::max(height_ - 2, 16)};
}

}  // namespace pasrun
