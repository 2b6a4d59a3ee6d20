// How the stroke pads' views draw their labels: a label's twips become
// pixels by the pad's scale, its font is the family and size it names, its
// caption is fitted into its rectangle (LabelFit.h) and drawn inside it,
// and its colours are &HBBGGRR values or system colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "pelmora/app/LabelFit.h"
#include "pelmora/forms/PadLabel.h"
#include "pelmora/forms/Twips.h"

namespace korvane::pelmora {

// The colour of an &HBBGGRR value or a system colour; the default colour
// and system colours the palette has no role for are the fallback role's.
QColor PadColour(uint32_t value, const QPalette& palette, QPalette::ColorRole fallback);

// The caption colour as drawn on a face of the colour `back`: the colour
// itself where it stands out from the face (a contrast of 4.5 to 1 at
// least), else that colour darkened or lightened, whichever needs less,
// until it does (or as far as it goes).
QColor LegibleOn(const QColor& fore, const QColor& back);

// The font of the family at its size in points on the pad's scale, drawn on
// the device; the platform's family is the base font's.
QFont PadFont(const LabelFont& font, const QFont& base, const TwipsScale& scale,
              const QPaintDevice* device);

QRect PixelBox(const TwipsRect& rect, const TwipsScale& scale);

// A caption as drawn: the radical at the private-use point U+E82B is drawn
// from its standard code point (GB 18030 FE66), which the installed CJK
// fonts carry.
QString PadText(const std::string& caption);

// Where each label's caption may draw, in pixels, in the order of the
// labels: its rectangle within `area`, the part of the window the labels show
// in (above the edit pad), less the side of it that a picture or an opaque
// label in front covers. Where the rectangles of two captions partly
// overlap (one starts and ends above, or left of, the other), each keeps its
// own side of the overlap up to its middle, so that neither caption draws
// over the other (unless an opaque label in front of the one behind hides
// the overlap). A room lower than its caption at the pad's least caption
// size (LabelFit.h) grows over the face the label is written on (the
// foremost opaque label behind it, or its own), into what the captions above
// and below it there can spare; a room lower than half of that is a sliver
// and empty. An opaque label's caption may grow over the faces behind it
// that it lies on as well. `base` and `device`: the font the labels' system
// font is and the device they are drawn on. A caption that the part of its
// label left showing holds only squeezed or below its least size, where
// opaque labels in front cover the rest, is drawn in front of them in its
// label (`inFront`, per label, says which), beside the captions there.
std::vector<QRect> CaptionRooms(const std::vector<PadLabel>& labels, const TwipsScale& scale,
                                const QRect& area, const QFont& base, const QPaintDevice* device,
                                std::vector<bool>* inFront = nullptr);

// How a label's caption is drawn: its room in pixels, the text and the
// font and flags that fit the text into the room.
struct LabelDrawing {
  QRect box;
  QString text;
  FittedLabel fit;
};
LabelDrawing Drawing(const PadLabel& label, const QRect& room, const QFont& base,
                     const TwipsScale& scale, const QPaintDevice* device);

// Draws the caption in the painter's pen, as the drawing says, unclipped.
void DrawCaption(QPainter& painter, const LabelDrawing& drawing);

// Paints the form's colour, then the labels back to front (they are kept
// front to back): an opaque label's rectangle in its back colour, its
// caption in its fore colour made legible on the face it is written on
// (LegibleOn), fitted into its room (CaptionRooms) and clipped to it; last
// the captions drawn in front of the labels that cover their own. A
// picture label is handed to paintPicture with its rectangle in pixels.
using PicturePainter = std::function<void(QPainter&, const QRect&)>;
void PaintPad(QPainter& painter, const QWidget& widget, uint32_t formColour,
              const std::vector<PadLabel>& labels, const TwipsScale& scale, const QRect& area,
              const PicturePainter& paintPicture = {});

}  // namespace korvane::pelmora
