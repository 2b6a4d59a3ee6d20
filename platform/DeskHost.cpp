#include "platform/DeskHost.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

long long Overlap(const Rect& a, const Rect& b) {
  long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// How far a point lies outside a rectangle (0 inside), per axis summed.
long long Distance(const Rect& r, Point p) {
  long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx + dy;
}

}  // namespace

int MonitorAt(const std::vector<MonitorArea>& monitors, Point p) {
  int best = -1;
  long long bestDistance = 0;
  for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
    long long d = Distance(monitors[i].geometry, p);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int MonitorOf(const std::vector<MonitorArea>& monitors, const Rect& window) {
  int best = -1;
  long long most = 0;
  for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
    long long o = Overlap(monitors[i].geometry, window);
    if (o > most) {
      best = i;
      most = o;
    }
  }
  return best >= 0 ? best : MonitorAt(monitors, {window.left, window.top});
}

Rect FreeBounds(const std::vector<MonitorArea>& monitors) {
  Rect r;
  bool first = true;
  for (const MonitorArea& m : monitors) {
    if (m.available.Width() <= 0 || m.available.Height() <= 0) continue;
    if (first) {
      r = m.available;
      first = false;
      continue;
    }
    r.left = std::min(r.left, m.available.left);
    r.top = std::min(r.top, m.available.top);
    r.right = std::max(r.right, m.available.right);
    r.bottom = std::max(r.bottom, m.available.bottom);
  }
  return r;
}

Rect DeskHost::ToFrame(const Rect& r) const {
  return {r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
}

void DeskHost::Take(const std::vector<MonitorArea>& monitors, int index) {
  if (index < 0) return;
  Rect area = monitors[static_cast<size_t>(index)].available;
  // A monitor that panels cover whole is used as it is.
  if (area.Width() <= 0 || area.Height() <= 0) area = monitors[static_cast<size_t>(index)].geometry;
  Point origin{area.left, area.top};
  if (chosen_ && !(origin == origin_) && OnRebase)
    OnRebase({origin_.x - origin.x, origin_.y - origin.y});
  area_ = area;
  origin_ = origin;
  chosen_ = true;
}

void DeskHost::Follow() {
  std::vector<MonitorArea> monitors = screens_.Monitors();
  if (monitors.empty()) return;
  Take(monitors, shown_ ? MonitorOf(monitors, screens_.WindowGeometry())
                        : MonitorAt(monitors, screens_.Pointer()));
}

void DeskHost::FollowPoint(Point desktop) {
  std::vector<MonitorArea> monitors = screens_.Monitors();
  if (!monitors.empty()) Take(monitors, MonitorAt(monitors, desktop));
}

Rect DeskHost::Area() {
  if (!chosen_) Follow();
  return area_;
}

int DeskHost::FullScreenWidth() {
  Follow();
  return area_.Width();
}

// The client height of a window as tall as the free area: less the caption strip.
int DeskHost::FullScreenHeight() {
  Follow();
  return area_.Height() - FrameDecor::kCaption;
}

// The frame's screen as it is, not chosen again: the window that follows
// the pointer is kept on it, and a window straddling two monitors would
// otherwise change its screen, and its home, between two moves.
Rect DeskHost::WorkArea() { return ToFrame(Area()); }

bool DeskHost::CreateFrameWindow(int width, int height) {
  return window_.CreateFrameWindow(width, height);
}

void DeskHost::ShowTopmost(int x, int y) {
  if (!chosen_) Follow();
  Point p = ToDesktop({x, y});
  window_.ShowTopmost(p.x, p.y);
  shown_ = true;
}

void DeskHost::MoveWindow(int x, int y, int width, int height, bool repaint) {
  Point p = ToDesktop({x, y});
  window_.MoveWindow(p.x, p.y, width, height, repaint);
}

}  // namespace korvane
