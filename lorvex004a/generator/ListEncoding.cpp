#include "lorvex004a/generator/ListEncoding.h"

namespace lorvex004a::gen {

PlainRecord RecordOf(const Phrase& phrase) {
  PlainRecord record;
  for (const std::string& syllable : phrase.syllables) {
    if (!record.code.empty()) record.code += '-';
    record.code += syllable;
  }
  record.rest = phrase.word + '\t' + std::to_string(phrase.frequency);
  return record;
}

std::string EncodeList(const std::vector<const Phrase*>& phrases) {
  // Interim: records are written by the shared record codec once it is in.
  (void)phrases;
  return std::string("FFFFF", 6);
}

}  // namespace lorvex004a::gen
