// A pinyin pad over a recording window, keystroke sender, clipboard and
// input-method switch.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pelmora/pinyin/Pelmo.h"

namespace korvane::pelmora {

// Puts the real pad between fakes that record what it does: a test sends pointer events or calls,
// then reads the window's moves and caption, the clipboard and the keys in `sent`. The fixture
// loads and sizes the pad before a test body runs, so tests start from a laid-out strip with the
// window at 300, 200 pixels. A test that sets `onKeys` can change the edit text while the pad is
// still typing.
class FakePelmoWindow : public PelmoWindow {
 public:
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  std::pair<double, double> Position() override { return {left * 15.0, top * 15.0}; }
  bool MoveTo(double l, double t) override {
    // The attempt is logged before a refusal, so tests can count moves that fail.
    moves.push_back({l, t});
    if (!movable) return false;
    // Whole pixels are kept: a move to 4450 twips stores 296, which Position gives back as 4440.
    left = static_cast<int>(l / 15);
    top = static_cast<int>(t / 15);
    return true;
  }
  std::pair<double, double> ClientSize() override { return {innerWidth, innerHeight}; }
  std::pair<double, double> ScreenSize() override { return {1280 * 15, 1024 * 15}; }
  std::string EditText() override { return text; }
  void SetEditText(const std::string& utf8) override { text = utf8; }
  void PutCaretAtEnd() override { ++caretsAtEnd; }
  void Hide() override { hidden = true; }

  std::string caption;
  int left = 300, top = 200;
  bool movable = true;
  std::vector<std::pair<double, double>> moves;
  double innerWidth = 6570, innerHeight = 2790;
  std::string text;
  int caretsAtEnd = 0;
  bool hidden = false;
};

class RecordingShapeCodePad : public ShapeCodePadOpener {
 public:
  bool Show() override {
    log.push_back("show");
    return present;
  }
  void SetEditText(const std::string& utf8) override { log.push_back("text:" + utf8); }
  bool present = true;
  std::vector<std::string> log;
};

class PelmoTest : public ::testing::Test {
 protected:
  PelmoTest()
      : pad(
            window, [this](const std::string& k) { Typed(k); }, clipboard, inputMethods,
            shapeCodePad) {
    pad.FormLoad();
    pad.FormResize(6570, 2790);
  }
  void Typed(const std::string& keys) {
    sent.push_back(keys);
    if (onKeys) onKeys(keys);
  }
  std::string SentJoined() const {
    std::string all;
    for (const auto& s : sent) all += s;
    return all;
  }
  // A stroke in client twips: a press, moves through the points, a release
  // at the last point.
  void Stroke(int button, std::pair<double, double> from,
              const std::vector<std::pair<double, double>>& through = {}) {
    pad.PointerPress(button, from.first, from.second);
    auto at = from;
    for (const auto& p : through) {
      pad.PointerMove(button, p.first, p.second);
      at = p;
    }
    pad.PointerRelease(button, at.first, at.second);
  }

  FakePelmoWindow window;
  FakeClipboard clipboard;
  FakeInputMethodSwitch inputMethods;
  RecordingShapeCodePad shapeCodePad;
  std::vector<std::string> sent;
  std::function<void(const std::string&)> onKeys;
  // Stays the last member: it is built from references to the fakes above, which must exist before
  // it and outlive it.
  Pelmo pad;
};

}  // namespace korvane::pelmora
