// Fitting a pad label's caption into its room. The pads name their fonts
// and sizes in points and their labels in twips; with the fonts installed
// here (WenQuanYi for 宋体, DejaVu or Liberation for Fixedsys) a caption can
// be wider than its label. Such a caption wraps where it may break (between
// words and between Chinese characters) when the label is tall enough, and
// otherwise, or when that does not suffice, is drawn smaller, down to the
// pad's least caption size, and at that size condensed: the family and the
// colours stay. A caption fits where its ink does: the ink, not the font's
// line, starts at the room's top.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include "pelmora/forms/Twips.h"

namespace korvane::pelmora {

// The least caption size on a pad of the scale, in pixels: 7.5 points, the
// smallest type the pads are designed with (10 pixels at 96 dpi).
int LeastCaptionPixels(const TwipsScale& scale);

// The font's size in pixels on the device.
int FontPixels(const QFont& font, const QPaintDevice* device);

struct FittedLabel {
  QFont font;
  int flags = 0;  // Qt::AlignmentFlag and Qt::TextFlag values for drawText
  // Where the text's box starts, from the room's top left: its ink begins
  // at the room's top (on a scaled screen, at the first pixel of the
  // device that the room covers whole, which may lie between two of the
  // pad's pixels).
  QPointF offset;
};

// How to draw the caption in the box (pixels) on the device so that every
// pixel it draws lies in the box: the font no larger than `font` and, where
// the box allows, no smaller than `leastPixels` (nor than `font`, where that
// is smaller), aligned top left, wrapped where that helps. The ink is
// measured as the device draws it: on a scaled screen in the device's own
// pixels, which the box must cover whole.
FittedLabel FitLabel(const QString& caption, const QFont& font, const QRect& box,
                     const QPaintDevice* device, int leastPixels);

// The height of the caption's ink on one line in the font's family at
// `pixels`, as drawn on the device: the least room the caption needs (on a
// scaled screen, wherever the room starts).
int InkHeight(const QString& caption, const QFont& font, int pixels, const QPaintDevice* device);

}  // namespace korvane::pelmora
