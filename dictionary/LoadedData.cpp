/*
 * Notes the readable address ranges of the matching shared objects once, at construction, and
 * answers address queries from them. dl_iterate_phdr calls OnObject for each loaded object, which
 * fills the vectors that Collect points to; the constructor then joins ranges and owners by index
 * into spans_ and sorts them by begin, as the binary search in Find requires. Objects loaded or
 * unloaded later are not noticed.
 */
#include "dictionary/LoadedData.h"

#include <link.h>
#include <sys/stat.h>

#include <algorithm>

namespace korvane::dictionary {

namespace {

struct Collect {
  std::string_view filter;
  std::vector<std::string>* objects;
  std::vector<std::string>* shortFiles;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>>* ranges;
  std::vector<std::size_t>* owners;
};

int OnObject(dl_phdr_info* info, size_t, void* data) {
  auto* c = static_cast<Collect*>(data);
  std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  // Returning 0 lets the iteration go on to the next object; any other value would end it.
  if (name.empty() || name.find(c->filter) == std::string_view::npos) return 0;
  struct stat st;
  const bool sized = stat(info->dlpi_name, &st) == 0;
  const std::size_t object = c->objects->size();
  c->objects->emplace_back(name);
  bool cut = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    // Sizes come from p_filesz, not p_memsz, so the zero-filled tail of a segment lies outside its
    // range.
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_R) == 0 || ph.p_filesz == 0) continue;
    std::size_t size = ph.p_filesz;
    // The file as it is now: pages past its end cannot be read.
    if (sized) {
      const auto fileSize = static_cast<std::uint64_t>(st.st_size);
      if (ph.p_offset >= fileSize) {
        size = 0;
      } else if (ph.p_offset + ph.p_filesz > fileSize) {
        // A segment at offset 0x1000 with 0x3000 bytes, in a file of 0x2800, keeps 0x1800. If stat
        // failed, the size from the header stands.
        size = static_cast<std::size_t>(fileSize - ph.p_offset);
      }
      cut = cut || size < ph.p_filesz;
    }
    if (size == 0) continue;
    const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
    c->ranges->push_back({begin, begin + size});
    c->owners->push_back(object);
  }
  if (cut) c->shortFiles->emplace_back(name);
  return 0;
}

}  // namespace

LoadedData::LoadedData(std::string_view nameFilter) {
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
  std::vector<std::size_t> owners;
  Collect c{nameFilter, &objects_, &shortFiles_, &ranges, &owners};
  dl_iterate_phdr(&OnObject, &c);
  for (std::size_t i = 0; i < ranges.size(); ++i)
    spans_.push_back({ranges[i].first, ranges[i].second, owners[i]});
  std::sort(spans_.begin(), spans_.end(),
            [](const Span& a, const Span& b) { return a.begin < b.begin; });
}

const LoadedData::Span* LoadedData::Find(const void* address) const {
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  // Finds the first span that begins after the address; the one before it is the only candidate.
  // With spans 100-200 and 300-400, address 250 leads to the first, whose end rules it out.
  auto next = std::upper_bound(spans_.begin(), spans_.end(), a,
                               [](std::uintptr_t v, const Span& s) { return v < s.begin; });
  if (next == spans_.begin()) return nullptr;
  const Span& span = *(next - 1);
  return a < span.end ? &span : nullptr;
}

std::size_t LoadedData::Extent(const void* address) const {
  const Span* span = Find(address);
  return span != nullptr ? span->end - reinterpret_cast<std::uintptr_t>(address) : 0;
}

std::string LoadedData::ObjectOf(const void* address) const {
  const Span* span = Find(address);
  return span != nullptr ? objects_[span->object] : std::string();
}

}  // namespace korvane::dictionary
