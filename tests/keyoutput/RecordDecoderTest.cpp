// Keyboard records to key events: characters, surrogate pairs, lone halves.
#include <gtest/gtest.h>

#include "platform/x11/KeyEvents.h"

namespace korvane {
namespace {

// Knows only two keys: 'A' gives 0x61 and Shift 0xFFE1. The rest give 0, so the 0xE7 record below
// yields a problem and no event.
unsigned long TestVk(uint16_t vk) { return vk == 'A' ? 0x61 : vk == kVkShift ? 0xFFE1 : 0; }

KeyRecord Down(char16_t u) { return {0, u, kKeyEventUnicode}; }
KeyRecord Up(char16_t u) { return {0, u, kKeyEventUnicode | kKeyEventKeyUp}; }

TEST(RecordDecoder, RecordsBecomeKeyEventsInOrder) {
  struct Case {
    const char* name;
    std::vector<KeyRecord> records;
    std::vector<KeyEvent> events;
    // Counts records that set a problem, not bad characters: the lone low surrogate's press and
    // release together add just 1.
    int problems;
  };
  // Characters beyond Latin-1 are expected as 0x1000000 plus the code point. 0xD840 with 0xDC0B is
  // 0x10000 + 0x40 * 0x400 + 0x0B = 0x2000B, hence 0x102000B; Latin-1 ones keep their bare code,
  // as 0xD7 does.
  const Case cases[] = {
      {"a character", {Down(u'中'), Up(u'中')}, {{0x1004E2D, true}, {0x1004E2D, false}}, 0},
      {"Latin-1 and a newline", {Down(u'×'), Down(u'\n')}, {{0xD7, true}, {0xFF0D, true}}, 0},
      {"a surrogate pair",
       {Down(0xD840), Up(0xD840), Down(0xDC0B), Up(0xDC0B)},
       {{0x102000B, true}, {0x102000B, false}},
       0},
      {"virtual keys",
       {{kVkShift, 0, 0}, {'A', 0, 0}, {'A', 0, kKeyEventKeyUp}, {kVkShift, 0, kKeyEventKeyUp}},
       {{0xFFE1, true, false, 0, kVkShift, true},
        {0x61, true, false, 0, 'A', true},
        {0x61, false, false, 0, 'A', true},
        {0xFFE1, false, false, 0, kVkShift, false}},
       0},
      {"a virtual key without keysym", {{0xE7, 0, 0}}, {}, 1},
      {"a lone high surrogate before a character",
       {Down(0xD840), Up(0xD840), Down(u'文'), Up(u'文')},
       {{0x1006587, true}, {0x1006587, false}},
       1},
      {"a lone high surrogate before an unrelated low one",
       {Down(0xD840), Down(0xD841), Down(0xDC0B)},
       {{0x102040B, true}},
       1},
      {"a lone low surrogate", {Down(0xDC0B), Up(0xDC0B), Down(u'a')}, {{0x61, true}}, 1},
  };
  for (const Case& c : cases) {
    // A new decoder for each case, since a high surrogate is remembered between calls and one left
    // unpaired would spill into the next case.
    RecordDecoder decoder(TestVk);
    std::vector<KeyEvent> events;
    int problems = 0;
    for (const KeyRecord& r : c.records) {
      // Fresh for each record, so one record's message is not counted again for the next.
      std::string problem;
      decoder.Decode(r, &events, &problem);
      if (!problem.empty()) ++problems;
    }
    EXPECT_EQ(events, c.events) << c.name;
    EXPECT_EQ(problems, c.problems) << c.name;
  }
}

}  // namespace
}  // namespace korvane
