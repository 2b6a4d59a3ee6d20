// A copy of liblorvexen damaged on disk, opened as the program would load it:
// with every end record spoilt, each walk stops at the end of the library's
// data and is reported; cut to half its size, the library still loads (its
// data lies after everything the loader reads) and is named as short; with
// the offset of a letter pair's list damaged, that pair has no list and the
// library is named once.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/FamilyQuery.h"
#include "dictionary/LoadedData.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DamagedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-damaged-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
    fs::remove_all(dir_);
  }
  // Writes bytes as a library of its own name and opens it.
  void* Open(const std::string& name, const std::string& bytes) {
    path_ = dir_ / name;
    std::ofstream(path_, std::ios::binary) << bytes;
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_;
  }

  fs::path dir_;
  fs::path path_;
  void* handle_ = nullptr;
};

TEST_F(DamagedLibrary, ListsWithoutEndRecordsStopAtTheEndOfTheData) {
  std::string bytes = ReadBytes(LORVEXEN_LIBRARY_FILE);
  const std::string end("FFFFF\0", 6);
  size_t spoilt = 0;
  for (size_t at = bytes.find(end); at != std::string::npos; at = bytes.find(end, at + 1)) {
    bytes[at + 4] = 'E';
    ++spoilt;
  }
  ASSERT_GT(spoilt, 600u);
  ASSERT_NE(Open("liblorvexen-spoilt.so", bytes), nullptr) << dlerror();
  auto* first = reinterpret_cast<EnglishDataLookup*>(dlsym(handle_, "get_EnglishData_p_EN"));
  auto* second = reinterpret_cast<EnglishDataLookup*>(dlsym(handle_, "get_EnglishData_p_EN2"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  dictionary::LoadedData data("liblorvexen-spoilt");
  ASSERT_EQ(data.Objects().size(), 1u);
  EXPECT_TRUE(data.ShortFiles().empty());
  std::set<const char*> unended;
  size_t words = 0;
  // Each walk now runs to a limit: a few keys of every first letter, the
  // last list of the data (ZZ) among them.
  for (char a = 'A'; a <= 'Z'; ++a) {
    for (char z : {'E', 'S', 'Z'}) {
      const std::string code{a, 'e', z};
      std::vector<std::string> found;
      dictionary::QueryEnglishLibrary(
          a <= 'J' ? first : second, code, &found,
          [&](const char* list) { return data.Extent(list); },
          [&](const char* list) { unended.insert(list); });
      words += found.size();
    }
  }
  // Every list that was asked for ran to a limit or to the end of the data.
  EXPECT_GT(unended.size(), 70u);
  EXPECT_GT(words, 0u);
  for (const char* list : unended) EXPECT_EQ(data.ObjectOf(list), path_.string());
}

TEST_F(DamagedLibrary, ALibraryCutToHalfLoadsAndIsNamed) {
  std::string bytes = ReadBytes(LORVEXEN_LIBRARY_FILE);
  bytes.resize(bytes.size() / 2);
  ASSERT_NE(Open("liblorvexen-cut.so", bytes), nullptr) << dlerror();
  dictionary::LoadedData data("liblorvexen-cut");
  ASSERT_EQ(data.Objects().size(), 1u);
  ASSERT_EQ(data.ShortFiles().size(), 1u);
  EXPECT_EQ(data.ShortFiles()[0], path_.string());
  // What is readable ends where the file ends.
  auto* lookup = reinterpret_cast<const char*>(dlsym(handle_, "get_EnglishData_p_EN"));
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(data.ObjectOf(lookup), path_.string());
  EXPECT_EQ(data.Extent(lookup + data.Extent(lookup)), 0u);
  int before = 0;
  EXPECT_EQ(data.Extent(&before), 0u) << "the stack lies in no library";

  dictionary::LoadedData none("liblorvexen-absent");
  EXPECT_TRUE(none.Objects().empty());
  EXPECT_EQ(none.Extent(lookup), 0u);
  EXPECT_EQ(none.ObjectOf(lookup), "");
}

// The offset table the generator wrote for the library (26 rows of 26).
std::vector<std::int32_t> GeneratedOffsets() {
  const std::string text = ReadBytes(LORVEXEN_OFFSET_TABLE);
  const std::string table = text.substr(text.find("= {"));
  std::vector<std::int32_t> offsets;
  const std::regex number("-?[0-9]+(?=[,}])");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), number);
       it != std::sregex_iterator(); ++it)
    offsets.push_back(static_cast<std::int32_t>(std::stol(it->str())));
  return offsets;
}

TEST_F(DamagedLibrary, AListOffsetOutsideTheDataGivesNoListAndNamesTheLibraryOnce) {
  const std::vector<std::int32_t> offsets = GeneratedOffsets();
  ASSERT_EQ(offsets.size(), 26u * 26u);
  std::string bytes = ReadBytes(LORVEXEN_LIBRARY_FILE);
  const std::string table(reinterpret_cast<const char*>(offsets.data()),
                          offsets.size() * sizeof(std::int32_t));
  const std::size_t at = bytes.find(table);
  ASSERT_NE(at, std::string::npos);
  // HO (as in "HellO") points a gigabyte past its list.
  const std::size_t pair = ('H' - 'A') * 26 + ('O' - 'A');
  ASSERT_GE(offsets[pair], 0);
  const std::int32_t far = offsets[pair] | 0x40000000;
  std::memcpy(bytes.data() + at + pair * sizeof(std::int32_t), &far, sizeof far);
  ASSERT_NE(Open("liblorvexen-offset.so", bytes), nullptr) << dlerror();
  auto* lookup = reinterpret_cast<EnglishDataLookup*>(dlsym(handle_, "get_EnglishData_p_EN"));
  ASSERT_NE(lookup, nullptr);

  ::testing::internal::CaptureStderr();
  std::vector<std::string> hello;
  std::vector<std::string> help;
  for (int asked = 0; asked < 2; ++asked) {
    dictionary::QueryEnglishLibrary(lookup, "HellO", &hello);
    dictionary::QueryEnglishLibrary(lookup, "HelP", &help);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(hello.empty());
  EXPECT_FALSE(help.empty()) << "the other pairs keep their lists";
  EXPECT_NE(said.find("liblorvexen"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace korvane
