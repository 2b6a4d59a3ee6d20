// Start-up: the window's start size and creation, and the stock list file.
#include <fstream>

#include "quenda3/frame/MainFrame.h"

namespace korvane {

bool CMainFrame::PreCreateWindow() {
  WindowWidth = Host.FullScreenWidth();
  WindowHeight = Host.FullScreenHeight() >> 1;
  if (!Host.CreateFrameWindow(WindowWidth, WindowHeight)) return false;
  // The first page was set before the window existed; its cells are computed
  // as soon as the window has its size, so that a mouse event that comes
  // before the first paint finds them.
  ComputeKeyCells();
  return true;
}

void CMainFrame::LoadStockQuickList(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (file) {
    std::string line;
    while (std::getline(file, line)) {
      // Line ends of either kind and every other control character (a stray
      // tab, an end-of-file mark) are dropped; an empty line stays an entry.
      std::string entry;
      entry.reserve(line.size());
      for (unsigned char c : line) {
        if (c >= 0x20 && c != 0x7F) entry.push_back(static_cast<char>(c));
      }
      StockQuickList.push_back(entry);
    }
  }
  if (StockQuickList.empty()) LoadDefaultStockList();
}

}  // namespace korvane
