// Which input methods a framework has, from the files of its packages in
// data folders of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/InstalledInputMethods.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

class InstalledInputMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/korvane-installed-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    user_ = root_ / "user";
    system_ = root_ / "system";
    // fcitx5: Cangjie in the system's folder, Wubi in the user's.
    Write(system_ / "fcitx5/inputmethod/cangjie.conf", "[InputMethod]\nName=Cangjie\n");
    Write(user_ / "fcitx5/inputmethod/wbx.conf", "[InputMethod]\nName=Wubi\n");
    // IBus: the Wubi table and a component naming the pinyin engine.
    Write(system_ / "ibus-table/tables/wubi-haifeng86.db", "");
    Write(system_ / "ibus/component/libpinyin.xml",
          "<component><engines><engine><name>libpinyin</name></engine></engines></component>");
    Write(system_ / "ibus/component/notes.txt", "<name>anthy</name>");
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<std::string> Folders() const { return {user_.string(), system_.string()}; }
  fs::path root_, user_, system_;
};

TEST_F(InstalledInputMethodsTest, NamesAreLookedUpInTheFrameworksFiles) {
  struct Case {
    ImFramework framework;
    const char* name;
    bool installed;
  };
  const Case cases[] = {
      {ImFramework::Fcitx5, "cangjie", true},
      {ImFramework::Fcitx5, "wbx", true},  // the user's folder
      {ImFramework::Fcitx5, "zhengma", false},
      {ImFramework::Fcitx5, "keyboard-us", true},  // built in
      {ImFramework::Fcitx5, "table:wubi-haifeng86", false},
      {ImFramework::Fcitx5, "", true},
      {ImFramework::Ibus, "table:wubi-haifeng86", true},
      {ImFramework::Ibus, "table:wubi-jidian86", false},
      {ImFramework::Ibus, "libpinyin", true},
      {ImFramework::Ibus, "anthy", false},  // named in no component file
      {ImFramework::Ibus, "cangjie", false},
      {ImFramework::Ibus, "xkb:us::eng", true},  // built in
      {ImFramework::None, "zhengma", true},      // nothing to ask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " under " +
                 (c.framework == ImFramework::Ibus ? "IBus" : "fcitx5"));
    EXPECT_EQ(InputMethodInstalled(c.framework, c.name, Folders()), c.installed);
  }
}

TEST_F(InstalledInputMethodsTest, TheFirstInstalledTableIsTaken) {
  EXPECT_EQ(InstalledTableInputMethod(ImFramework::Fcitx5, Folders()), "wbx");
  EXPECT_EQ(InstalledTableInputMethod(ImFramework::Ibus, Folders()), "table:wubi-haifeng86");
  fs::remove(user_ / "fcitx5/inputmethod/wbx.conf");
  EXPECT_EQ(InstalledTableInputMethod(ImFramework::Fcitx5, Folders()), "cangjie");
  fs::remove(system_ / "fcitx5/inputmethod/cangjie.conf");
  EXPECT_EQ(InstalledTableInputMethod(ImFramework::Fcitx5, Folders()), "");
  EXPECT_EQ(InstalledTableInputMethod(ImFramework::None, Folders()), "");
}

}  // namespace
}  // namespace korvane
