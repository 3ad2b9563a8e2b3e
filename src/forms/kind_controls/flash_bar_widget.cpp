/*
 * Draws a rounded progress bar with a caption across it. The setters store their value and request
 * a repaint through update(); paintEvent later reads the stored values and draws in layers:
 * background, filled part, border, caption. One x position, where the filled part ends, cuts both
 * the fill and the caption's two colours.
 */
#include "forms/kind_controls/flash_bar_widget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace pasrun {

namespace {

constexpr double kCornerRadius = 4.0;
// How much lighter the bar colour is at the top edge (percent).
constexpr int kTopLightness = 140;

bool paints(const QColor& c) { return c.isValid() && c.alpha() > 0; }

}  // namespace

FlashBarWidget::FlashBarWidget(QWidget* parent) : QWidget(parent) {}

void FlashBarWidget::setFraction(double value) {
  if (!(value > 0.0))  // also NaN
    value = 0.0;
  else if (value > 1.0)
    value = 1.0;
  // NaN has become 0 by now, so this comparison is reliable; an unchanged value costs no repaint.
  if (value == fraction_) return;
  fraction_ = value;
  update();
}

void FlashBarWidget::setBarColor(const QColor& value) {
  bar_ = value;
  update();
}

void FlashBarWidget::setBackgroundColor(const QColor& value) {
  background_ = value;
  update();
}

void FlashBarWidget::setCaption(const QString& value) {
  if (value == caption_) return;
  caption_ = value;
  update();
}

QColor FlashBarWidget::captionColorOn(const QColor& under) {
  // Perceived brightness (ITU-R BT.601 weights).
  const int brightness = (under.red() * 299 + under.green() * 587 + under.blue() * 114) / 1000;
  // Light grey (230, 230, 230) gives 230 and so black text; the green (6, 176, 37) gives 109 and
  // so white.
  return brightness >= 140 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor FlashBarWidget::seenColor(const QColor& own) const {
  return paints(own) ? own : palette().color(QPalette::Window);
}

void FlashBarWidget::paintEvent(QPaintEvent*) {
  if (width() <= 1 || height() <= 1) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half-pixel inset: the 1-pixel border lies on whole pixels.
  const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Half the height or width caps the radius on tiny bars: 5 pixels high leaves 4 after the inset,
  // so the radius is 2.
  const double radius = std::min({kCornerRadius, outer.height() / 2, outer.width() / 2});
  QPainterPath shape;
  shape.addRoundedRect(outer, radius, radius);

  if (paints(background_)) painter.fillPath(shape, background_);
  const double boundary = outer.left() + outer.width() * fraction_;
  if (fraction_ > 0 && paints(bar_)) {
    QPainterPath part;
    part.addRect(QRectF(outer.left(), outer.top(), boundary - outer.left(), outer.height()));
    QLinearGradient gradient(outer.topLeft(), outer.bottomLeft());
    gradient.setColorAt(0, bar_.lighter(kTopLightness));
    gradient.setColorAt(0.5, bar_);
    gradient.setColorAt(1, bar_);
    // Intersecting with the rounded shape keeps the fill inside the left corners, while its right
    // end stays a straight edge until it reaches the right corners.
    painter.fillPath(shape.intersected(part), gradient);
  }
  const QColor frame = seenColor(background_).darker(130);
  painter.setPen(QPen(frame, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);

  if (caption_.isEmpty()) return;
  // The caption in two halves, each in the colour that reads on its part.
  const QRectF all = rect();
  const QRectF left(all.left(), all.top(), boundary - all.left(), all.height());
  const QRectF right(boundary, all.top(), all.right() - boundary, all.height());
  painter.setFont(font());
  for (const auto& [clip, under] :
       {std::pair{left, paints(bar_) ? bar_ : seenColor(background_)}, std::pair{right, seenColor(background_)}}) {
    // An empty bar still has a left part half a pixel wide, because boundary starts at the inset
    // edge.
    if (clip.width() <= 0) continue;
    painter.save();
    painter.setClipRect(clip);
    painter.setPen(captionColorOn(under));
    // Both passes lay the text out in the whole rectangle and differ only in clip and pen, so a
    // letter cut by the boundary lines up.
    painter.drawText(all, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    painter.restore();
  }
}

}  // namespace pasrun
