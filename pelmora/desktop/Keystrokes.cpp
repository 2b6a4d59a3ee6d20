/*
 * Sending runs in two stages. ParseKeystrokes turns the notation into strokes that carry their own
 * modifiers and know nothing of the keyboard layout; KeystrokeRecords then asks KeyOutput for the
 * layout's key and the Caps Lock state and writes press and release records. KeystrokeSender keeps
 * the result of the first stage for each string but runs the second on every call. The number of
 * events from KeyEventsOf tells its waiter what to wait for, after the records have gone out.
 */
#include "pelmora/desktop/Keystrokes.h"

#include <cctype>
#include <cstdio>

#include "common/Utf8.h"

namespace korvane::pelmora {

namespace {

struct NamedKey {
  const char* name;
  uint16_t vk;
};

// Names must be in upper case here: NamedKeyCode raises its input to upper case and compares
// exactly.
constexpr NamedKey kNamedKeys[] = {
    {"BACKSPACE", 0x08},  {"BS", 0x08},       {"BKSP", 0x08},   {"TAB", 0x09},
    {"CLEAR", 0x0C},      {"ENTER", 0x0D},    {"BREAK", 0x13},  {"CAPSLOCK", 0x14},
    {"ESC", 0x1B},        {"ESCAPE", 0x1B},   {"PGUP", 0x21},   {"PGDN", 0x22},
    {"END", 0x23},        {"HOME", 0x24},     {"LEFT", 0x25},   {"UP", 0x26},
    {"RIGHT", 0x27},      {"DOWN", 0x28},     {"PRTSC", 0x2C},  {"INSERT", 0x2D},
    {"INS", 0x2D},        {"DELETE", 0x2E},   {"DEL", 0x2E},    {"MULTIPLY", 0x6A},
    {"ADD", 0x6B},        {"SUBTRACT", 0x6D}, {"DIVIDE", 0x6F}, {"NUMLOCK", 0x90},
    {"SCROLLLOCK", 0x91},
};

bool NamedKeyCode(const std::string& name, uint16_t* vk) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const NamedKey& key : kNamedKeys) {
    if (upper == key.name) {
      *vk = key.vk;
      return true;
    }
  }
  // F1 … F24
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' &&
      std::isdigit(static_cast<unsigned char>(upper[1])) &&
      (upper.size() == 2 || std::isdigit(static_cast<unsigned char>(upper[2])))) {
    // The checks above leave one or two digits, so stoi cannot throw. F10 gives 0x70 + 10 - 1 =
    // 0x79; F0 and F25 to F99 fall through as unknown.
    int n = std::stoi(upper.substr(1));
    if (n >= 1 && n <= 24) {
      *vk = static_cast<uint16_t>(0x70 + n - 1);
      return true;
    }
  }
  return false;
}

// Decodes UTF-8 into code points; false on a malformed sequence.
bool DecodeUtf8(const std::string& text, std::u32string* out, size_t* badAt) {
  // badAt is a byte offset, whereas the parser's other errors count code points.
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes, from the lead byte's high bits; -1 for a stray
    // continuation byte or a lead of 0xF8 and above.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      *badAt = i;
      return false;
    }
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) {
        *badAt = i;
        return false;
      }
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        *badAt = i;
        return false;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *badAt = i;
      return false;
    }
    out->push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

std::string Utf8Of(char32_t cp) {
  std::string s;
  AppendUtf8(s, cp);
  return s;
}

uint8_t ModifierOf(char32_t c) {
  switch (c) {
    case '+':
      return kModShift;
    case '^':
      return kModCtrl;
    case '%':
      return kModAlt;
    default:
      return 0;
  }
}

// Starts from a fresh result, so strokes parsed before the fault are discarded. The place is
// counted from 1.
ParsedKeystrokes Fail(const std::string& why, size_t at) {
  ParsedKeystrokes result;
  result.error = why + " at character " + std::to_string(at + 1);
  return result;
}

}  // namespace

ParsedKeystrokes ParseKeystrokes(const std::string& notation) {
  std::u32string text;
  size_t badAt = 0;
  if (!DecodeUtf8(notation, &text, &badAt)) return Fail("malformed UTF-8", badAt);

  ParsedKeystrokes result;
  uint8_t pending = 0;  // modifiers waiting for their key or group
  uint8_t group = 0;    // modifiers of the open group
  bool inGroup = false;
  size_t groupStart = 0;
  // Pending modifiers serve one stroke, while the group's stay until ")". In "+(^ab)" the a gets
  // Shift and Ctrl, the b only Shift.
  auto add = [&](Keystroke stroke) {
    stroke.modifiers = static_cast<uint8_t>(pending | group);
    pending = 0;
    result.strokes.push_back(stroke);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (uint8_t mod = ModifierOf(c)) {
      pending |= mod;
    } else if (c == '(') {
      if (inGroup) return Fail("a group inside a group", i);
      inGroup = true;
      groupStart = i;
      // The modifiers move from pending to the group, so that they reach each key inside rather
      // than just the first.
      group = pending;
      pending = 0;
    } else if (c == ')') {
      if (!inGroup) return Fail("\")\" without \"(\"", i);
      if (pending) return Fail("modifiers without a key before \")\"", i);
      inGroup = false;
      group = 0;
    } else if (c == '~') {
      add({Keystroke::Kind::VirtualKey, 0, 0, 0x0D});
    } else if (c == '{') {
      // "{}}" is the closing brace itself; otherwise the name runs to the next "}".
      size_t close = (i + 2 < text.size() && text[i + 1] == '}' && text[i + 2] == '}')
                         ? i + 2
                         : text.find('}', i + 1);
      if (close == std::u32string::npos) return Fail("\"{\" without \"}\"", i);
      std::u32string inner = text.substr(i + 1, close - i - 1);
      if (inner.empty()) return Fail("an empty \"{}\"", i);
      int count = 1;
      size_t blank = inner.find(' ');
      // A blank in first place is no separator, so "{ }" is the space character itself.
      if (blank != std::u32string::npos && blank > 0) {
        std::u32string digits = inner.substr(blank + 1);
        // Three digits at most keep the count within 999, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 3) return Fail("a bad repeat count", i);
        count = 0;
        for (char32_t d : digits) {
          if (d < '0' || d > '9') return Fail("a bad repeat count", i);
          count = count * 10 + static_cast<int>(d - '0');
        }
        inner = inner.substr(0, blank);
      }
      Keystroke stroke;
      if (inner.size() == 1) {
        stroke.kind = Keystroke::Kind::Character;
        stroke.character = inner[0];
      } else {
        std::string name;
        for (char32_t n : inner) name += Utf8Of(n);
        if (!NamedKeyCode(name, &stroke.vk)) return Fail("an unknown key name \"" + name + "\"", i);
        stroke.kind = Keystroke::Kind::VirtualKey;
      }
      // add clears pending, so each repeat needs it restored: "^{LEFT 3}" holds Ctrl for all
      // three.
      uint8_t mods = pending;
      for (int k = 0; k < count; ++k) {
        pending = mods;
        add(stroke);
      }
      // With a count of 0 add never ran, and the modifiers would otherwise pass to the next key.
      pending = 0;
      i = close;
    } else if (c == '}') {
      return Fail("\"}\" without \"{\"", i);
    } else {
      add({Keystroke::Kind::Character, 0, c, 0});
    }
  }
  if (inGroup) return Fail("\"(\" without \")\"", groupStart);
  if (pending) add({Keystroke::Kind::ModifiersOnly, 0, 0, 0});
  return result;
}

std::vector<KeyRecord> KeystrokeRecords(const std::vector<Keystroke>& strokes, KeyOutput& keys) {
  std::vector<KeyRecord> records;
  auto key = [&](uint16_t vk, bool up) { records.push_back({vk, 0, up ? kKeyEventKeyUp : 0u}); };
  auto unit = [&](char16_t u, bool up) {
    records.push_back({0, static_cast<uint16_t>(u), kKeyEventUnicode | (up ? kKeyEventKeyUp : 0u)});
  };
  for (const Keystroke& stroke : strokes) {
    uint8_t mods = stroke.modifiers;
    uint16_t vk = 0;
    bool unicode = false;
    if (stroke.kind == Keystroke::Kind::VirtualKey) {
      vk = stroke.vk;
    } else if (stroke.kind == Keystroke::Kind::Character) {
      char32_t ch = stroke.character;
      // KeyScan takes a single UTF-16 unit, so characters from 0x10000 up go straight to Unicode
      // records.
      int16_t scan = ch < 0x10000 ? keys.KeyScan(static_cast<char16_t>(ch)) : -1;
      if (scan < 0) {
        unicode = true;
      } else {
        vk = static_cast<uint16_t>(scan & 0xFF);
        bool shift = (scan & 0x100) != 0;
        bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        // Caps Lock already swaps the case of letters: with it on, "a" needs Shift and "A" does
        // not. A Shift asked for in the notation stays in mods either way.
        if (letter && keys.CapsLockOn()) shift = !shift;
        if (shift) mods |= kModShift;
      }
    }
    if (mods & kModCtrl) key(kVkControl, false);
    if (mods & kModAlt) key(kVkMenu, false);
    if (mods & kModShift) key(kVkShift, false);
    if (unicode) {
      char32_t ch = stroke.character;
      if (ch >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give 0xD83D, the lower ten bits
        // 0x200 give 0xDE00.
        char16_t high = static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
        char16_t low = static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        unit(high, false);
        unit(high, true);
        unit(low, false);
        unit(low, true);
      } else {
        unit(static_cast<char16_t>(ch), false);
        unit(static_cast<char16_t>(ch), true);
      }
    } else if (stroke.kind != Keystroke::Kind::ModifiersOnly) {
      key(vk, false);
      key(vk, true);
    }
    // Released in the reverse of the order pressed. Each stroke releases what it pressed, so a
    // group presses its modifiers anew for each key.
    if (mods & kModShift) key(kVkShift, true);
    if (mods & kModAlt) key(kVkMenu, true);
    if (mods & kModCtrl) key(kVkControl, true);
  }
  return records;
}

size_t KeyEventsOf(const std::vector<KeyRecord>& records) {
  size_t events = 0;
  for (const KeyRecord& r : records) {
    // A surrogate pair makes four records but two events, counted at the low unit's press and
    // release.
    bool highSurrogate = (r.flags & kKeyEventUnicode) && r.scan >= 0xD800 && r.scan <= 0xDBFF;
    if (!highSurrogate) ++events;
  }
  return events;
}

bool KeystrokeSender::Send(const std::string& notation, bool wait) {
  auto it = parsed_.find(notation);
  // Failed parses are kept too, so a malformed string is not parsed again.
  if (it == parsed_.end()) it = parsed_.emplace(notation, ParseKeystrokes(notation)).first;
  const ParsedKeystrokes& parsed = it->second;
  if (!parsed.ok()) {
    if (reported_.insert(notation).second)
      std::fprintf(stderr, "pelmora: keystrokes \"%s\" not sent: %s\n", notation.c_str(),
                   parsed.error.c_str());
    return false;
  }
  // Built anew on each call, since the layout and Caps Lock may have changed since the last.
  std::vector<KeyRecord> records = KeystrokeRecords(parsed.strokes, keys_);
  if (!records.empty()) keys_.Send(records);
  if (wait && wait_) wait_(KeyEventsOf(records));
  return true;
}

}  // namespace korvane::pelmora
