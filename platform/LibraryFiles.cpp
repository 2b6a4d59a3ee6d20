/*
 * Reads ELF headers straight from disk to tell which shared libraries a program names, where a
 * directory search finds them, and whether a file is long enough for its loaded segments. ElfFile
 * owns the descriptor and checks reads against the file size; its Read has to succeed before
 * Segments and OffsetOf are of use. FindLinkedLibraries goes from the program headers to the
 * dynamic section, from there to the string table, and then tries each wanted name in the
 * directories from SearchPath.
 */
#include "platform/LibraryFiles.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace korvane {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);

// An ELF file opened for reading its headers.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ElfFile() {
    if (fd_ >= 0) close(fd_);
  }
  // The destructor closes fd_, so a copy would close the same descriptor twice.
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  // Reads the header and the program headers; false, with why, when the
  // file cannot be read or is no ELF file of this machine's kind.
  bool Read(std::string& why) {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
      why = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    // Must be set before the first At call, which refuses anything beyond size_.
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (!At(0, &header_, sizeof header_) ||
        std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0 ||
        header_.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header_.e_phentsize != sizeof(Phdr)) {
      why = "is no shared object of this machine (" + std::to_string(size_) + " bytes)";
      return false;
    }
    segments_.resize(header_.e_phnum);
    if (!At(header_.e_phoff, segments_.data(), segments_.size() * sizeof(Phdr))) {
      why = "is " + std::to_string(size_) + " bytes, too short for its own program headers";
      return false;
    }
    return true;
  }

  std::uint64_t Size() const { return size_; }
  const std::vector<Phdr>& Segments() const { return segments_; }

  bool At(std::uint64_t offset, void* to, std::size_t count) const {
    // Comparing with the remainder avoids a sum that could wrap on a damaged header: with size 100
    // and offset 90, a count of 20 exceeds the 10 bytes left and fails.
    if (offset > size_ || count > size_ - offset) return false;
    return pread(fd_, to, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
  }

  // The file offset of a virtual address, through the segment that maps it.
  bool OffsetOf(std::uint64_t address, std::uint64_t& offset) const {
    for (const Phdr& p : segments_) {
      // The bound is p_filesz because memory past it is zero-filled and has no bytes in the file.
      // A segment with p_vaddr 0x2000 and p_offset 0x1000 puts address 0x2010 at offset 0x1010.
      if (p.p_type == PT_LOAD && address >= p.p_vaddr && address < p.p_vaddr + p.p_filesz) {
        offset = address - p.p_vaddr + p.p_offset;
        return true;
      }
    }
    return false;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
  Ehdr header_{};
  std::vector<Phdr> segments_;
};

std::vector<std::string> SearchPath(const std::string& list, const std::string& origin) {
  std::vector<std::string> dirs;
  std::size_t start = 0;
  // The <= gives a trailing separator its empty last entry: "a:" yields a and ".", and an empty
  // list yields ".".
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(":;", start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    for (const char* token : {"${ORIGIN}", "$ORIGIN"}) {
      for (std::size_t at = dir.find(token); at != std::string::npos; at = dir.find(token))
        dir.replace(at, std::strlen(token), origin);
    }
    // An empty entry is the current directory, as for the loader.
    dirs.push_back(dir.empty() ? "." : dir);
    start = end + 1;
  }
  return dirs;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FindLinkedLibraries(const std::string& program, std::string_view prefix,
                         const std::string& ldLibraryPath, std::vector<LinkedLibrary>& libraries,
                         std::string& why) {
  libraries.clear();
  ElfFile elf(program);
  if (!elf.Read(why)) return false;
  const Phdr* dynamic = nullptr;
  for (const Phdr& p : elf.Segments())
    if (p.p_type == PT_DYNAMIC) dynamic = &p;
  if (dynamic == nullptr) return true;  // linked with nothing
  std::vector<Dyn> entries(dynamic->p_filesz / sizeof(Dyn));
  if (!elf.At(dynamic->p_offset, entries.data(), entries.size() * sizeof(Dyn))) {
    why = "is cut short before its dynamic section";
    return false;
  }
  std::uint64_t strtab = 0, strsz = 0;
  // These are offsets into the string table, whose own entry may come later in the section, so
  // they are collected first and turned into text once the table is read.
  std::vector<std::uint64_t> needed;
  std::uint64_t runpath = 0, rpath = 0;
  bool hasRunpath = false, hasRpath = false;
  for (const Dyn& d : entries) {
    if (d.d_tag == DT_NULL) break;
    switch (d.d_tag) {
      case DT_STRTAB: strtab = d.d_un.d_ptr; break;
      case DT_STRSZ: strsz = d.d_un.d_val; break;
      case DT_NEEDED: needed.push_back(d.d_un.d_val); break;
      case DT_RUNPATH: runpath = d.d_un.d_val; hasRunpath = true; break;
      case DT_RPATH: rpath = d.d_un.d_val; hasRpath = true; break;
      default: break;
    }
  }
  std::uint64_t stringsAt = 0;
  std::string strings(strsz, '\0');
  // DT_STRTAB holds a virtual address, not a file offset, hence the step through OffsetOf.
  if (strsz == 0 || !elf.OffsetOf(strtab, stringsAt) || !elf.At(stringsAt, strings.data(), strsz)) {
    why = "has no readable string table";
    return false;
  }
  auto text = [&strings](std::uint64_t at) {
    // The copy stops at the entry's NUL, or at the end of strings if the last entry has none; an
    // offset past the table gives an empty string.
    return at < strings.size() ? std::string(strings.c_str() + at) : std::string();
  };
  const std::size_t slash = program.rfind('/');
  const std::string origin = slash == std::string::npos ? "." : program.substr(0, slash);
  std::vector<std::string> dirs;
  // The directories follow the loader's order: RPATH comes before LD_LIBRARY_PATH and is ignored
  // when a RUNPATH exists, while RUNPATH comes after it. The first directory with the file wins
  // below, so the order of these blocks matters.
  if (hasRpath && !hasRunpath) dirs = SearchPath(text(rpath), origin);
  if (!ldLibraryPath.empty()) {
    for (std::string& d : SearchPath(ldLibraryPath, origin)) dirs.push_back(d);
  }
  if (hasRunpath) {
    for (std::string& d : SearchPath(text(runpath), origin)) dirs.push_back(d);
  }
  for (std::uint64_t at : needed) {
    LinkedLibrary library{text(at), {}};
    // An empty prefix keeps every needed library.
    if (library.name.compare(0, prefix.size(), prefix) != 0) continue;
    for (const std::string& dir : dirs) {
      if (IsFile(dir + '/' + library.name)) {
        library.path = dir + '/' + library.name;
        break;
      }
    }
    // A library found in none of the directories is still listed, its path left as initialised, so
    // the caller can tell it is missing.
    libraries.push_back(library);
  }
  return true;
}

std::string LoadedSegmentsMissing(const std::string& path) {
  ElfFile elf(path);
  std::string why;
  if (!elf.Read(why)) return why;
  std::uint64_t end = 0;
  for (const Phdr& p : elf.Segments()) {
    // Tracks the furthest file byte that a loaded segment needs: offset 0x3000 with p_filesz 0x500
    // needs 0x3500 bytes, that is 13568.
    if (p.p_type == PT_LOAD && p.p_offset + p.p_filesz > end) end = p.p_offset + p.p_filesz;
  }
  if (end <= elf.Size()) return {};
  return "is " + std::to_string(elf.Size()) + " bytes, but its loaded segments reach to byte " +
         std::to_string(end);
}

}  // namespace korvane
