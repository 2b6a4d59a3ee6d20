#include "platform/x11/KeymapFetchWatch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/record.h>

#include <cstdio>

namespace korvane {

namespace {

// The keyboard extension's requests that carry key symbols.
constexpr int kXkbGetMap = 8;
constexpr int kXkbSetMap = 9;
// The core requests that carry them.
constexpr int kChangeKeyboardMapping = 100;
constexpr int kGetKeyboardMapping = 101;
constexpr int kGetModifierMapping = 119;
constexpr int kSendEvent = 25;
constexpr int kMappingNotify = 34;

unsigned Card16(const unsigned char* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }
unsigned long Card32(const unsigned char* p) {
  return static_cast<unsigned long>(p[0]) | static_cast<unsigned long>(p[1]) << 8 |
         static_cast<unsigned long>(p[2]) << 16 | static_cast<unsigned long>(p[3]) << 24;
}

}  // namespace

bool KeymapFetchWatch::Parse(const unsigned char* request, size_t length, int xkbOpcode,
                             Record* out) {
  if (length >= 8 && request[0] == kChangeKeyboardMapping) {
    // keycode count, length, first keycode, keysyms per keycode.
    if (request[1] == 0) return false;
    *out = {true, 0, request[4], request[1], true};
    return true;
  }
  if (length >= 8 && request[0] == kGetKeyboardMapping) {
    // unused, length, first keycode, count.
    if (request[5] == 0) return false;
    *out = {false, 0, request[4], request[5], true};
    return true;
  }
  if (length >= 4 && request[0] == kGetModifierMapping) {
    *out = {};
    out->modifiers = true;
    return true;
  }
  if (length >= 44 && request[0] == kSendEvent) {
    // propagate, length, destination, event mask, then the event (its type
    // with the bit of a sent event).
    if ((request[12] & 0x7F) != kMappingNotify) return false;
    *out = {};
    out->sentTo = Card32(request + 4);
    return true;
  }
  if (length < 16 || xkbOpcode < 0 || request[0] != xkbOpcode) return false;
  if (request[1] == kXkbSetMap) {
    // deviceSpec, present, flags, min and max keycode, types, then the keys.
    if ((Card16(request + 6) & XkbKeySymsMask) == 0 || request[15] == 0) return false;
    *out = {true, 0, request[14], request[15]};
    return true;
  }
  if (request[1] == kXkbGetMap) {
    // deviceSpec, full, partial, types, then the keys asked for.
    if ((Card16(request + 8) & XkbKeySymsMask) == 0 || request[13] == 0) return false;
    *out = {false, 0, request[12], request[13]};
    return true;
  }
  return false;
}

KeymapFetchWatch::KeymapFetchWatch(const char* displayName) {
  control_ = XOpenDisplay(displayName);
  if (control_ == nullptr) return;
  int major = 0, minor = 0, event = 0, error = 0;
  if (!XRecordQueryVersion(control_, &major, &minor) ||
      !XQueryExtension(control_, "XKEYBOARD", &xkbOpcode_, &event, &error)) {
    std::fprintf(stderr,
                 "korvane: the X server has no RECORD extension; windows that do not answer pings "
                 "are typed into at a slower pace\n");
    return;
  }
  resourceMask_ = control_->resource_mask;
  // Three ranges, so that the core requests between them (drawing) are not
  // recorded.
  XRecordRange* ranges[3] = {XRecordAllocRange(), XRecordAllocRange(), XRecordAllocRange()};
  if (ranges[0] != nullptr && ranges[1] != nullptr && ranges[2] != nullptr) {
    ranges[0]->ext_requests.ext_major.first = static_cast<unsigned char>(xkbOpcode_);
    ranges[0]->ext_requests.ext_major.last = static_cast<unsigned char>(xkbOpcode_);
    ranges[0]->ext_requests.ext_minor.first = kXkbGetMap;
    ranges[0]->ext_requests.ext_minor.last = kXkbSetMap;
    ranges[0]->core_requests.first = kChangeKeyboardMapping;
    ranges[0]->core_requests.last = kGetKeyboardMapping;
    ranges[1]->core_requests.first = ranges[1]->core_requests.last = kGetModifierMapping;
    ranges[2]->core_requests.first = ranges[2]->core_requests.last = kSendEvent;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, XRecordFromClientSequence, &clients, 1, ranges, 3);
  }
  for (XRecordRange* range : ranges) {
    if (range != nullptr) XFree(range);
  }
  XSync(control_, False);
  if (context_ == 0) return;
  data_ = XOpenDisplay(displayName);
  if (data_ == nullptr) return;
  auto deliver = [](XPointer self, XRecordInterceptData* data) {
    auto* watch = reinterpret_cast<KeymapFetchWatch*>(self);
    Record r;
    if (data->category == XRecordFromClient &&
        Parse(data->data, static_cast<size_t>(data->data_len) * 4, watch->xkbOpcode_, &r)) {
      r.client = data->id_base;
      r.sequence = data->client_seq;
      watch->arrived_.push_back(r);
    }
    XRecordFreeData(data);
  };
  if (!XRecordEnableContextAsync(data_, context_, deliver, reinterpret_cast<XPointer>(this))) {
    XCloseDisplay(data_);
    data_ = nullptr;
  }
}

KeymapFetchWatch::~KeymapFetchWatch() {
  if (control_ != nullptr && context_ != 0) {
    XRecordDisableContext(control_, context_);
    XRecordFreeContext(control_, context_);
    XSync(control_, False);
  }
  if (data_ != nullptr) XCloseDisplay(data_);
  if (control_ != nullptr) XCloseDisplay(control_);
}

int KeymapFetchWatch::fd() const { return data_ != nullptr ? ConnectionNumber(data_) : -1; }

std::vector<KeymapFetchWatch::Record> KeymapFetchWatch::Read() {
  if (data_ != nullptr) XRecordProcessReplies(data_);
  std::vector<Record> out;
  out.swap(arrived_);
  return out;
}

unsigned long KeymapFetchWatch::ClientOfConnection(Display* display) {
  return display->resource_base;
}

}  // namespace korvane
