/*
 * Reads the text that lists one HeadCode's key groups and builds the groups, their entries and the
 * pairs of entries that share a list. Run cuts the text into lines, Line hands each to Head,
 * Group, Share or, for entry lines, Item, and the first failure ends the parse with a file and
 * line message. The head line must come before the groups, entries need an open group, and a share
 * line can name only entries already read. Keys and entries must come in strictly ascending byte
 * order, so duplicates are refused.
 */
#include "lorvex004a/generator/KeyGroupFile.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "lorvex004a/KeyTest.h"

namespace lorvex004a::gen {

namespace {

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave start at the line's end, so no empty token is stored;
    // callers index into tokens without checking for one.
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// An empty set needs a written mark, because Tokens cannot yield an empty token.
bool IsEmptyMark(std::string_view token) { return token == "-" || token == "(empty)"; }

// Holds for an empty set too. Keeping to letters also keeps "/" and "^" out of the sets, where
// they would blur the parts of an EntryCode.
bool IsLetterSet(std::string_view set) {
  return std::all_of(set.begin(), set.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || c == '0' || c == '2' || c == '3' || c == '4' || c == '5';
}

// Writes straight into out_, so after a failure out_ holds what was read before the error. out_
// must start empty, since an empty headCode means that no head line has been seen.
class Parser {
 public:
  Parser(std::string_view fileName, std::string_view expectedHead, HeadGroups& out)
      : fileName_(fileName), expectedHead_(expectedHead), out_(out) {}

  bool Run(std::string_view text, std::string& error) {
    size_t pos = 0;
    // With <= an empty text still gets one pass, and a text ending in a newline gets one more over
    // an empty line, which Line ignores.
    while (pos <= text.size() && error_.empty()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      ++lineNumber_;
      std::string_view line = text.substr(pos, end - pos);
      if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      // Tokens splits at blanks and tabs only, so a '\r' left here would stick to the last token
      // of the line.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(line);
      pos = end + 1;
    }
    // No further group line follows the last group, so its entry count is checked here.
    if (error_.empty()) CloseGroup();
    if (error_.empty() && out_.headCode.empty()) Fail("no head line");
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    return true;
  }

 private:
  void Fail(const std::string& message) {
    // The first message is kept; a later one would describe a consequence of it.
    if (error_.empty())
      error_ = std::string(fileName_) + ":" + std::to_string(lineNumber_) + ": " + message;
  }

  void Line(std::string_view line) {
    std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) return;
    if (tokens[0] == "head") return Head(tokens);
    if (tokens[0] == "group") return Group(tokens);
    if (tokens[0] == "share") return Share(tokens);
    if (line.find(':') == std::string_view::npos)
      return Fail("unknown directive '" + tokens[0] + "'");
    size_t start = 0;
    // A semicolon at the end of the line leaves an empty last item, which Item skips.
    while (start <= line.size() && error_.empty()) {
      size_t semi = line.find(';', start);
      if (semi == std::string_view::npos) semi = line.size();
      Item(line.substr(start, semi - start));
      start = semi + 1;
    }
  }

  void Head(const std::vector<std::string>& tokens) {
    if (!out_.headCode.empty()) return Fail("second head line");
    if (tokens.size() != 2 || tokens[1].size() != 1 || !IsKeyChar(tokens[1][0]))
      return Fail("head wants one key character");
    if (tokens[1] != expectedHead_)
      return Fail("head " + tokens[1] + " does not belong in this file (expected " +
                  std::string(expectedHead_) + ")");
    out_.headCode = tokens[1];
  }

  void Group(const std::vector<std::string>& tokens) {
    if (out_.headCode.empty()) return Fail("group before the head line");
    // The previous group is checked before declaredCount_ and groupLine_ are overwritten for the
    // new one.
    CloseGroup();
    if (!error_.empty()) return;
    if (tokens.size() != 3) return Fail("group wants a key and an entry count");
    const std::string& key = tokens[1];
    if (key.size() != 2 || key[0] != out_.headCode[0] || !IsKeyChar(key[1]))
      return Fail("key '" + key + "' is not the HeadCode and a key tail");
    if (!out_.groups.empty() && !(out_.groups.back().lookupKey < key))
      return Fail("key " + key + " does not follow " + out_.groups.back().lookupKey +
                  " in byte order");
    char* end = nullptr;
    long count = std::strtol(tokens[2].c_str(), &end, 10);
    // The whole token must be a number: for "12x" strtol stops at the "x" and the line is refused.
    // A count of 0 is accepted and declares a group without entries.
    if (*end != '\0' || count < 0) return Fail("bad entry count '" + tokens[2] + "'");
    out_.groups.push_back(KeyGroup{key, {}});
    declaredCount_ = count;
    groupLine_ = lineNumber_;
    open_ = true;
  }

  void CloseGroup() {
    if (!open_) return;
    open_ = false;
    const KeyGroup& group = out_.groups.back();
    if (static_cast<long>(group.entries.size()) != declaredCount_) {
      int line = lineNumber_;
      // Fail reports lineNumber_, so it points to the group line for this message and is put back
      // afterwards.
      lineNumber_ = groupLine_;
      Fail("group " + group.lookupKey + " declares " + std::to_string(declaredCount_) +
           " entries and lists " + std::to_string(group.entries.size()));
      lineNumber_ = line;
    }
  }

  // One item gives one entry per LastSet. In group "la", "ab: - c" gives "l/a^ab/" and "l/a^ab/c";
  // the mark for the empty LastSet has to come first to keep the byte order.
  void Item(std::string_view item) {
    std::vector<std::string> tokens = Tokens(item);
    if (tokens.empty()) return;
    if (!open_) return Fail("entries outside a group");
    size_t colon = item.find(':');
    if (colon == std::string_view::npos) return Fail("entry item without ':'");
    std::vector<std::string> head = Tokens(item.substr(0, colon));
    if (head.size() != 1) return Fail("one FirstSet before ':'");
    std::string firstSet = IsEmptyMark(head[0]) ? std::string() : head[0];
    if (!IsLetterSet(firstSet)) return Fail("FirstSet '" + head[0] + "' is not lower-case letters");
    std::vector<std::string> lastSets = Tokens(item.substr(colon + 1));
    if (lastSets.empty()) return Fail("FirstSet " + head[0] + " without LastSets");
    KeyGroup& group = out_.groups.back();
    for (const std::string& token : lastSets) {
      std::string lastSet = IsEmptyMark(token) ? std::string() : token;
      if (!IsLetterSet(lastSet)) return Fail("LastSet '" + token + "' is not lower-case letters");
      // The only entry with an empty FirstSet is therefore the one with both sets empty, such as
      // "l/a^/".
      if (firstSet.empty() && !lastSet.empty())
        return Fail("entry with an empty FirstSet and a LastSet");
      // Two sets of 100 letters make an EntryCode of 4 + 100 + 1 + 100 = 205 characters, which
      // still fits the 8-bit codeLength of an EntryRow.
      if (firstSet.size() > 100 || lastSet.size() > 100) return Fail("set too long");
      Entry entry{firstSet, lastSet, MakeEntryCode(group.lookupKey, firstSet, lastSet)};
      // "/" sorts before the letters, so entries with FirstSet "a" come before those with "ab".
      if (!group.entries.empty() && !(group.entries.back().entryCode < entry.entryCode))
        return Fail("entry " + entry.entryCode + " does not follow " +
                    group.entries.back().entryCode + " in byte order");
      group.entries.push_back(std::move(entry));
    }
  }

  void Share(const std::vector<std::string>& tokens) {
    if (tokens.size() != 3) return Fail("share wants two EntryCodes");
    int firstGroup = -1, secondGroup = -1;
    size_t firstIndex = 0, secondIndex = 0;
    // The search covers the groups read so far, not just the open one, so that a pair from two
    // groups gets its own message instead of being reported as unknown.
    for (size_t g = 0; g < out_.groups.size(); ++g) {
      const auto& entries = out_.groups[g].entries;
      for (size_t e = 0; e < entries.size(); ++e) {
        if (entries[e].entryCode == tokens[1]) firstGroup = static_cast<int>(g), firstIndex = e;
        if (entries[e].entryCode == tokens[2]) secondGroup = static_cast<int>(g), secondIndex = e;
      }
    }
    if (firstGroup < 0) return Fail("share names no entry " + tokens[1]);
    if (secondGroup < 0) return Fail("share names no entry " + tokens[2]);
    if (firstGroup != secondGroup) return Fail("share joins entries of two groups");
    if (firstIndex == secondIndex) return Fail("share names one entry twice");
    SharedList share{tokens[1], tokens[2]};
    // The pair is stored in entry order, whichever way round the line names it.
    if (secondIndex < firstIndex) std::swap(share.first, share.second);
    // An entry may belong to one pair at most, so three entries cannot be chained onto one list.
    for (const SharedList& other : out_.shares)
      for (const std::string* code : {&share.first, &share.second})
        if (*code == other.first || *code == other.second)
          return Fail("entry " + *code + " shares a list twice");
    out_.shares.push_back(std::move(share));
  }

  std::string_view fileName_;
  std::string_view expectedHead_;
  HeadGroups& out_;
  std::string error_;
  int lineNumber_ = 0;
  int groupLine_ = 0;
  long declaredCount_ = 0;
  bool open_ = false;
};

}  // namespace

// The digit HeadCodes get spelled-out stems, "4" giving "sh" as in the export table; other codes,
// such as "l", are their own stem.
std::string GroupFileStem(std::string_view headCode) {
  if (headCode == "0") return "zh";
  if (headCode == "3") return "ch";
  if (headCode == "4") return "sh";
  return std::string(headCode);
}

bool ParseKeyGroups(std::string_view text, std::string_view fileName, std::string_view expectedHead,
                    HeadGroups& out, std::string& error) {
  // Clears groups left from an earlier call, whose headCode would make the new head line count as
  // a second one.
  out = HeadGroups{};
  return Parser(fileName, expectedHead, out).Run(text, error);
}

}  // namespace lorvex004a::gen
