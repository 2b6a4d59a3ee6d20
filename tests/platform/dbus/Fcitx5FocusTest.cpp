// Which input context has fcitx5's focus, as its controller's DebugInfo
// says, and whether this program made it.
#include <gtest/gtest.h>

#include "platform/dbus/Fcitx5Focus.h"

namespace korvane {
namespace {

// Each text is parsed as if this program were named pelmora. The result keeps two outcomes apart:
// no value for a text whose form is not recognised, and a value with an empty id for one that is
// understood but gives no single focused context.
TEST(Fcitx5FocusTest, TheFocusedInputContextAndWhoseItIs) {
  struct Case {
    const char* what;
    const char* text;
    bool known;
    const char* id;
    // Takes the whole program name to match: "pelmora beta" with focus:1 gives id 77 but is not
    // ours. It is also false when the id is empty, as with two contexts focused on two displays.
    bool ours;
  };
  const Case cases[] = {
      {"ours with the focus",
       "Group [x11::18772] has 2 InputContext(s)\n"
       "  IC [4caa2a2c927a4d5a9f73b84a7402ef3b] program:xterm frontend:xim cap:4000000000 "
       "focus:0\n"
       "  IC [d1a1249fbe6a430e83ee71f8dd385e05] program:pelmora frontend:dbus cap:6000000012 "
       "focus:1\n"
       "Input Context without group\n",
       true, "d1a1249fbe6a430e83ee71f8dd385e05", true},
      {"another program's, no cap field",
       "Group [x11::0] has 2 InputContext(s)\n"
       "  IC [0ad4] program:pelmora frontend:dbus focus:0\n"
       "  IC [e03f] program:xterm frontend:xim focus:1\n"
       "Input Context without group\n",
       true, "e03f", false},
      {"a name with a space, and one without a group",
       "Group [x11::0] has 0 InputContext(s)\n"
       "Input Context without group\n"
       "  IC [77] program:pelmora beta frontend:dbus cap:0 focus:1\n",
       true, "77", false},
      {"none with the focus",
       "Group [x11::0] has 1 InputContext(s)\n"
       "  IC [0ad4] program:pelmora frontend:dbus cap:12 focus:0\n"
       "Input Context without group\n",
       true, "", false},
      {"one on each of two displays: which one is not said",
       "Group [x11::0] has 1 InputContext(s)\n"
       "  IC [0ad4] program:pelmora frontend:dbus cap:12 focus:1\n"
       "Group [x11::1] has 1 InputContext(s)\n"
       "  IC [e03f] program:xterm frontend:xim cap:0 focus:1\n"
       "Input Context without group\n",
       true, "", false},
      {"another form", "focused: pelmora\n", false, "", false},
      {"an input context in another form",
       "Group [x11::0] has 1 InputContext(s)\n  IC [0ad4] pelmora focus:1\n", false, "", false},
      {"empty", "", false, "", false},
  };
  for (const Case& c : cases) {
    const auto focused = Fcitx5FocusedContext(c.text, "pelmora");
    // A mismatch here ends the test, so the cases after it do not run; the EXPECT checks below let
    // the loop go on.
    ASSERT_EQ(focused.has_value(), c.known) << c.what;
    // A text expected to be unknown has no value to look into.
    if (!focused) continue;
    // Holds for every understood text, even when no context has the focus.
    EXPECT_TRUE(focused->perContext) << c.what;
    EXPECT_EQ(focused->id, c.id) << c.what;
    EXPECT_EQ(focused->ours, c.ours) << c.what;
  }
}

}  // namespace
}  // namespace korvane
