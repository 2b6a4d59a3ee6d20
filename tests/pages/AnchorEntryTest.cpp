// The floating keys of the ten-column board act where they are drawn: after
// every way onto pages PY3, 英1 and 拼1, from any anchor column, a press on
// the cell where the painter drew a key of rows 0-1 (Esc, Zoom, "<", ">") is
// a press on that key, and a press on a drawn final of row 5 starts with
// that final.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FakeCanvas.h"
#include "quenda3/pages/KeypadMenu.h"
#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

// A way onto a ten-column page, taken with the anchor column at `a` where
// the way does not set the anchor itself.
struct Entry {
  const char* name;
  PageId page;  // the page it ends on
  std::function<void(TenColumnFixture&, int a)> enter;
};

void FromPage(TenColumnFixture& f, PageId page, int a) {
  f.Show(page);
  f.frame.AnchorCell.column = a;
}

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"keypad menu to 拼1", PageId::Pinyin1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Keypad, a);
         pads::OpenKeypadMenuPage(f.frame, 0, 3);
       }},
      {"keypad menu to PY3", PageId::PinyinPY3,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Keypad, a);
         pads::OpenKeypadMenuPage(f.frame, 1, 2);
       }},
      {"keypad menu to 英1", PageId::English1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Keypad, a);
         pads::OpenKeypadMenuPage(f.frame, 0, 0);
       }},
      // The radical page's menu keys set the anchor by their own press.
      {"radical page PY3 key", PageId::PinyinPY3,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Radical, a);
         f.Tap(9, 2);
       }},
      {"radical page SP to 拼1", PageId::Pinyin1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Radical, a);
         f.Stroke({{1, 1}, {0, 2}});
       }},
      {"radical page SP to 英1", PageId::English1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Radical, a);
         f.Stroke({{1, 1}, {0, 0}});
       }},
      {"拼2 page menu to 拼1", PageId::Pinyin1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Pinyin2, a);
         f.frame.ShowPage(PageId::Pinyin1, PageSwitch::Menu);
       }},
      {"return after a symbol-bar pick to 拼1", PageId::Pinyin1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::StandardKeyboard, a);
         f.frame.ShowPage(PageId::Pinyin1, PageSwitch::Key);
       }},
      {"return after a symbol-bar pick to 英1", PageId::English1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::StandardKeyboard, a);
         f.frame.ShowPage(PageId::English1, PageSwitch::Key);
       }},
      {"standard keyboard line back to 拼1", PageId::Pinyin1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::StandardKeyboard, a);
         f.frame.ShowPage(PageId::Pinyin1);
       }},
      // 英1's symbol face keeps the anchor where it was; its face key brings
      // back the letter face, drawn about a clamped anchor.
      {"英1 symbol face back to letters", PageId::English1,
       [](TenColumnFixture& f, int a) {
         f.Show(PageId::English1);
         f.frame.SymbolFace = 1;
         f.frame.SymbolFacePrev = 1;
         f.frame.AnchorCell.column = a;
         const int faceKey = a + 4 <= 9 ? a + 4 : a - 6;
         f.Tap(faceKey, 1);
         ASSERT_EQ(f.frame.SymbolFace, 0);
       }},
      {"拼1 Space menu to PY3", PageId::PinyinPY3,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Pinyin1, a);
         f.Stroke({{8, 4}, {7, 4}});
       }},
      {"PY3 Space menu to 拼1", PageId::Pinyin1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::PinyinPY3, a);
         f.Stroke({{8, 4}, {7, 3}});
       }},
      {"拼1 Space menu to 英1", PageId::English1,
       [](TenColumnFixture& f, int a) {
         FromPage(f, PageId::Pinyin1, a);
         f.Stroke({{8, 4}, {7, 5}});
       }},
  };
  return entries;
}

// A label the painter drew, and its cell.
struct Drawn {
  std::string label;
  int column;
  int row;
};

// The labels of the floating keys and of the row-5 finals that the painter
// draws, with the cell each lies in (cells off the board left out).
std::vector<Drawn> DrawnFloatingKeys(TenColumnFixture& f) {
  FakeCanvas dc(f.frame.WindowWidth, 6 * f.H());
  f.frame.OnEraseBkgnd(dc);
  std::vector<Drawn> drawn;
  for (const FakeCanvas::Text& t : dc.texts) {
    const int column = (t.x - 2) / f.W();
    const int row = t.y / f.H();
    if (t.x < 2 || column > 9 || t.y % f.H() != 0) continue;
    const bool groupKey = (row == 0 && (t.text == "Esc" || t.text == "Zoom")) ||
                          (row == 1 && (t.text == "<" || t.text == ">"));
    const bool final = row == 5 && f.frame.SymbolFace == 0;
    if (groupKey || final) drawn.push_back({t.text, column, row});
  }
  return drawn;
}

TEST(AnchorEntry, EveryDrawnFloatingKeyIsTheKeyAPressThereFinds) {
  for (const Entry& entry : Entries()) {
    for (int a = 0; a <= 9; ++a) {
      SCOPED_TRACE(testing::Message() << entry.name << ", anchor column " << a);
      TenColumnFixture f;
      entry.enter(f, a);
      ASSERT_EQ(f.frame.ShownPage(), entry.page);
      const std::vector<Drawn> drawn = DrawnFloatingKeys(f);
      int groupKeys = 0;
      for (const Drawn& d : drawn) {
        SCOPED_TRACE(testing::Message()
                     << "\"" << d.label << "\" drawn at (" << d.column << ", " << d.row << ")");
        f.Press(d.column, d.row);
        if (d.row == 5) {
          // A final starts the stroke with its own letter (ng as G).
          EXPECT_EQ(f.frame.StartKey, d.label == "ng" ? "G" : d.label);
        } else {
          ++groupKeys;
          EXPECT_EQ(f.frame.PressedLabel, d.label);
        }
        // The stroke ends without its release, which would act.
        f.frame.EndStroke(0, f.At(d.column, d.row));
        f.frame.ButtonDown = 0;
      }
      // The group of five keys is always drawn whole at one of its two places.
      EXPECT_GE(groupKeys, 4);
    }
  }
}

// The keys act too: Esc, "<" and ">" send their keys, Zoom takes the next size.
TEST(AnchorEntry, ADrawnGroupKeyActsOnItsFirstTap) {
  for (const Entry& entry : Entries()) {
    for (int a = 0; a <= 9; ++a) {
      SCOPED_TRACE(testing::Message() << entry.name << ", anchor column " << a);
      TenColumnFixture f;
      entry.enter(f, a);
      for (const Drawn& d : DrawnFloatingKeys(f)) {
        if (d.row == 5) continue;
        SCOPED_TRACE(d.label);
        f.keys.sends.clear();
        const int preset = f.frame.SizePreset;
        f.Tap(d.column, d.row);
        if (d.label == "Zoom") {
          EXPECT_NE(f.frame.SizePreset, preset);
          break;  // the cells have another size now
        }
        const char* sent = d.label == "Esc" ? "vk1B+vk1B^"
                           : d.label == "<" ? "vkBC+vkBC^"
                                            : "vkBE+vkBE^";
        EXPECT_EQ(f.trace(), sent);
      }
    }
  }
}

}  // namespace
}  // namespace korvane::pages_test
