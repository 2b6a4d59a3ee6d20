// Fitting a pad label's caption into its label. The pads name their fonts
// and sizes in twips as the documents give them; with the fonts installed
// here (WenQuanYi for 宋体, DejaVu or Liberation for Fixedsys) a caption can
// be wider than its label. Such a caption wraps where it may break (between
// words and between Chinese characters) when the label is tall enough, and
// otherwise, or when that does not suffice, is drawn smaller, and at the
// smallest size condensed: the family and the colours stay.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QRect>
#include <QString>

namespace korvane::pelmora {

// The smallest text a caption is shrunk to before it is condensed; a label
// lower than that shows no caption.
inline constexpr int kSmallestCaptionPixels = 7;

struct FittedLabel {
  QFont font;
  int flags = 0;  // Qt::AlignmentFlag and Qt::TextFlag values for drawText
};

// How to draw the caption in the box (pixels) on the device so that every
// pixel it draws lies in the box: the font no larger than `font`, aligned
// top left, wrapped where that helps.
FittedLabel FitLabel(const QString& caption, const QFont& font, const QRect& box,
                     const QPaintDevice* device);

// The size the caption takes when drawn so in the box.
QSize LabelExtent(const QString& caption, const FittedLabel& fitted, const QRect& box,
                  const QPaintDevice* device);

}  // namespace korvane::pelmora
