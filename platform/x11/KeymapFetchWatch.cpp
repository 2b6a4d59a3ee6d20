#include "platform/x11/KeymapFetchWatch.h"

// Before Xlibint.h, whose min and max macros would break it.
#include <algorithm>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/record.h>

#include <cstdio>

#include "platform/x11/XErrorTrap.h"

namespace korvane {

namespace {

// The keyboard extension's requests that carry key symbols.
constexpr int kXkbGetMap = 8;
constexpr int kXkbSetMap = 9;
// The request that loads a whole key map (a layout switch).
constexpr int kXkbGetKbdByName = 23;
// The core requests that carry them.
constexpr int kChangeKeyboardMapping = 100;
constexpr int kGetKeyboardMapping = 101;
constexpr int kGetModifierMapping = 119;
constexpr int kSendEvent = 25;
constexpr int kMappingNotify = 34;
// A property change: the input method protocol carries its longer messages
// in properties of the receiving side's window.
constexpr int kChangeProperty = 18;
constexpr int kXimForwardEvent = 60;
constexpr int kKeyPress = 2;
constexpr int kKeyRelease = 3;

unsigned Card16(const unsigned char* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }
unsigned long Card32(const unsigned char* p) {
  return static_cast<unsigned long>(p[0]) | static_cast<unsigned long>(p[1]) << 8 |
         static_cast<unsigned long>(p[2]) << 16 | static_cast<unsigned long>(p[3]) << 24;
}

// The requests recorded: the key-map changes and fetches, the modifier
// map's fetches, SendEvent and the loads of a whole key map, in four ranges
// so that the requests between them (drawing) are not recorded; with handed
// keys, the property changes too.
struct RecordRanges {
  static constexpr int kKeymap = 4;
  XRecordRange* ranges[kKeymap + 1] = {};
  int count = kKeymap;
  RecordRanges(int xkbOpcode, bool handedKeys) : count(handedKeys ? kKeymap + 1 : kKeymap) {
    for (int i = 0; i < count; ++i) ranges[i] = XRecordAllocRange();
    if (!ok()) return;
    ranges[0]->ext_requests.ext_major.first = static_cast<unsigned char>(xkbOpcode);
    ranges[0]->ext_requests.ext_major.last = static_cast<unsigned char>(xkbOpcode);
    ranges[0]->ext_requests.ext_minor.first = kXkbGetMap;
    ranges[0]->ext_requests.ext_minor.last = kXkbSetMap;
    ranges[0]->core_requests.first = kChangeKeyboardMapping;
    ranges[0]->core_requests.last = kGetKeyboardMapping;
    ranges[1]->core_requests.first = ranges[1]->core_requests.last = kGetModifierMapping;
    ranges[2]->core_requests.first = ranges[2]->core_requests.last = kSendEvent;
    ranges[3]->ext_requests.ext_major.first = static_cast<unsigned char>(xkbOpcode);
    ranges[3]->ext_requests.ext_major.last = static_cast<unsigned char>(xkbOpcode);
    ranges[3]->ext_requests.ext_minor.first = kXkbGetKbdByName;
    ranges[3]->ext_requests.ext_minor.last = kXkbGetKbdByName;
    if (handedKeys) ranges[4]->core_requests.first = ranges[4]->core_requests.last = kChangeProperty;
  }
  ~RecordRanges() {
    for (XRecordRange* range : ranges) {
      if (range != nullptr) XFree(range);
    }
  }
  RecordRanges(const RecordRanges&) = delete;
  RecordRanges& operator=(const RecordRanges&) = delete;
  bool ok() const {
    return std::all_of(ranges, ranges + count, [](XRecordRange* r) { return r != nullptr; });
  }
};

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
  if (length >= 24 + 44 && request[0] == kChangeProperty) {
    // mode, length, window, property, type, format, 3 unused, the length of
    // the data in format units, then the data: a message of the input
    // method protocol (opcode, minor opcode, length), and XIM_FORWARD_EVENT's
    // input method, input context, flag and serial, then the key event
    // (type, keycode, sequence number, time).
    const unsigned char* data = request + 24;
    if (request[16] != 8 || Card32(request + 20) < 44 || data[0] != kXimForwardEvent ||
        data[1] != 0)
      return false;
    const unsigned char* event = data + 12;
    const int type = event[0] & 0x7F;
    if (type != kKeyPress && type != kKeyRelease) return false;
    *out = {};
    out->handedTo = Card32(request + 4);
    out->key = static_cast<uint64_t>(type) << 40 | static_cast<uint64_t>(event[1]) << 32 |
               (static_cast<uint64_t>(Card32(event + 4)) & 0xFFFFFFFF);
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
    // A typing program changes the symbols of keys (and the server their
    // actions with them); a map set with key types, modifiers or behaviours
    // is another keyboard layout (xkbcomp loading one, a layout tool).
    const unsigned present = Card16(request + 6);
    if ((present & ~static_cast<unsigned>(XkbKeySymsMask | XkbKeyActionsMask)) != 0) {
      *out = {};
      out->layout = true;
      return true;
    }
    if ((present & XkbKeySymsMask) == 0 || request[15] == 0) return false;
    *out = {true, 0, request[14], request[15]};
    return true;
  }
  if (request[1] == kXkbGetKbdByName) {
    // deviceSpec, need, want, load: only a load makes it the keyboard's map.
    if (length < 12 || request[10] == 0) return false;
    *out = {};
    out->layout = true;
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
  RecordRanges ranges(xkbOpcode_, false);
  if (ranges.ok()) {
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, XRecordFromClientSequence, &clients, 1,
                                    ranges.ranges, RecordRanges::kKeymap);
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

void KeymapFetchWatch::WatchHandedKeys(const std::vector<unsigned long>& clients) {
  if (data_ == nullptr || clients.empty()) return;
  // A client registered again gets these ranges in place of those it had
  // among all clients: its key-map requests stay recorded. One that has
  // gone meanwhile is refused (each has a request of its own, so the others
  // are not).
  RecordRanges ranges(xkbOpcode_, true);
  if (!ranges.ok()) return;
  XErrorTrap trap(control_);
  for (unsigned long client : clients) {
    XRecordClientSpec one = static_cast<XRecordClientSpec>(client);
    XRecordRegisterClients(control_, context_, XRecordFromClientSequence, &one, 1, ranges.ranges,
                           ranges.count);
  }
}

}  // namespace korvane
