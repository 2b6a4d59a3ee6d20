// Reading recorded keyboard-extension requests: which are key-map changes,
// which fetch rows of key symbols, and the rows they name.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/x11/KeymapFetchWatch.h"

namespace korvane {
namespace {

constexpr int kXkb = 135;

// A 16-byte request head: opcode, minor, length, deviceSpec, then the mask
// at 6 (set) or 8 (get) and the first row and count at 14 (set) or 12 (get).
std::array<unsigned char, 16> Request(int opcode, int minor, int maskAt, unsigned mask, int rowsAt,
                                      int first, int count) {
  std::array<unsigned char, 16> r{};
  r[0] = static_cast<unsigned char>(opcode);
  r[1] = static_cast<unsigned char>(minor);
  r[4] = 0x00;
  r[5] = 0x01;  // the core keyboard
  r[static_cast<size_t>(maskAt)] = static_cast<unsigned char>(mask & 0xFF);
  r[static_cast<size_t>(maskAt + 1)] = static_cast<unsigned char>(mask >> 8);
  r[static_cast<size_t>(rowsAt)] = static_cast<unsigned char>(first);
  r[static_cast<size_t>(rowsAt + 1)] = static_cast<unsigned char>(count);
  return r;
}

// An 8-byte core request head: opcode, byte 1, length, then bytes 4 and 5.
std::array<unsigned char, 16> CoreRequest(int opcode, int byte1, int byte4, int byte5) {
  std::array<unsigned char, 16> r{};
  r[0] = static_cast<unsigned char>(opcode);
  r[1] = static_cast<unsigned char>(byte1);
  r[2] = 0x02;
  r[4] = static_cast<unsigned char>(byte4);
  r[5] = static_cast<unsigned char>(byte5);
  return r;
}

KeymapFetchWatch::Record Modifiers() {
  KeymapFetchWatch::Record r;
  r.modifiers = true;
  return r;
}

// SendEvent: opcode, propagate, length 11, destination at 4, event mask at
// 8, the 32-byte event at 12 (its type with the bit of a sent event).
std::array<unsigned char, 44> SendEvent(unsigned long window, int eventType) {
  std::array<unsigned char, 44> r{};
  r[0] = 25;
  r[2] = 11;
  for (int i = 0; i < 4; ++i) r[static_cast<size_t>(4 + i)] = (window >> (8 * i)) & 0xFF;
  r[12] = static_cast<unsigned char>(eventType);
  return r;
}

// Parses request (its first length bytes): a record equal to want, or none
// when want is empty.
void ExpectParse(const unsigned char* request, size_t length,
                 const std::optional<KeymapFetchWatch::Record>& want, const char* what) {
  KeymapFetchWatch::Record r;
  const bool parsed = KeymapFetchWatch::Parse(request, length, kXkb, &r);
  EXPECT_EQ(parsed, want.has_value()) << what;
  if (parsed && want) {
    EXPECT_EQ(r, *want) << what;
  }
}

TEST(KeymapFetchWatch, ParsesTheMappingNotifyEventsSentToAWindow) {
  struct Case {
    const char* what;
    std::array<unsigned char, 44> request;
    size_t length;
    unsigned long sentTo;  // 0: not parsed
  };
  const Case cases[] = {
      {"a MappingNotify", SendEvent(0x80000C, 34), 44, 0x80000C},
      {"a MappingNotify marked as sent", SendEvent(0x1A00004, 34 | 0x80), 44, 0x1A00004},
      {"a ClientMessage (a ping)", SendEvent(0x80000C, 33), 44, 0},
      {"a request cut short", SendEvent(0x80000C, 34), 40, 0},
  };
  for (const Case& c : cases) {
    std::optional<KeymapFetchWatch::Record> want;
    if (c.sentTo != 0) {
      want.emplace();
      want->sentTo = c.sentTo;
    }
    ExpectParse(c.request.data(), c.length, want, c.what);
  }
}

// XkbGetKbdByName (minor 23): deviceSpec, need, want, then load at 10. Only
// a load makes the map the keyboard's (setxkbmap); a look at one does not.
TEST(KeymapFetchWatch, ParsesTheLoadOfAWholeKeyMap) {
  const auto request = [](int minor, bool load) {
    std::array<unsigned char, 16> r{};
    r[0] = kXkb;
    r[1] = static_cast<unsigned char>(minor);
    r[2] = 4;
    r[5] = 0x01;
    r[10] = load ? 1 : 0;
    return r;
  };
  KeymapFetchWatch::Record layout;
  layout.layout = true;
  ExpectParse(request(23, true).data(), 16, layout, "a layout loaded");
  ExpectParse(request(23, false).data(), 16, std::nullopt, "a layout looked at");
  ExpectParse(request(23, true).data(), 8, std::nullopt, "a request cut short");
  ExpectParse(request(22, true).data(), 16, std::nullopt, "a list of components");
  // XkbSetMap (minor 9) with more than key symbols and their actions: a
  // layout set key by key (xkbcomp, a layout tool), whatever rows it names.
  ExpectParse(Request(kXkb, 9, 6, 0xFF, 14, 8, 248).data(), 16, layout, "a whole map set");
  ExpectParse(Request(kXkb, 9, 6, 0x1, 14, 183, 66).data(), 16, layout, "key types set");
  ExpectParse(Request(kXkb, 9, 6, 0x6, 14, 38, 1).data(), 16, layout,
              "a key's symbols and the modifier map set");
}

// ChangeProperty (opcode 18, mode, length, window at 4, property, type,
// format at 16, the data's length at 20) whose data is a message of the X
// input method protocol: XIM_FORWARD_EVENT (60, minor 0, length 10), input
// method, input context, flag and serial, then the key event at 12 of the
// data (type, keycode, sequence number, time at 4).
std::array<unsigned char, 68> XimForward(unsigned long window, int opcode, int eventType,
                                         int keycode, unsigned long time, int format = 8,
                                         unsigned dataLength = 44) {
  std::array<unsigned char, 68> r{};
  r[0] = 18;
  r[2] = 17;
  for (int i = 0; i < 4; ++i) r[static_cast<size_t>(4 + i)] = (window >> (8 * i)) & 0xFF;
  r[16] = static_cast<unsigned char>(format);
  r[20] = static_cast<unsigned char>(dataLength);
  unsigned char* data = r.data() + 24;
  data[0] = static_cast<unsigned char>(opcode);
  data[2] = 10;
  data[4] = data[6] = 1;
  data[12] = static_cast<unsigned char>(eventType);
  data[13] = static_cast<unsigned char>(keycode);
  data[14] = 0xE7;  // the sequence number, which is not compared
  for (int i = 0; i < 4; ++i) data[16 + i] = (time >> (8 * i)) & 0xFF;
  return r;
}

TEST(KeymapFetchWatch, ParsesKeyEventsHandedOnThroughTheInputMethodProtocol) {
  const auto handed = [](unsigned long window, uint64_t key) {
    KeymapFetchWatch::Record r;
    r.handedTo = window;
    r.key = key;
    return std::optional<KeymapFetchWatch::Record>(r);
  };
  const uint64_t pressC = 2ull << 40 | 0x36ull << 32 | 0xC266B4;
  const std::nullopt_t none = std::nullopt;
  ExpectParse(XimForward(0x600007, 60, 2, 0x36, 0xC266B4).data(), 68, handed(0x600007, pressC),
              "a press handed on");
  ExpectParse(XimForward(0x80001E, 60, 3, 0x36, 0xC266BD).data(), 68,
              handed(0x80001E, 3ull << 40 | 0x36ull << 32 | 0xC266BD), "a release handed back");
  ExpectParse(XimForward(0x600007, 60, 2 | 0x80, 0x36, 0xC266B4).data(), 68,
              handed(0x600007, pressC), "a press marked as sent");
  ExpectParse(XimForward(0x80001E, 63, 2, 0x36, 0xC266B4).data(), 68, none, "a commit");
  ExpectParse(XimForward(0x600007, 60, 4, 1, 0xC266B4).data(), 68, none,
              "a button event handed on");
  ExpectParse(XimForward(0x600007, 60, 2, 0x36, 0xC266B4, 32).data(), 68, none,
              "a property of 32-bit values");
  ExpectParse(XimForward(0x600007, 60, 2, 0x36, 0xC266B4, 8, 40).data(), 68, none,
              "a property too short for the event");
  ExpectParse(XimForward(0x600007, 60, 2, 0x36, 0xC266B4).data(), 64, none,
              "a request cut short");
  // The same press on two sides of the protocol is the same key.
  KeymapFetchWatch::Record there, back;
  ASSERT_TRUE(KeymapFetchWatch::Parse(XimForward(0x600007, 60, 2, 0x36, 0xC266B4).data(), 68,
                                      kXkb, &there));
  ASSERT_TRUE(KeymapFetchWatch::Parse(XimForward(0x80001E, 60, 2, 0x36, 0xC266B4).data(), 68,
                                      kXkb, &back));
  EXPECT_EQ(there.key, back.key);
}

TEST(KeymapFetchWatch, ParsesChangesAndRowFetchesOnly) {
  struct Case {
    const char* what;
    std::array<unsigned char, 16> request;
    size_t length;
    bool parsed;
    KeymapFetchWatch::Record record;
  };
  const Case cases[] = {
      {"a change of key symbols",
       Request(kXkb, 9, 6, 0x2, 14, 183, 66),
       16,
       true,
       {true, 0, 183, 66}},
      {"a fetch of some rows",
       Request(kXkb, 8, 8, 0x2, 12, 183, 31),
       16,
       true,
       {false, 0, 183, 31}},
      {"a change of key symbols and their actions",
       Request(kXkb, 9, 6, 0x12, 14, 183, 66),
       16,
       true,
       {true, 0, 183, 66}},
      {"a change of actions only", Request(kXkb, 9, 6, 0x10, 14, 183, 66), 16, false, {}},
      {"a fetch of the whole map", Request(kXkb, 8, 8, 0x0, 12, 0, 0), 16, false, {}},
      {"a fetch naming no rows", Request(kXkb, 8, 8, 0x2, 12, 8, 0), 16, false, {}},
      {"another minor request", Request(kXkb, 4, 8, 0x2, 12, 8, 1), 16, false, {}},
      {"another extension", Request(kXkb + 1, 8, 8, 0x2, 12, 8, 1), 16, false, {}},
      {"a request cut short", Request(kXkb, 8, 8, 0x2, 12, 8, 1), 12, false, {}},
      // The core requests: ChangeKeyboardMapping (count at 1, first at 4)
      // and GetKeyboardMapping (first at 4, count at 5).
      {"a core change of three rows", CoreRequest(100, 3, 93, 2), 8, true, {true, 0, 93, 3, true}},
      {"a core fetch of two rows", CoreRequest(101, 0, 183, 2), 8, true, {false, 0, 183, 2, true}},
      {"a core change of no rows", CoreRequest(100, 0, 93, 2), 8, false, {}},
      {"a core fetch of no rows", CoreRequest(101, 0, 183, 0), 8, false, {}},
      {"a core request cut short", CoreRequest(100, 3, 93, 2), 4, false, {}},
      {"another core request", CoreRequest(102, 3, 93, 2), 8, false, {}},
      // GetModifierMapping, which has no fields.
      {"a fetch of the modifier map", CoreRequest(119, 0, 0, 0), 4, true, Modifiers()},
      {"a fetch of the modifier map cut short", CoreRequest(119, 0, 0, 0), 2, false, {}},
  };
  for (const Case& c : cases) {
    KeymapFetchWatch::Record r;
    EXPECT_EQ(KeymapFetchWatch::Parse(c.request.data(), c.length, kXkb, &r), c.parsed) << c.what;
    if (c.parsed) {
      EXPECT_EQ(r, c.record) << c.what;
    }
  }
}

}  // namespace
}  // namespace korvane
