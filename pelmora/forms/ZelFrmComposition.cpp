// The shape-code pad's composition: a token's keys for the input method,
// the stroke echo in the caption, the keystrokes and the resets.
#include "pelmora/forms/ZelFrm.h"

#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace sc = korvane::shapecode;

namespace {

// A tap's token is the key's row-first name ("1o").
bool IsTap(const std::string& t) { return sc::KeyFromRowFirstName(t).has_value(); }

}  // namespace

// --- the composition -----------------------------------------------------------

void ZelFrm::TokenToImeKeys(const std::string& token) {
  // A token without letters leaves LastImeKeys as it was, and ComposeSteps would then add the
  // previous token's letters again; SendToken keeps empty tokens out for this reason.
  if (std::optional<std::string> letters = sc::TokenImeKeys(token)) LastImeKeys = *letters;
}

void ZelFrm::ComposeSteps(const std::string& token) {
  TokenToImeKeys(token);
  CompositionCode += token;
  // One digit per token makes the string's size the number of tokens so far and tells
  // EraseLastToken how much to cut from CompositionCode: "1o" then "r5" gives "22".
  if (token.size() >= 1 && token.size() <= 3) TokenLengths += std::to_string(token.size());
  // The first two tokens decide the suffix: tap then stroke gives "a", stroke then stroke ",a",
  // stroke then tap ",", and two taps none.
  if (TokenLengths.size() == 1) ImeKeySuffix = IsTap(token) ? "" : ",";
  if (TokenLengths.size() == 2) {
    if (IsTap(token))
      ImeKeySuffix = ImeKeySuffix.substr(0, 1);
    else
      ImeKeySuffix += "a";
  }
  ImeKeySuffix = ImeKeySuffix.substr(0, 3);
  TypedImeKeys += LastImeKeys;
  if (LastImeKeys.size() == 1) ImeKeyLengths += "1";
  if (LastImeKeys.size() == 2) ImeKeyLengths += "2";
  if (TypedImeKeys.size() > 6) TypedImeKeys.resize(6);
  if (ImeKeyLengths.size() > 6) ImeKeyLengths.resize(6);
  // Without a suffix the new letters simply follow those already typed. A suffix stands behind the
  // old letters, so the input is escaped and typed anew, without the suffix once there are more
  // than three letters.
  if (ImeKeySuffix.empty()) {
    SendKeystrokes(LastImeKeys);
  } else if (TypedImeKeys.size() <= 3) {
    SendKeystrokes("{ESC}");
    SendKeystrokes(TypedImeKeys + ImeKeySuffix);
  } else {
    SendKeystrokes("{ESC}");
    SendKeystrokes(TypedImeKeys);
  }
}

void ZelFrm::SendComposition(const std::string& token) {
  Guarded("sending the composition", [&] { ComposeSteps(token); });
}

void ZelFrm::ReplayComposition(const std::string& token) {
  ComposeSteps(token);
  ReplayTokens += token;
}

// A release above the grid names its end column first, so "1o" to "o1" is the doubled case, while
// "1o" to "1o" is a tap and shows the bare radical.
void ZelFrm::EchoStrokeInCaption(const std::string& start, const std::string& end) {
  std::string piece;
  if (start == end) {
    piece = sc::KeyRadical(start);
  } else if (end.size() >= 1 && start == std::string{end.back(), end.front()}) {
    // Twice the radical of a key; the special key is none ("vl", "lv").
    std::string radical = start == sc::kSpecialToken ? std::string() : sc::KeyRadical(start);
    if (!radical.empty()) piece = "(" + radical + radical + ")";
  } else {
    auto keyRadical = [](const std::string& key) {
      return key == sc::kSpecialToken ? std::string() : sc::KeyRadical(key);
    };
    piece = "(" + keyRadical(start) + keyRadical(end) + ")";
  }
  StrokeEcho += piece;
  Caption = StrokeEcho;
  // With no input method to type into, the caption goes on saying so.
  if (!editPadInputMethod_.Unavailable().empty()) Caption = editPadInputMethod_.Unavailable();
  window_.SetCaption(Caption);
}

void ZelFrm::SendKeystrokes(const std::string& keys) {
  editPadInputMethod_.Type(keys, [this](const std::string& held) {
    Guarded("typing " + held, [&] {
      if (services_.keys) services_.keys(held);
    });
  });
}

// Rewrites the caller's string, so a pick slot passed in keeps the short form: "+1" becomes "1",
// "{pgdn}+2" becomes "{pgdn}2", and a bare "{pgdn}" stays whole.
void ZelFrm::SendPickKeys(std::string& keys) {
  if (keys.size() == 2 && keys[0] == '+')
    keys = keys.substr(1);
  else if (keys.size() >= 6 && keys.compare(0, 6, "{pgdn}") == 0 && keys.size() > 6)
    keys = "{pgdn}" + keys.substr(keys.size() - 1);
  SendKeystrokes(keys);
}

void ZelFrm::ResetComposition() {
  ResetCode();
  ResetStrokeRecords();
  ResetEcho();
}

void ZelFrm::FullReset() {
  ResetComposition();
  ReplayTokens.clear();
}

void ZelFrm::DropComposition() {
  FullReset();
  Caption = kZelFrmTitle;
  window_.SetCaption(Caption);
}

}  // namespace korvane::pelmora
