/*
 * Turns the phrases chosen for one list into its stored bytes: each phrase becomes a text record,
 * and the shared list writer packs the records in the order given.
 */
#include "lorvex004a/generator/ListEncoding.h"

#include "dictionary/ListWriter.h"
#include "dictionary/RecordCodec.h"

namespace lorvex004a::gen {

std::string RecordText(const Phrase& phrase) {
  std::string text;
  for (const std::string& syllable : phrase.syllables) {
    if (!text.empty()) text += '-';
    text += syllable;
  }
  return text + phrase.word + '\t' + phrase.weight;
}

std::string EncodeList(const std::vector<const Phrase*>& phrases) {
  // An empty list bypasses the writer: the end record and one NUL byte are all its bytes.
  if (phrases.empty()) return std::string(korvane::dictionary::kEndRecord) + '\0';
  std::vector<std::string> records;
  records.reserve(phrases.size());
  for (const Phrase* phrase : phrases) records.push_back(RecordText(*phrase));
  korvane::dictionary::ListWriter writer;
  writer.AddCandidateList(records);
  return writer.Bytes();
}

}  // namespace lorvex004a::gen
