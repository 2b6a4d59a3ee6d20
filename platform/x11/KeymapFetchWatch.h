// Watches, through the RECORD extension, the key-map changes made on the
// display (layout switches among them), the key symbols and modifier maps its clients fetch (through the
// keyboard extension or the core requests), and the MappingNotify events our
// own connection sends, in the order the server carried them out.
//
// An Xlib client that reads a key-map change from its connection fetches the
// rows the change named, once, before it translates its next key: the fetch
// shows that the client has read everything the server sent it before the
// change (read, not yet translated). An Xt client (xterm) that handles a
// MappingNotify, in its turn after the events before it, fetches the whole
// core key map and then the modifier map: see HandledMappings.
//
// For the clients named to WatchHandedKeys it also records the key events
// they hand to a window of another client through the X input method
// protocol (XIM_FORWARD_EVENT, written into a property of that window): an
// Xlib client with an input method (xterm under IBus) hands each key it
// reads to the input method's server, which hands back those its engine
// lets pass (see HandedBackKeys).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace korvane {

class KeymapFetchWatch {
 public:
  struct Record {
    bool change = false;       // a key-map change; else a fetch of key symbols
    unsigned long client = 0;  // the client's resource base
    unsigned first = 0;        // the rows named: first keycode and count
    unsigned count = 0;
    bool core = false;           // through the core request
    bool modifiers = false;      // a fetch of the modifier map
    unsigned long sentTo = 0;    // a MappingNotify sent to this window
    unsigned long sequence = 0;  // the request's number on its connection
    unsigned long handedTo = 0;  // a key event handed on to this window (XIM)
    bool layout = false;         // another layout loaded (setxkbmap, or a map set with key types)
    uint64_t key = 0;            // that key event: its type, keycode and time
    friend bool operator==(const Record&, const Record&) = default;
  };

  // Opens its own two connections to the display named; ok() is false when
  // the display has no RECORD extension (the reason went to stderr).
  explicit KeymapFetchWatch(const char* displayName);
  ~KeymapFetchWatch();
  KeymapFetchWatch(const KeymapFetchWatch&) = delete;
  KeymapFetchWatch& operator=(const KeymapFetchWatch&) = delete;

  bool ok() const { return data_ != nullptr; }
  // The descriptor to poll for new records.
  int fd() const;
  // The records that have arrived since the last call, oldest first.
  std::vector<Record> Read();
  // The client that owns a resource (a window) of the display.
  unsigned long ClientOf(unsigned long resource) const { return resource & ~resourceMask_; }
  // The client of a connection of ours.
  static unsigned long ClientOfConnection(Display* display);
  // Records the key events these clients hand on through the input method
  // protocol too, from now on (the server has taken it in on return; a
  // client that connects later in the place of one of them is not).
  void WatchHandedKeys(const std::vector<unsigned long>& clients);

  // One recorded request, of the keyboard extension or the core protocol
  // (little-endian, as this machine's clients send them): false when it is
  // none of a change of key symbols, the load of a layout (a whole map, or
  // one set with key types, modifiers or behaviours), a fetch of some rows
  // of them, a fetch of the modifier map, a MappingNotify sent to a window,
  // or a key event handed on through the input method protocol.
  static bool Parse(const unsigned char* request, size_t length, int xkbOpcode, Record* out);

 private:
  Display* control_ = nullptr;
  Display* data_ = nullptr;
  unsigned long context_ = 0;
  unsigned long resourceMask_ = 0;
  int xkbOpcode_ = -1;
  std::vector<Record> arrived_;
};

}  // namespace korvane
