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

bool StaysAbove::Take(const void* message) {
  if (root_ == XCB_WINDOW_NONE || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  xcb_window_t parent = XCB_WINDOW_NONE, child = XCB_WINDOW_NONE;
  bool managed = false;
  switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      parent = map->event;
      child = map->window;
      managed = map->override_redirect == 0;
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      parent = configure->event;
      child = configure->window;
      managed = configure->override_redirect == 0;
      break;
    }
    case XCB_CIRCULATE_NOTIFY: {
      const auto* circulate = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
      parent = circulate->event;
      child = circulate->window;
      managed = circulate->place == XCB_PLACE_ON_TOP;
      break;
    }
    case XCB_UNMAP_NOTIFY:
      parent = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->event;
      child = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
      break;
    case XCB_DESTROY_NOTIFY:
      parent = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->event;
      child = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
      break;
    case XCB_CREATE_NOTIFY:
      parent = reinterpret_cast<const xcb_create_notify_event_t*>(event)->parent;
      child = reinterpret_cast<const xcb_create_notify_event_t*>(event)->window;
      break;
    case XCB_REPARENT_NOTIFY:
      parent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->event;
      child = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
      break;
    case XCB_GRAVITY_NOTIFY:
      parent = reinterpret_cast<const xcb_gravity_notify_event_t*>(event)->event;
      child = reinterpret_cast<const xcb_gravity_notify_event_t*>(event)->window;
      break;
    default:
      return false;
  }
  // A notice of the root's own, or one sent to a window of its own.
  if (parent != root_ || child == root_) return false;
  if (managed && child != window_) Raise();
  return !qtWatches_;
}

void StaysAbove::Raise() {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_flush(connection_);
}

}  // namespace korvane
