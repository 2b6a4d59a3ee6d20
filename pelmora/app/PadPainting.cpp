#include "pelmora/app/PadPainting.h"

#include <QWidget>

namespace korvane::pelmora {

QColor PadColour(uint32_t value, const QPalette& palette, QPalette::ColorRole fallback) {
  if (value == kDefaultColour) return palette.color(fallback);
  switch (value) {
    case kSysWindowBackground:
      return Qt::white;
    case kSysMenuText:
    case kSysWindowText:
      return Qt::black;
    case kSysButtonFace:
      return palette.color(QPalette::Button);
    case kSysHighlight:
      return palette.color(QPalette::Highlight);
    case kSysHighlightText:
      return palette.color(QPalette::HighlightedText);
    default:
      if (value & 0x80000000u) return palette.color(fallback);
  }
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

QFont PadFont(const LabelFont& font, const QFont& base, const TwipsScale& scale,
              const QPaintDevice* device) {
  QFont f = base;
  switch (font.family) {
    case LabelFamily::System:
      break;
    case LabelFamily::Fixedsys:
      f.setFamilies({"Fixedsys", "DejaVu Sans Mono", "Liberation Mono", "monospace"});
      f.setStyleHint(QFont::Monospace);
      break;
    case LabelFamily::Song:
      f.setFamilies({"宋体", "SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
      break;
  }
  // Points on the pad's scale, which may differ from the device's.
  const double deviceDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  f.setPointSizeF(font.points * scale.DpiY() / deviceDpi);
  f.setBold(font.bold);
  return f;
}

QRect PixelBox(const TwipsRect& rect, const TwipsScale& scale) {
  PixelRect r = scale.ToPixels(rect);
  return {r.left, r.top, r.width, r.height};
}

QString PadText(const std::string& caption) {
  QString text = QString::fromStdString(caption);
  text.replace(QChar(0xE82B), QChar(0x9FB6));
  return text;
}

LabelDrawing Drawing(const PadLabel& label, const QFont& base, const TwipsScale& scale,
                     const QPaintDevice* device) {
  QRect box = PixelBox(label.rect, scale);
  QString text = PadText(label.caption);
  return {box, text, FitLabel(text, PadFont(label.font, base, scale, device), box, device)};
}

void PaintPad(QPainter& p, const QWidget& widget, uint32_t formColour,
              const std::vector<PadLabel>& labels, const TwipsScale& scale,
              const PicturePainter& paintPicture) {
  const QPalette& palette = widget.palette();
  p.fillRect(widget.rect(), PadColour(formColour, palette, QPalette::Window));
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
    const PadLabel& l = *it;
    QRect box = PixelBox(l.rect, scale);
    if (l.picture) {
      if (paintPicture) paintPicture(p, box);
      continue;
    }
    if (l.opaque) p.fillRect(box, PadColour(l.back, palette, QPalette::Button));
    if (l.caption.empty()) continue;
    LabelDrawing drawing = Drawing(l, widget.font(), scale, &widget);
    p.save();
    p.setClipRect(box);
    p.setPen(PadColour(l.fore, palette, QPalette::ButtonText));
    p.setFont(drawing.fit.font);
    p.drawText(drawing.box, drawing.fit.flags, drawing.text);
    p.restore();
  }
}

}  // namespace korvane::pelmora
