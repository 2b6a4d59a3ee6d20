// The keys beside the shape-code grid: the special key (copy mode),
// Backspace/Clear, Esc/Enter, help and the word file, the word key, and the
// key to the pinyin pad.
#include "pelmora/forms/ZelFrm.h"

#include "pelmora/forms/ZelFrmParts.h"
#include "shapecode/StrokeTokens.h"

namespace korvane::pelmora {

namespace sc = korvane::shapecode;
using namespace zel;

// --- the function keys -------------------------------------------------------------

namespace {
// A release over the key itself (all keys are 405 twips high).
bool InsideKey(double x, double y, double width) { return ReleasedOnKey(x, y, width, 405); }

void DropLast(std::string& s, size_t n) { s.resize(s.size() >= n ? s.size() - n : 0); }
}  // namespace

void ZelFrm::Label7MouseDown(int button) {
  if (button == kLeftButton) {
    StartCell = std::string(sc::kSpecialToken);
    StartCells += StartCell;
    StartStroke();
  } else {
    PickFirstCandidate();
    FullReset();
  }
  PressedKey = "l7";
  ShowHeld(controls_, kSpecialKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label7MouseUp(int button, double x, double y) {
  if (PressedKey == "l7") {
    if (InsideKey(x, y, 605)) {
      if (button == kLeftButton && AwaitsEnd(StartCells, EndCells)) {
        Guarded("the special key", [&] {
          EndCell = std::string(sc::kSpecialToken);
          StrokeKinds += "l";
          EndCells += EndCell;
          EchoStrokeInCaption(StartCell, EndCell);
          SendComposition(std::string(sc::kSpecialToken));
          LookupHints(CompositionCode);
        });
      } else if (AwaitsEnd(StartCells, EndCells)) {
        // Released with another button: no token, and the start that the
        // press recorded goes again.
        DropLast(StartCells, 2);
      }
    } else {
      Guarded("the copy mode", [&] {
        // The press recorded a start that no stroke ends: it goes again,
        // so that the stroke records stay in step.
        if (AwaitsEnd(StartCells, EndCells)) DropLast(StartCells, 2);
        if (CopyToClipboard) {
          SetCaptionOf(Mutable("Label6", 72), "编辑");
          CopyToClipboard = false;
        } else {
          SetCaptionOf(Mutable("Label6", 72), "拷贝");
          CopyToClipboard = true;
          services_.clipboard.SetText(window_.EditText());
        }
      });
    }
  }
  ShowHeld(controls_, kSpecialKeyFace, false);
  window_.Repaint();
}

void ZelFrm::Label8MouseDown(int button) {
  if (button != kLeftButton) {
    PickFirstCandidate();
    FullReset();
  }
  PressedKey = "l8";
  ShowHeld(controls_, kBackspaceKeyFace, true);
  window_.Repaint();
}

void ZelFrm::EraseLastToken() {
  // The IME's letters of the last token.
  if (TypedImeKeys.empty()) {
    SendKeystrokes("{BS}");
    std::string suffix = ImeKeySuffix;
    FullReset();
    ImeKeySuffix = suffix;
    SendKeystrokes("{ESC}");
  } else {
    char d = ImeKeyLengths.empty() ? '\0' : ImeKeyLengths.back();
    if (d == '1' || d == '2') {
      SendKeystrokes("{BS}");
      DropLast(TypedImeKeys, 1);
      DropLast(ImeKeyLengths, 1);
      if (d == '2') {
        SendKeystrokes("{BS}");
        DropLast(TypedImeKeys, 1);
      }
    } else {
      SendKeystrokes("{BS}");
      EmptyCodeAndRecords();
    }
  }
  // Its characters in the composition code, and its entry in the stroke
  // records.
  if (!CompositionCode.empty()) {
    char t = TokenLengths.empty() ? '\0' : TokenLengths.back();
    if (t == '2' || t == '3') {
      DropLast(CompositionCode, static_cast<size_t>(t - '0'));
      DropLast(TokenLengths, 1);
      DropLast(StartCells, 2);
      DropLast(EndCells, 2);
      DropLast(StrokeKinds, 1);
    } else {
      EmptyCodeAndRecords();
    }
  }
}

void ZelFrm::EmptyCodeAndRecords() {
  ResetCode();
  ResetStrokeRecords();
}

void ZelFrm::Label8MouseUp(int button, double x, double y) {
  if (button == kLeftButton && PressedKey == "l8") {
    Guarded("the Backspace key", [&] {
      if (InsideKey(x, y, 605)) {
        EraseLastToken();
        // The hints follow the shorter composition (none: the hints clear
        // and the pick slots go back to the first candidate).
        LookupHints(CompositionCode);
      } else {
        // Clear: the whole edit pad.
        const size_t n = CharacterCount(window_.EditText());
        for (size_t i = 0; i < n; ++i) SendKeystrokes("{BS}");
        ResetComposition();
      }
    });
  }
  ShowHeld(controls_, kBackspaceKeyFace, false);
  if (TypedImeKeys.empty()) {
    for (size_t i = 0; i < ImeKeySuffix.size(); ++i) SendKeystrokes("{BS}");
    ImeKeySuffix.clear();
  }
  window_.Repaint();
}

void ZelFrm::Label12MouseDown() {
  PressedKey = "l12";
  ShowHeld(controls_, kEscKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label12MouseUp(int button, double x, double y) {
  if (button == kLeftButton && PressedKey == "l12") {
    if (InsideKey(x, y, 605)) {
      FullReset();
      SendKeystrokes("{ESC}");
      ResetKeyColours();
    } else {
      SendKeystrokes("{ENTER}");
    }
  } else if (button != kLeftButton) {
    PickFirstCandidate();
    FullReset();
  }
  ShowHeld(controls_, kEscKeyFace, false);
  window_.Repaint();
}

void ZelFrm::Label16MouseDown() {
  PressedKey = "l16";
  ShowHeld(controls_, kHelpKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label16MouseUp(double x, double y) {
  if (PressedKey != "l16") return;
  if (!InsideKey(x, y, 210)) Guarded("the word file", [&] { OpenWordFile(); });
  ShowHeld(controls_, kHelpKeyFace, false);
  window_.Repaint();
}

void ZelFrm::Label19MouseDown() {
  PressedKey = "l19";
  ShowHeld(controls_, kWordKeyFace, true);
  window_.Repaint();
}

void ZelFrm::Label19MouseUp(double x, double y) {
  if (PressedKey == "l19" && !InsideKey(x, y, 210)) SendKeystrokesAndWait("^{~}");
  ShowHeld(controls_, kWordKeyFace, false);
  window_.Repaint();
}

void ZelFrm::SendKeystrokesAndWait(const std::string& keys) {
  editPadInputMethod_.Type(keys, [this](const std::string& held) {
    Guarded("typing " + held, [&] {
      if (services_.keysAndWait) services_.keysAndWait(held);
    });
  });
}

// --- the pinyin key ---------------------------------------------------------------

void ZelFrm::LabelpyMouseDown() {
  PressedKey = "py";
  ShowHeld(controls_, kPinyinKeyFace, true);
  window_.Repaint();
}

void ZelFrm::LabelpyMouseUp() {
  if (PressedKey != "py") return;
  Guarded("handing the text to the pinyin pad", [&] {
    services_.clipboard.Clear();
    services_.clipboard.SetText(window_.EditText());
  });
  Guarded("showing the pinyin pad", [&] {
    if (services_.showPinyinPad) services_.showPinyinPad(services_.clipboard.Text());
  });
  Guarded("hiding the shape-code pad", [&] { window_.Hide(); });
  ShowHeld(controls_, kPinyinKeyFace, false);
  window_.Repaint();
}

}  // namespace korvane::pelmora
