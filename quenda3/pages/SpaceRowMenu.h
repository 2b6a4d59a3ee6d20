// The page menu on the Space row of the eleven-column boards (拼2, 英2) and
// of the standard keyboard: the pages in the order of its cells, left to
// right. The labels drawn over them follow the same order
// (PageMenuLabels, quenda3/frame/KeyLabelTables.h).
#pragma once

#include <array>

#include "quenda3/frame/FrameState.h"

namespace korvane {

inline constexpr std::array<PageId, 8> kSpaceRowMenu = {
    PageId::PinyinPY3,        PageId::English2, PageId::English1, PageId::Pinyin2,
    PageId::StandardKeyboard, PageId::Pinyin1,  PageId::Radical,  PageId::Keypad};

}  // namespace korvane
