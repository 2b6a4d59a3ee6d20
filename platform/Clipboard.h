// The desktop clipboard in text format (UTF-8 here).
#pragma once

#include <string>
#include <vector>

namespace korvane {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void Clear() = 0;
  virtual void SetText(const std::string& utf8) = 0;
  // The clipboard's text, "" when it holds none.
  virtual std::string Text() = 0;
};

// Recording clipboard for tests: the text, and every call as "clear" or "set:<text>".
class FakeClipboard : public Clipboard {
 public:
  void Clear() override {
    text.clear();
    calls.push_back("clear");
  }
  void SetText(const std::string& utf8) override {
    text = utf8;
    calls.push_back("set:" + utf8);
  }
  std::string Text() override { return text; }
  std::string text;
  std::vector<std::string> calls;
};

}  // namespace korvane
