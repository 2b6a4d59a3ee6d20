// Copies of the built Chinese libraries with single rows of their tables
// damaged on disk (offsets and lengths pointing far outside the tables), loaded
// as the program loads them and asked for the damaged key group: the damaged
// rows are skipped, every intact entry asked for still comes back, and one
// line on stderr names the library file.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"
#include "lorvex004a/FamilyTables.h"

namespace {

namespace fs = std::filesystem;
using korvane::dictionary::Library;
using lorvex004a::EntryRow;
using lorvex004a::GroupRow;
using lorvex004a::HeadRow;

// A file that cannot be opened gives an empty string. The test checks the heads for this before
// searching, because a search for an empty string succeeds at position 0.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The row is copied out because the bytes of a string need not be aligned for Row. Row must be
// trivially copyable, and the index is not checked against the table size.
template <class Row>
Row RowAt(const std::string& table, std::size_t index) {
  Row row;
  std::memcpy(&row, table.data() + index * sizeof(Row), sizeof(Row));
  return row;
}

struct LibraryFiles {
  Library library;
  const char* file;    // the built library
  const char* tables;  // its generated tables: <tables>_heads.bin, ...
};

// What is damaged, and whether the group's other entries still come back.
enum class Damage { CodeOffset, ListOffset, SetLengths, GroupEntryCount, HeadFirstGroup };

struct DamageCase {
  const char* name;
  Damage damage;
  bool othersKept;
};

// Damage to one entry row costs only that entry. Damage to the group's count or the head's first
// group affects how the entries are reached at all, so no entry is expected back.
const DamageCase kDamages[] = {
    {"CodeOffset", Damage::CodeOffset, true},
    {"ListOffset", Damage::ListOffset, true},
    {"SetLengths", Damage::SetLengths, true},
    {"GroupEntryCount", Damage::GroupEntryCount, false},
    {"HeadFirstGroup", Damage::HeadFirstGroup, false},
};

const LibraryFiles kLibraries[] = {
    {Library::Lorvex004a, LORVEX004A_LIBRARY, LORVEX004A_TABLES "/lorvex004a"},
    {Library::Lorvex002a, LORVEX002A_LIBRARY, LORVEXCN_TABLES "/lorvex002a"},
};

// The codes that reach an entry: the HeadCode and the FirstSet, then the
// LastSet and the key tail (an empty set holds only for an empty rest).
struct Query {
  std::string first;
  std::string last;
};

// Rebuilds a query from an entry's code, whose first set starts at position 4 and whose last set
// follows after one separator. For a code beginning 0/o^ong/gu^ with lookup keys 0 and o and set
// lengths 3 and 2, the sets are "ong" and "gu", which gives the codes "0ong" and "guo".
Query QueryFor(const GroupRow& group, const EntryRow& entry, const std::string& codes) {
  const std::string code = codes.substr(entry.codeOffset, entry.codeLength);
  return {group.lookupKey[0] + code.substr(4, entry.firstSetLength),
          code.substr(5u + entry.firstSetLength, entry.lastSetLength) + group.lookupKey[1]};
}

// Each test owns a temporary directory for the damaged copy and the handles of the libraries it
// opens.
class DamagedTables : public ::testing::TestWithParam<std::tuple<LibraryFiles, DamageCase>> {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char pattern[] = "/tmp/korvane-damaged-tables-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Closing the handles ends the life of the functions from Open and of list pointers into the
    // libraries, so neither may be used after the test body.
    for (void* h : handles_) dlclose(h);
    fs::remove_all(dir_);
  }

  // Ordinals count from 1, while the export table is indexed from 0. RTLD_LOCAL keeps the symbols
  // of the intact library and of its copy apart, as both define the same names. A failed load is
  // reported and returns null, which the caller must check.
  ChineseDataLookup* Open(const fs::path& path, int ordinal) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    if (handle == nullptr) return nullptr;
    handles_.push_back(handle);
    const auto exports = korvane::dictionary::LibraryExports(std::get<0>(GetParam()).library);
    return reinterpret_cast<ChineseDataLookup*>(
        dlsym(handle, exports[static_cast<std::size_t>(ordinal - 1)].symbol));
  }

  fs::path dir_;
  std::vector<void*> handles_;
};

// Takes the undamaged library's answer as the reference, overwrites one field in a copy of the
// file, and compares the copy's answer to the same query with that reference.
TEST_P(DamagedTables, DamagedRowsAreSkippedAndTheLibraryNamedOnce) {
  const LibraryFiles& files = std::get<0>(GetParam());
  const DamageCase& damage = std::get<1>(GetParam());
  const std::string prefix = files.tables;
  const std::string heads = ReadBytes(prefix + "_heads.bin");
  const std::string groups = ReadBytes(prefix + "_groups.bin");
  const std::string entries = ReadBytes(prefix + "_entries.bin");
  const std::string codePool = ReadBytes(prefix + "_codes.bin");
  ASSERT_FALSE(heads.empty());
  std::string bytes = ReadBytes(files.file);
  // The tables are located by searching the library for their exact bytes. Adding a row's offset
  // within its table to these positions gives the place to overwrite in the file.
  const std::size_t headsAt = bytes.find(heads);
  const std::size_t groupsAt = bytes.find(groups);
  const std::size_t entriesAt = bytes.find(entries);
  ASSERT_NE(headsAt, std::string::npos);
  ASSERT_NE(groupsAt, std::string::npos);
  ASSERT_NE(entriesAt, std::string::npos);

  // The first key group of export 1 with at least three entries.
  const int ordinal = 1;
  const HeadRow head = RowAt<HeadRow>(heads, 0);
  std::uint32_t g = head.firstGroup;
  // The bound keeps g inside the first head's groups. If no group is large enough, the loop stops
  // on the last one and the assertion below fails.
  while (g + 1 < head.firstGroup + head.groupCount && RowAt<GroupRow>(groups, g).entryCount < 3)
    ++g;
  const GroupRow group = RowAt<GroupRow>(groups, g);
  ASSERT_GE(group.entryCount, 3u);
  // The second entry is damaged, so that an intact entry stands on each side of it and the reader
  // has to continue past the bad row.
  const std::uint32_t victim = group.firstEntry + 1;
  const EntryRow victimRow = RowAt<EntryRow>(entries, victim);
  const Query query = QueryFor(group, victimRow, codePool);
  const std::string victimCode = codePool.substr(victimRow.codeOffset, victimRow.codeLength);

  // The intact library's answer.
  ChineseDataLookup* intact = Open(files.file, ordinal);
  ASSERT_NE(intact, nullptr);
  std::vector<std::string> wantCodes;
  std::vector<const char*> wantLists;
  intact(&query.first, &query.last, &wantCodes, &wantLists);
  // The query must reach the victim, or its absence later would prove nothing. It must come back
  // exactly once, because the expected answer is built by removing that code.
  ASSERT_EQ(std::count(wantCodes.begin(), wantCodes.end(), victimCode), 1) << victimCode;

  // The type of the value decides how many bytes are overwritten, so it must have the width of the
  // field; otherwise the neighbouring field changes too.
  const auto patch = [&bytes](std::size_t at, auto value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
  };
  const std::size_t victimAt = entriesAt + victim * sizeof(EntryRow);
  switch (damage.damage) {
    case Damage::CodeOffset:
      // Setting this bit moves the offset up by 1 GiB: 100 would become 1073741924.
      patch(victimAt + offsetof(EntryRow, codeOffset), victimRow.codeOffset | 0x40000000u);
      break;
    case Damage::ListOffset:
      patch(victimAt + offsetof(EntryRow, listOffset), victimRow.listOffset | 0x40000000u);
      break;
    case Damage::SetLengths:
      // Claims a first set of 240 characters while the code's own length stays unchanged.
      patch(victimAt + offsetof(EntryRow, firstSetLength), std::uint8_t{0xF0});
      break;
    case Damage::GroupEntryCount:
      // Raises the count to at least 8388608 entries.
      patch(groupsAt + g * sizeof(GroupRow) + offsetof(GroupRow, entryCount),
            group.entryCount | 0x00800000u);
      break;
    case Damage::HeadFirstGroup:
      patch(headsAt + offsetof(HeadRow, firstGroup), head.firstGroup | 0x40000000u);
      break;
  }
  // The copy needs a path of its own so that dlopen loads it beside the intact library, and the
  // message on stderr is searched for this path.
  const fs::path copy = dir_ / (std::string("liblorvex-damaged-") + damage.name + ".so");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(copy, std::ios::binary) << bytes;

  ChineseDataLookup* damaged = Open(copy, ordinal);
  ASSERT_NE(damaged, nullptr);
  std::vector<std::string> codes;
  std::vector<const char*> lists;
  ::testing::internal::CaptureStderr();
  // Asked twice into the same vectors: the second answer is appended to the first, and the repeat
  // shows that the message is not written again.
  damaged(&query.first, &query.last, &codes, &lists);
  damaged(&query.first, &query.last, &codes, &lists);
  const std::string said = ::testing::internal::GetCapturedStderr();

  ASSERT_EQ(codes.size(), lists.size());
  std::vector<std::string> expected;
  // The reference order must be kept as well, once for each of the two calls. Where the other
  // entries are lost, the expectation stays empty.
  if (damage.othersKept) {
    for (int asked = 0; asked < 2; ++asked) {
      for (const std::string& code : wantCodes) {
        if (code != victimCode) expected.push_back(code);
      }
    }
  }
  EXPECT_EQ(codes, expected);
  // One line, naming the damaged file, for both lookups.
  EXPECT_NE(said.find(copy.string()), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Two libraries with five kinds of damage give ten tests, named by library and damage.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedTables,
    ::testing::Combine(::testing::ValuesIn(kLibraries), ::testing::ValuesIn(kDamages)),
    [](const ::testing::TestParamInfo<DamagedTables::ParamType>& info) {
      return std::string(korvane::dictionary::LibraryName(std::get<0>(info.param).library)) + "_" +
             std::get<1>(info.param).name;
    });

}  // namespace
