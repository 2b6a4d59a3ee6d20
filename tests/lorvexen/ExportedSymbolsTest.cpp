// liblorvexen exports its two lookups and nothing else: the defined global
// symbols of its dynamic symbol table.
#include <elf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

template <class T>
T At(const std::string& file, std::size_t offset) {
  T value{};
  if (offset + sizeof(T) <= file.size()) std::memcpy(&value, file.data() + offset, sizeof(T));
  return value;
}

std::set<std::string> DefinedDynamicSymbols(const std::string& file) {
  std::set<std::string> names;
  const auto header = At<Elf64_Ehdr>(file, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const auto section = At<Elf64_Shdr>(file, header.e_shoff + i * std::size_t{header.e_shentsize});
    if (section.sh_type != SHT_DYNSYM || section.sh_entsize == 0) continue;
    const auto strings = At<Elf64_Shdr>(file, header.e_shoff + section.sh_link * std::size_t{header.e_shentsize});
    for (std::size_t s = 0; s < section.sh_size / section.sh_entsize; ++s) {
      const auto symbol = At<Elf64_Sym>(file, section.sh_offset + s * section.sh_entsize);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      const std::size_t name = strings.sh_offset + symbol.st_name;
      if (name < file.size()) names.insert(std::string(file.data() + name, strnlen(file.data() + name, file.size() - name)));
    }
  }
  return names;
}

TEST(ExportedSymbols, OnlyTheTwoLookups) {
  std::ifstream in(LORVEXEN_LIBRARY_FILE, std::ios::binary);
  ASSERT_TRUE(in) << LORVEXEN_LIBRARY_FILE;
  const std::string file(std::istreambuf_iterator<char>(in), {});
  EXPECT_THAT(DefinedDynamicSymbols(file),
              ::testing::UnorderedElementsAre("get_EnglishData_p_EN", "get_EnglishData_p_EN2"));
}

}  // namespace
