// The seven libraries of lorvexcn: the word length each serves, its table
// prefix, the words read for it, and its lines of the generator's report.
#pragma once

#include <array>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/DataLookup.h"
#include "lorvex004a/generator/TableBuilder.h"
#include "lorvexcn/generator/Filing.h"

namespace lorvexcn::gen {

struct LibraryPlan {
  korvane::dictionary::Library library;
  std::size_t characters;  // word length served
};

// Lorvex001 (1), Lorvex002b and Lorvex002a (2), Lorvex003b and Lorvex003a (3),
// Lorvex004b (4), Lorvex0056 (5).
std::span<const LibraryPlan> Plans();

// The library's name in lower case: the prefix of its table symbols and files.
std::string TablePrefix(korvane::dictionary::Library library);

// Index = word length 1 ... 5; element 0 stays empty.
using WordsByLength = std::array<std::vector<Phrase>, 6>;

// Single characters from the character-readings table (one phrase per
// reading) and the readings the word table adds, words of two to five
// characters from the word table. skipped counts the lines of either table
// that give no phrase: malformed, or a word of another length.
WordsByLength ReadWords(std::string_view charsText, std::string_view wordsText,
                        std::size_t& skipped);

void WriteLibraryReport(std::ostream& out, const LibraryPlan& plan,
                        std::span<const korvane::dictionary::ExportInfo> exports,
                        const FiledWords& filed, const lorvex004a::gen::BuiltTables& tables);

}  // namespace lorvexcn::gen
