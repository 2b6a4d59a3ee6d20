// Keystroke strings in the pads' notation: parsing, the records sent, and
// the sender's waiting and error handling.
#include <gtest/gtest.h>

#include "pelmora/desktop/Keystrokes.h"
#include "platform/FakeKeyOutput.h"

namespace korvane::pelmora {
namespace {

// Turns notation into a readable trace by parsing it, building key records and sending them to a
// fake output, so the tables below can compare plain strings. In a trace a bare name is a press, a
// trailing ^ is a release, + joins the events of one send and a space parts two sends. The sender
// test drives a KeystrokeSender over the same fake and counts its waits through a callback.
std::string Records(const std::string& notation, bool capsLock = false) {
  FakeKeyOutput keys;
  // Set before the records are built, since KeystrokeRecords is given this output and the Shift
  // presses depend on the lock.
  keys.capsLock = capsLock;
  ParsedKeystrokes parsed = ParseKeystrokes(notation);
  if (!parsed.ok()) return "error: " + parsed.error;
  keys.Send(KeystrokeRecords(parsed.strokes, keys));
  return keys.Trace();
}

TEST(Keystrokes, NotationTable) {
  struct Case {
    const char* notation;
    const char* trace;
  } cases[] = {
      {"{BS}", "vk08+vk08^"},
      {"{ESC}", "vk1B+vk1B^"},
      {"{ENTER}", "vk0D+vk0D^"},
      {"~", "vk0D+vk0D^"},
      {"{PGUP}", "vk21+vk21^"},
      {"{pgdn}", "vk22+vk22^"},
      {"{PgDn}", "vk22+vk22^"},
      {"{F5}", "vk74+vk74^"},
      {"^+", "Ctrl+Shift+Shift^+Ctrl^"},
      {"^ ", "Ctrl+Space+Space^+Ctrl^"},
      {"^{~}", "Ctrl+Shift+vkC0+vkC0^+Shift^+Ctrl^"},
      {"ab1", "A+A^+B+B^+1+1^"},
      {"A", "Shift+A+A^+Shift^"},
      {"+1", "Shift+1+1^+Shift^"},
      {"{pgdn}+5", "vk22+vk22^+Shift+5+5^+Shift^"},
      {"%(ab)c", "Alt+A+A^+Alt^+Alt+B+B^+Alt^+C+C^"},
      {"{BS 3}", "vk08+vk08^+vk08+vk08^+vk08+vk08^"},
      {"{{}{}}{+}{^}{%}{(}",
       "Shift+vkDB+vkDB^+Shift^+Shift+vkDD+vkDD^+Shift^+Shift+vkBB+vkBB^+Shift^+"
       "Shift+6+6^+Shift^+Shift+5+5^+Shift^+Shift+9+9^+Shift^"},
      {"中", "u4E2D+u4E2D^"},
      {"𠀀", "uD840+uD840^+uDC00+uDC00^"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Records(c.notation), c.trace) << c.notation;
}

TEST(Keystrokes, CapsLockKeepsLettersAsWritten) {
  // With the lock on, the Shift presses swap: "a" now needs Shift, "B" goes without it, and the
  // digit is unaffected.
  EXPECT_EQ(Records("aB1", true), "Shift+A+A^+Shift^+B+B^+1+1^");
}

TEST(Keystrokes, MalformedStringsAreRejectedWithTheirPlace) {
  struct Case {
    const char* notation;
    const char* error;
  } cases[] = {
      {"{BS", "\"{\" without \"}\" at character 1"},
      {"ab{NOPE}", "an unknown key name \"NOPE\" at character 3"},
      {"{}", "an empty \"{}\" at character 1"},
      {"(ab", "\"(\" without \")\" at character 1"},
      {"ab)", "\")\" without \"(\" at character 3"},
      {"}", "\"}\" without \"{\" at character 1"},
      {"{BS x}", "a bad repeat count at character 1"},
      {"((a))", "a group inside a group at character 2"},
      {"(a^)", "modifiers without a key before \")\" at character 4"},
      {"a\xff", "malformed UTF-8 at character 2"},
      {"\xe4\xb8", "malformed UTF-8 at character 1"},
  };
  for (const Case& c : cases) {
    ParsedKeystrokes parsed = ParseKeystrokes(c.notation);
    EXPECT_EQ(parsed.error, c.error) << c.notation;
    // A failure drops the strokes already read as well: "ab{NOPE}" yields neither a nor b.
    EXPECT_TRUE(parsed.strokes.empty()) << c.notation;
  }
}

TEST(KeystrokeSender, SendsOneBatchWaitsWhenAskedAndReportsBadStringsOnce) {
  FakeKeyOutput keys;
  std::vector<size_t> waits;
  KeystrokeSender sender(keys, [&](size_t events) { waits.push_back(events); });
  EXPECT_TRUE(sender.Send("ni{BS}", false));
  EXPECT_TRUE(waits.empty());
  EXPECT_TRUE(sender.Send("^+", true));
  // Four events: Ctrl and Shift go down, then both come up. The unwaited send before it added no
  // entry.
  EXPECT_EQ(waits, std::vector<size_t>{4});
  EXPECT_EQ(keys.Trace(), "N+N^+I+I^+vk08+vk08^ Ctrl+Shift+Shift^+Ctrl^");

  keys.Clear();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sender.Send("{oops", true));
  EXPECT_FALSE(sender.Send("{oops", true));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(keys.sends.empty());
  // Still the one entry from "^+", as a rejected string does not wait even when asked to.
  EXPECT_EQ(waits.size(), 1u);
  // The two units of a surrogate pair make one press and one release.
  EXPECT_TRUE(sender.Send("𠀀a", true));
  EXPECT_EQ(waits, (std::vector<size_t>{4, 4}));
  size_t first = err.find("{oops");
  ASSERT_NE(first, std::string::npos) << err;
  // Searching from one past the first hit finds a second report, so two failures with the same
  // string must leave one message.
  EXPECT_EQ(err.find("{oops", first + 1), std::string::npos) << err;
}

}  // namespace
}  // namespace korvane::pelmora
