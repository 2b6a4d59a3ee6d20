// The client area's pixels within a window's backing store, as a canvas a
// FrameImage draws on in place of an image of its own (FrameImage::DrawOn):
// the window keeps those pixels from paint to paint anyway.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

namespace korvane {

// The part of `store` (the image a window's painter paints on, at `ratio`
// device pixels to the painters' pixel) that an image of the client area,
// `drawn` in size, shows when a painter draws it at the client area's
// origin cut to `clientArea` (both in the painters' pixels): at a fraction
// the raster engine rounds the origin and the size to whole device pixels.
// A null image when the store's pixels are no canvas's (FrameImage::IsCanvas)
// or shared with another image, the store is at another ratio, or the
// client area's origin lies outside it.
QImage ClientCanvas(QImage& store, const QRect& clientArea, QSize drawn, qreal ratio);

// The part of `region` (of the window, in the painters' pixels) within
// `clientArea`, in the client image's pixels, to draw again after another
// painter drew over it there: at a fractional ratio grown by a pixel, since
// the window's device pixels and the canvas's may round a pixel apart.
QRegion ClientPart(const QRegion& region, const QRect& clientArea, qreal ratio);

}  // namespace korvane
