/*
 * Adds each report to the parts gathered so far, then puts their joined text on the clipboard and
 * their count in the caption.
 */
#include "platform/x11/UndeliveredNotice.h"

#include <string>

#include "platform/Gbk.h"

namespace korvane {

void UndeliveredNotice::Tell(const UndeliveredText& lost, Clock::time_point at) {
  parts_.Add(lost, at);
  if (!parts_.Text().empty()) clipboard_.SetText(parts_.Text());
  window_.SetCaption(Utf8ToCp936("未输入的 " + std::to_string(parts_.Count()) +
                                 (parts_.Text().empty() ? " 个字" : " 个字已放入剪贴板")));
}

}  // namespace korvane
