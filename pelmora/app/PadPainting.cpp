#include "pelmora/app/PadPainting.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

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

namespace {

// Relative luminance of an sRGB colour.
double Luminance(const QColor& c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mix(const QColor& c, const QColor& to, double t) {
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(c.red(), to.red()), mix(c.green(), to.green()), mix(c.blue(), to.blue()));
}

}  // namespace

QColor LegibleOn(const QColor& fore, const QColor& back) {
  constexpr double kLeastContrast = 4.5;
  if (Contrast(fore, back) >= kLeastContrast) return fore;
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    const QColor darker = Mix(fore, Qt::black, t), lighter = Mix(fore, Qt::white, t);
    const bool dark = Contrast(darker, back) >= kLeastContrast;
    const bool light = Contrast(lighter, back) >= kLeastContrast;
    if (dark && light) return Contrast(darker, back) >= Contrast(lighter, back) ? darker : lighter;
    if (dark) return darker;
    if (light) return lighter;
  }
  return Contrast(QColor(Qt::black), back) >= Contrast(QColor(Qt::white), back) ? QColor(Qt::black)
                                                                                  : QColor(Qt::white);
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

namespace {

bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

// Splits two overlapping rooms, the first above (across) or left of the
// other, where the second begins; `gap` pixels between them stay empty.
void SplitAt(QRect& first, QRect& second, bool across, int at, int gap = 0) {
  if (across) {
    first.setBottom(at - 1 - gap);
    second.setTop(at);
  } else {
    first.setRight(at - 1 - gap);
    second.setLeft(at);
  }
}

// Where two overlapping rooms split by default: in the middle of the
// overlap.
int Middle(const QRect& a, const QRect& b, bool across) {
  const QRect overlap = a & b;
  return across ? overlap.top() + overlap.height() / 2 : overlap.left() + overlap.width() / 2;
}

// The face a caption is written on: the foremost opaque label behind it
// that meets its rectangle, or its own when it is opaque; nothing when it
// lies on the form.
std::optional<size_t> FaceOf(const std::vector<PadLabel>& labels, size_t i,
                             const TwipsScale& scale) {
  if (labels[i].opaque) return i;
  const QRect box = PixelBox(labels[i].rect, scale);
  for (size_t k = i + 1; k < labels.size(); ++k)
    if (labels[k].opaque && !labels[k].picture && PixelBox(labels[k].rect, scale).intersects(box))
      return k;
  return std::nullopt;
}

}  // namespace

std::vector<QRect> CaptionRooms(const std::vector<PadLabel>& labels, const TwipsScale& scale,
                                const QRect& area, const QFont& base, const QPaintDevice* device,
                                std::vector<bool>* inFront) {
  const int least = LeastCaptionPixels(scale);
  // What each caption needs: the height of its ink at the least size, or
  // at its own size where that is smaller.
  std::vector<int> need(labels.size(), 0);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].picture || labels[i].caption.empty()) continue;
    const QFont font = PadFont(labels[i].font, base, scale, device);
    const int pixels = std::min(least, FontPixels(font, device));
    need[i] = std::max(1, InkHeight(PadText(labels[i].caption), font, pixels, device));
  }
  std::vector<QRect> rooms;
  rooms.reserve(labels.size());
  // A room lower than half of what its caption needs is a sliver and shows
  // none.
  auto legible = [&](size_t i) {
    if (rooms[i].height() * 2 < need[i]) rooms[i] = QRect();
  };
  for (const PadLabel& l : labels) {
    rooms.push_back(PixelBox(l.rect, scale) & area);
    legible(rooms.size() - 1);
  }
  auto captioned = [&](size_t i) {
    return !labels[i].picture && !labels[i].caption.empty() && !rooms[i].isEmpty();
  };
  for (size_t i = 0; i < labels.size(); ++i) {
    if (!captioned(i)) continue;
    for (size_t j = i + 1; j < labels.size(); ++j) {
      if (!captioned(j)) continue;
      QRect& a = rooms[i];
      QRect& b = rooms[j];
      const QRect overlap = a & b;
      if (overlap.isEmpty()) continue;
      // An opaque label in front of the one behind hides its caption there.
      bool hidden = false;
      for (size_t k = 0; k < j && !hidden; ++k)
        hidden = k != i && labels[k].opaque && !labels[k].picture &&
                 PixelBox(labels[k].rect, scale).contains(overlap);
      if (hidden) continue;
      // Stacked: one begins above the other and ends above its end; side by
      // side likewise. Stacked rooms split across, side-by-side ones down,
      // and rooms that are both split the shorter way.
      const bool aAbove = a.top() < b.top() && a.bottom() < b.bottom();
      const bool bAbove = b.top() < a.top() && b.bottom() < a.bottom();
      const bool aLeft = a.left() < b.left() && a.right() < b.right();
      const bool bLeft = b.left() < a.left() && b.right() < a.right();
      const bool stacked = aAbove || bAbove;
      const bool beside = aLeft || bLeft;
      if (stacked && (!beside || overlap.height() <= overlap.width())) {
        SplitAt(aAbove ? a : b, aAbove ? b : a, true, Middle(a, b, true));
      } else if (beside) {
        SplitAt(aLeft ? a : b, aLeft ? b : a, false, Middle(a, b, false));
      }
      legible(i);
      legible(j);
      if (a.isEmpty()) break;
    }
  }
  // A picture or an opaque label in front that covers part of a room takes
  // off the side it covers, of the sides it reaches the one whose loss
  // leaves the largest room: best one that holds the caption at the least
  // size, else one that holds half of it. The caption goes where it shows;
  // with no such room left it stays where it was.
  for (size_t i = 0; i < labels.size(); ++i) {
    QRect& room = rooms[i];
    auto rank = [&](const QRect& r) {
      auto holds = [&r](int height) { return r.height() >= height && r.width() * 2 >= height; };
      return holds(need[i]) ? 2 : holds((need[i] + 1) / 2) ? 1 : 0;
    };
    for (size_t k = 0; k < i && !room.isEmpty(); ++k) {
      if (!labels[k].opaque && !labels[k].picture) continue;
      const QRect front = PixelBox(labels[k].rect, scale);
      if (!front.intersects(room) || front.contains(room)) continue;
      QRect best;
      auto consider = [&](const QRect& rest) {
        if (rank(rest) > rank(best) ||
            (rank(rest) > 0 && rank(rest) == rank(best) &&
             rest.width() * rest.height() > best.width() * best.height()))
          best = rest;
      };
      if (front.left() > room.left())
        consider(room.adjusted(0, 0, front.left() - 1 - room.right(), 0));
      if (front.right() < room.right())
        consider(room.adjusted(front.right() + 1 - room.left(), 0, 0, 0));
      if (front.top() > room.top())
        consider(room.adjusted(0, 0, 0, front.top() - 1 - room.bottom()));
      if (front.bottom() < room.bottom())
        consider(room.adjusted(0, front.bottom() + 1 - room.top(), 0, 0));
      if (!best.isEmpty()) room = best;
    }
  }
  // A room lower than its caption needs grows up, then down, over the face
  // its label is written on (an opaque label's also over the faces behind
  // it that it lies on), as far as no label in front covers it and the
  // captions above and below it there keep what they need; a caption above
  // that has room to spare over its own face moves up to make room.
  auto limitOf = [&](size_t i) {
    const std::optional<size_t> face = FaceOf(labels, i, scale);
    if (!face) return QRect();
    QRect limit = PixelBox(labels[*face].rect, scale);
    if (labels[i].opaque) {
      const QRect own = limit;
      for (size_t k = i + 1; k < labels.size(); ++k)
        if (labels[k].opaque && !labels[k].picture &&
            PixelBox(labels[k].rect, scale).intersects(own))
          limit |= PixelBox(labels[k].rect, scale) &
                   QRect(own.left(), 0, own.width(), area.bottom() + 1);
    }
    return limit & area;
  };
  auto coveredInFront = [&](size_t i, const QRect& strip) {
    for (size_t k = 0; k < i; ++k)
      if ((labels[k].opaque || labels[k].picture) &&
          PixelBox(labels[k].rect, scale).intersects(strip))
        return true;
    return false;
  };
  auto beside = [&](size_t i, size_t j) {
    return j != i && captioned(j) &&
           Overlap(rooms[j].left(), rooms[j].right(), rooms[i].left(), rooms[i].right());
  };
  // Moves room i's top up towards `top`; where it ends up.
  std::function<int(size_t, int)> raise = [&](size_t i, int top) {
    QRect& room = rooms[i];
    if (top >= room.top()) return room.top();
    const QRect limit = limitOf(i);
    if (limit.isEmpty()) return room.top();
    top = std::max(top, limit.top());
    for (size_t j = 0; j < labels.size(); ++j)
      if (beside(i, j) && rooms[j].top() < room.top() && rooms[j].bottom() >= top)
        top = std::max(top, raise(j, top - need[j]) + need[j]);
    while (top < room.top() &&
           coveredInFront(i, QRect(room.left(), top, room.width(), room.top() - top)))
      ++top;
    if (top < room.top()) {
      for (size_t j = 0; j < labels.size(); ++j)
        if (beside(i, j) && rooms[j].top() < room.top() && rooms[j].bottom() >= top)
          rooms[j].setBottom(top - 1);
      room.setTop(top);
    }
    return room.top();
  };
  for (size_t i = 0; i < labels.size(); ++i) {
    QRect& room = rooms[i];
    if (!captioned(i) || room.height() >= need[i]) continue;
    const QRect limit = limitOf(i);
    if (limit.isEmpty()) continue;
    // Up.
    raise(i, room.top() - (need[i] - room.height()));
    if (room.height() >= need[i]) continue;
    // Down.
    int bottom = std::min(limit.bottom(), room.bottom() + (need[i] - room.height()));
    for (size_t j = 0; j < labels.size(); ++j)
      if (beside(i, j) && rooms[j].top() > room.top() && rooms[j].top() <= bottom)
        bottom = std::min(bottom, rooms[j].bottom() - need[j]);
    while (bottom > room.bottom() && coveredInFront(i, QRect(room.left(), room.bottom() + 1,
                                                             room.width(), bottom - room.bottom())))
      --bottom;
    if (bottom > room.bottom()) {
      for (size_t j = 0; j < labels.size(); ++j)
        if (beside(i, j) && rooms[j].top() > room.top() && rooms[j].top() <= bottom)
          rooms[j].setTop(bottom + 1);
      room.setBottom(bottom);
    }
  }
  // A caption that the part of its label left showing holds only squeezed
  // or below its least size, where opaque labels in front cover the rest of
  // it, is drawn in front of them in its label, beside the captions there
  // (split where both stay readable), unless a picture or an opaque label
  // in front with a caption of its own lies there.
  if (inFront) inFront->assign(labels.size(), false);
  auto readable = [&](size_t i, const QRect& room) {
    if (room.isEmpty()) return false;
    const QFont font = PadFont(labels[i].font, base, scale, device);
    const FittedLabel fit = FitLabel(PadText(labels[i].caption), font, room, device, least);
    return FontPixels(fit.font, device) >= std::min(least, FontPixels(font, device)) &&
           (fit.font.stretch() == QFont::AnyStretch || fit.font.stretch() == QFont::Unstretched);
  };
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].picture || labels[i].caption.empty()) continue;
    const QRect box = PixelBox(labels[i].rect, scale) & area;
    bool covered = false, blocked = false;
    for (size_t k = 0; k < i; ++k) {
      const PadLabel& front = labels[k];
      if (!PixelBox(front.rect, scale).intersects(box)) continue;
      if (front.picture || (!front.caption.empty() && front.opaque)) blocked = true;
      if (front.opaque) covered = true;
    }
    if (!covered || blocked || readable(i, rooms[i])) continue;
    QRect room = box;
    std::vector<QRect> others = rooms;
    for (size_t j = 0; j < labels.size() && !room.isEmpty(); ++j) {
      if (j == i || !captioned(j) || !others[j].intersects(room)) continue;
      // Side by side or stacked, split nearest the middle where both are
      // readable (the other one as readable as it was), with a pixel
      // between them: the caption drawn in front of another key's face
      // reads apart from that key's own.
      auto split = [&](bool across) {
        const QRect other = others[j];
        auto before = [across](const QRect& a, const QRect& b) {
          return across ? a.top() < b.top() && a.bottom() < b.bottom()
                        : a.left() < b.left() && a.right() < b.right();
        };
        const bool roomFirst = before(room, other);
        if (!roomFirst && !before(other, room)) return false;
        const QRect overlap = room & other;
        const int first = across ? overlap.top() : overlap.left();
        const int last = (across ? overlap.bottom() : overlap.right()) + 1;
        const int middle = Middle(room, other, across);
        for (int d = 0; d <= last - first; ++d) {
          for (int at : {middle - d, middle + d}) {
            if (at < first || at > last) continue;
            QRect a = room, b = other;
            SplitAt(roomFirst ? a : b, roomFirst ? b : a, across, at, 1);
            // The other, right of it, may take more of its face on its
            // right, where nothing else is drawn.
            if (!across && roomFirst) {
              const QRect limit = limitOf(j);
              while (!readable(j, b) && b.right() < limit.right()) {
                const QRect strip(b.right() + 1, b.top(), 1, b.height());
                bool taken = coveredInFront(j, strip);
                for (size_t k = 0; k < labels.size() && !taken; ++k)
                  taken = k != i && k != j && captioned(k) && others[k].intersects(strip);
                if (taken) break;
                b.setRight(b.right() + 1);
              }
            }
            if (readable(i, a) && (readable(j, b) || !readable(j, other))) {
              room = a;
              others[j] = b;
              return true;
            }
          }
        }
        return false;
      };
      if (!split(false) && !split(true)) room = QRect();
    }
    if (!readable(i, room)) continue;
    others[i] = room;
    rooms = std::move(others);
    if (inFront) (*inFront)[i] = true;
  }
  return rooms;
}

LabelDrawing Drawing(const PadLabel& label, const QRect& room, const QFont& base,
                     const TwipsScale& scale, const QPaintDevice* device) {
  QString text = PadText(label.caption);
  return {room, text,
          FitLabel(text, PadFont(label.font, base, scale, device), room, device,
                   LeastCaptionPixels(scale))};
}

void DrawCaption(QPainter& p, const LabelDrawing& drawing) {
  p.setFont(drawing.fit.font);
  // Whatever clips the caption is the caller's: drawn so, it shows whole.
  // The text's box sits where its ink starts at the room's top.
  p.drawText(QRectF(drawing.box).translated(drawing.fit.offset),
             drawing.fit.flags | Qt::TextDontClip, drawing.text);
}

void PaintPad(QPainter& p, const QWidget& widget, uint32_t formColour,
              const std::vector<PadLabel>& labels, const TwipsScale& scale, const QRect& area,
              const PicturePainter& paintPicture) {
  const QPalette& palette = widget.palette();
  p.fillRect(widget.rect(), PadColour(formColour, palette, QPalette::Window));
  std::vector<bool> inFront;
  const std::vector<QRect> rooms =
      CaptionRooms(labels, scale, area, widget.font(), &widget, &inFront);
  auto caption = [&](size_t i) {
    const PadLabel& l = labels[i];
    if (l.caption.empty() || rooms[i].isEmpty()) return;
    LabelDrawing drawing = Drawing(l, rooms[i], widget.font(), scale, &widget);
    p.save();
    p.setClipRect(drawing.box);
    // The face the caption is written on, or the form.
    const std::optional<size_t> face = FaceOf(labels, i, scale);
    const QColor back = face ? PadColour(labels[*face].back, palette, QPalette::Button)
                             : PadColour(formColour, palette, QPalette::Window);
    p.setPen(LegibleOn(PadColour(l.fore, palette, QPalette::ButtonText), back));
    DrawCaption(p, drawing);
    p.restore();
  };
  for (size_t i = labels.size(); i-- > 0;) {
    const PadLabel& l = labels[i];
    QRect box = PixelBox(l.rect, scale);
    if (l.picture) {
      if (paintPicture) paintPicture(p, box);
      continue;
    }
    if (l.opaque) p.fillRect(box, PadColour(l.back, palette, QPalette::Button));
    if (!inFront[i]) caption(i);
  }
  // Captions drawn in front of the labels that cover their own.
  for (size_t i = labels.size(); i-- > 0;)
    if (inFront[i]) caption(i);
}

}  // namespace korvane::pelmora
