// The defined global and weak symbols of a shared library's dynamic symbol
// table, read from its ELF file: what the library exports to a program that
// loads it.
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace korvane::test {

namespace detail {

// The T at offset in file, or a zeroed T when it does not lie within.
template <class T>
T At(const std::string& file, std::size_t offset) {
  T value{};
  if (offset <= file.size() && sizeof(T) <= file.size() - offset)
    std::memcpy(&value, file.data() + offset, sizeof(T));
  return value;
}

}  // namespace detail

// Empty when the file cannot be read or is no 64-bit ELF file.
inline std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  using detail::At;
  std::set<std::string> names;
  std::ifstream in(path, std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(in), {});
  const auto header = At<Elf64_Ehdr>(file, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const auto section = At<Elf64_Shdr>(file, header.e_shoff + i * std::size_t{header.e_shentsize});
    if (section.sh_type != SHT_DYNSYM || section.sh_entsize == 0) continue;
    const auto strings =
        At<Elf64_Shdr>(file, header.e_shoff + section.sh_link * std::size_t{header.e_shentsize});
    for (std::size_t s = 0; s < section.sh_size / section.sh_entsize; ++s) {
      const auto symbol = At<Elf64_Sym>(file, section.sh_offset + s * section.sh_entsize);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      const std::size_t name = strings.sh_offset + symbol.st_name;
      if (name < file.size())
        names.insert(
            std::string(file.data() + name, strnlen(file.data() + name, file.size() - name)));
    }
  }
  return names;
}

}  // namespace korvane::test
