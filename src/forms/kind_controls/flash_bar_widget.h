#pragma once
// The widget of the flash-style progress bar: a rounded bar that it paints
// itself. The background colour fills the whole bar; the filled part runs
// from the left edge to `fraction` of the width in the bar colour, lighter
// towards the top; the caption sits centred over both, in black or white,
// whichever reads better on the colour under each part of it.
#include <QColor>
#include <QString>
#include <QWidget>

namespace pasrun {

class FlashBarWidget : public QWidget {
 public:
  explicit FlashBarWidget(QWidget* parent = nullptr);

  // 0 (empty) to 1 (full); values outside are taken as the nearer end.
  double fraction() const { return fraction_; }
  void setFraction(double value);
  // An invalid or transparent colour paints nothing of its own.
  QColor barColor() const { return bar_; }
  void setBarColor(const QColor& value);
  QColor backgroundColor() const { return background_; }
  void setBackgroundColor(const QColor& value);
  QString caption() const { return caption_; }
  void setCaption(const QString& value);

  QSize sizeHint() const override { return {150, 20}; }

  // The text colour that reads on `under`.
  static QColor captionColorOn(const QColor& under);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The colour the caption is seen on (the window behind where the bar
  // paints nothing).
  QColor seenColor(const QColor& own) const;
  double fraction_ = 0;
  QColor bar_;
  QColor background_;
  QString caption_;
};

}  // namespace pasrun
