// The data of the dictionary libraries loaded into this process, found from
// their program headers: for an address inside one, how many bytes can be
// read from it up to the end of the loaded segment that holds it, and the
// library's file name. The readers take that as the end of the data, so a
// list without its end record stops there instead of running past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::dictionary {

class LoadedData {
 public:
  // The loaded shared objects whose file name contains nameFilter.
  explicit LoadedData(std::string_view nameFilter);

  // Bytes readable from address to the end of its segment; 0 outside every one.
  std::size_t Extent(const void* address) const;
  // The file of the object that holds address; "" outside every one.
  std::string ObjectOf(const void* address) const;
  // The objects found, and those whose file is shorter than their segments
  // (damaged or cut): their segments end where the file ends, since reading
  // a page past the end of a mapped file faults.
  const std::vector<std::string>& Objects() const { return objects_; }
  const std::vector<std::string>& ShortFiles() const { return shortFiles_; }

 private:
  struct Span {
    std::uintptr_t begin;
    std::uintptr_t end;
    std::size_t object;
  };
  const Span* Find(const void* address) const;

  std::vector<Span> spans_;
  std::vector<std::string> objects_;
  std::vector<std::string> shortFiles_;
};

}  // namespace korvane::dictionary
