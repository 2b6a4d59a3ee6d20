// Canvas on a QPainter over a QImage: the off-screen image of one paint.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "platform/Canvas.h"

namespace korvane {

QColor ToQColor(COLORREF colour);
COLORREF FromQColor(const QColor& colour);

// The QFont that stands for a Font: the face (GBK) as the family, the pixel
// size chosen so that the character cell is the requested height, the width
// as a stretch of the face's own average character width.
QFont ToQFont(const Font& font);

// The installed families that stand for a face name, best first: "Arial"
// and "Courier New" by their metric-compatible Liberation faces, then the
// face itself, then the CJK faces that carry the Chinese labels.
QStringList FontFamiliesFor(const QString& face);

// The font that draws text at most `width` pixels wide: `font` itself where
// it fits, else the same family condensed (down to 60 % of its width), then
// smaller too. Kept per font, text and width, so a paint measures each label
// once.
QFont FittedQFont(const Font& font, const QString& text, int width);

class QImageCanvas : public Canvas {
 public:
  // Draws into image, which must outlive the canvas.
  explicit QImageCanvas(QImage& image);

  int Width() const override;
  int Height() const override;
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override;
  void SetTextColor(COLORREF colour) override;
  void SetBkColor(COLORREF colour) override;
  void SetBkOpaque(bool opaque) override;
  void SelectFont(const Font& font) override;
  void TextOut(int x, int y, const std::string& gbk) override;
  void TextOutFit(int x, int y, const std::string& gbk, int right) override;
  TextSize GetTextExtent(const std::string& gbk) override;

 private:
  QImage& image_;
  QPainter painter_;
  QColor text_{Qt::black};
  QColor background_{Qt::white};
  bool opaque_ = true;
  Font font_;  // the font selected last
};

}  // namespace korvane
