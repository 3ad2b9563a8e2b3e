#pragma once
// The widget of controls that draw themselves: it paints with the control's
// paintWidget (the class's own drawing, then OnPaint).
#include <QPointer>
#include <QWidget>

namespace pasrun {
class TControl;
}

namespace pasrun::gui {

class PaintSurface : public QWidget {
 public:
  PaintSurface(TControl& control, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TControl* control() const;
};

}  // namespace pasrun::gui
