#include "platform/qt/StaysAbove.h"

#include <QWindow>
#include <cstdlib>

#include "platform/qt/XcbAtoms.h"

namespace korvane {

void StaysAbove::Watch(QWindow* window) {
  // Once: the mask read back below would then hold the watch's own notices.
  if (root_ != XCB_WINDOW_NONE) return;
  connection_ = QtXcbConnection();
  if (window == nullptr || connection_ == nullptr) return;
  window_ = static_cast<xcb_window_t>(window->winId());
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window_), nullptr);
  if (tree == nullptr) return;
  root_ = tree->root;
  std::free(tree);
  // What Qt selected on the root is kept.
  xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, root_), nullptr);
  if (attributes == nullptr) return;
  const uint32_t mask = attributes->your_event_mask;
  std::free(attributes);
  qtWatches_ = (mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) != 0;
  const uint32_t watched = mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &watched);
  xcb_flush(connection_);
}

namespace {

// A notice of the root's substructure: the window it was sent to (the
// parent), the window it is about, and whether that one now may lie above
// the others as a managed window.
struct Notice {
  xcb_window_t parent = XCB_WINDOW_NONE, child = XCB_WINDOW_NONE;
  bool raisesManaged = false;
};

template <class Event>
Notice Of(const xcb_generic_event_t* event) {
  const auto* e = reinterpret_cast<const Event*>(event);
  return {e->event, e->window, false};
}

// Mapped, restacked or put on top, and not override-redirect.
template <class Event>
Notice OfManaged(const xcb_generic_event_t* event) {
  Notice notice = Of<Event>(event);
  notice.raisesManaged = reinterpret_cast<const Event*>(event)->override_redirect == 0;
  return notice;
}

}  // namespace

bool StaysAbove::Take(const void* message) {
  if (root_ == XCB_WINDOW_NONE || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  Notice notice;
  switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY:
      notice = OfManaged<xcb_map_notify_event_t>(event);
      break;
    case XCB_CONFIGURE_NOTIFY:
      notice = OfManaged<xcb_configure_notify_event_t>(event);
      break;
    case XCB_CIRCULATE_NOTIFY:
      notice = Of<xcb_circulate_notify_event_t>(event);
      notice.raisesManaged =
          reinterpret_cast<const xcb_circulate_notify_event_t*>(event)->place == XCB_PLACE_ON_TOP;
      break;
    case XCB_UNMAP_NOTIFY:
      notice = Of<xcb_unmap_notify_event_t>(event);
      break;
    case XCB_DESTROY_NOTIFY:
      notice = Of<xcb_destroy_notify_event_t>(event);
      break;
    case XCB_REPARENT_NOTIFY:
      notice = Of<xcb_reparent_notify_event_t>(event);
      break;
    case XCB_GRAVITY_NOTIFY:
      notice = Of<xcb_gravity_notify_event_t>(event);
      break;
    case XCB_CREATE_NOTIFY: {
      const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
      notice = {create->parent, create->window, false};
      break;
    }
    default:
      return false;
  }
  // A notice of the root's own, or one sent to a window of its own.
  if (notice.parent != root_ || notice.child == root_) return false;
  if (notice.raisesManaged && notice.child != window_) Raise();
  return !qtWatches_;
}

void StaysAbove::Raise() {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_flush(connection_);
}

}  // namespace korvane
