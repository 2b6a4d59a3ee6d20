// The frame a window manager puts around a top-level window, as it tells
// it (_NET_FRAME_EXTENTS) or as Qt measures it.
#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

namespace korvane::pelmora {

// The frame's sides as the window manager tells them for the window not yet
// shown (none when nothing frames it), or nothing when it cannot or does not
// tell them within a second.
std::optional<QMargins> FrameBeforeShown(QWidget& widget);

// The frame's sides of the shown window (none when nothing frames it), or
// nothing while the window manager has not yet said.
std::optional<QMargins> WindowManagerFrame(QWidget& widget);

// The frame as Qt knows it.
QMargins MeasuredFrame(const QWidget& window);

}  // namespace korvane::pelmora
