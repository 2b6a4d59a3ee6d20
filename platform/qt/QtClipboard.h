// The clipboard of the Qt application (its text format).
#pragma once

#include "platform/Clipboard.h"

namespace korvane {

class QtClipboard : public Clipboard {
 public:
  void Clear() override;
  void SetText(const std::string& utf8) override;
  std::string Text() override;
};

}  // namespace korvane
