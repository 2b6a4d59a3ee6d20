// Recording WindowHost for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/WindowHost.h"

namespace korvane {

class FakeWindowHost : public WindowHost {
 public:
  int FullScreenWidth() override { return fullWidth; }
  int FullScreenHeight() override { return fullHeight; }
  Rect WorkArea() override { return workArea; }
  void SetCaption(const std::string& gbk) override {
    caption = gbk;
    captions.push_back(gbk);
  }

  int fullWidth = 1024;
  int fullHeight = 738;
  Rect workArea{0, 0, 1024, 740};
  std::string caption;
  std::vector<std::string> captions;
};

}  // namespace korvane
