// Pages, size presets, key-cell sizes and the paint of the whole window.
#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

// Colour of the grid lines and the stroke guides.
constexpr COLORREF kGridColour = 0xC0FFC0;

// Smallest window of the size presets.
constexpr int kMinWindowWidth = 136;
constexpr int kMinWindowHeight = 80;

}  // namespace

// The page's cells, and the symbol bar of the pages that show their own list
// in it, follow the page at once: painting only reads them.
void CMainFrame::SetPage(int page) {
  for (int k = 0; k < 10; ++k) PageFlags[k] = 0;
  PageFlags[page] = 1;
  FitAnchorToBoard();
  ComputeKeyCells();
  if (page == StandardKeyboardPage) ShowTypedLine();
  if (page == StockKeypadPage) RebuildSymbolBar();
}

int CMainFrame::ShownPage() const {
  for (int k = 0; k < 10; ++k) {
    if (PageFlags[k] == 1) return k;
  }
  return -1;
}

void CMainFrame::ComputeKeyCells() {
  int ch = Host.ClientRect().Height();
  if (IsPage(StandardKeyboardPage)) {
    CellHeight = (StandardComposeChinese == 1 || StandardComposeEnglish == 1) ? ch / 6 : ch / 5;
    CellWidth = WindowWidth / 17;
    if (CellWidth >= 30) CellWidth -= SizePreset == 0 ? 1 : 2;
  } else if (IsPage(KeypadPage)) {
    CellHeight = ch >> 2;
    CellWidth = WindowWidth / 5;
  } else if (IsPage(StockKeypadPage)) {
    CellHeight = ch / 3;
    CellWidth = WindowWidth >> 3;
    if (CellWidth <= 15) CellWidth += 1;
  } else if (IsPage(RadicalPage)) {
    CellHeight = ch / 3;
    CellWidth = WindowWidth / 10;
  } else if (IsPage(Pinyin2Page) || IsPage(English2Page)) {
    CellHeight = ch / 5;
    CellWidth = WindowWidth / 11;
  } else if (IsPage(PinyinPY3Page) || IsPage(English1Page) || IsPage(Pinyin1Page)) {
    CellHeight = ch / 6;
    CellWidth = WindowWidth / 10;
  }
  // The bars of these pages place their characters in fine units: they
  // follow the cells at once, not only at the next pointer event.
  const int page = ShownPage();
  if (page == StandardKeyboardPage || page == StockKeypadPage ||
      (page >= PinyinPY3Page && page <= Pinyin1Page))
    UpdateFineUnits();
}

void CMainFrame::CycleWindowSize() {
  SizePreset = SizePreset + 1;
  if (SizePreset >= 6 || SizePreset < 0) SizePreset = 0;
  switch (SizePreset) {
    case 0:
      WindowWidth = Host.FullScreenWidth();
      WindowHeight = Host.FullScreenHeight() >> 1;
      WindowX = 0;
      WindowY = Host.FullScreenHeight() >> 1;
      break;
    case 1:
      WindowWidth = Host.FullScreenWidth() >> 1;
      WindowHeight = Host.FullScreenHeight() >> 2;
      WindowX = WindowWidth - (WindowWidth >> 1);
      WindowY = Host.FullScreenHeight() - WindowHeight;
      break;
    case 2:
      WindowWidth = Host.FullScreenWidth();
      WindowHeight = Host.FullScreenHeight() >> 2;
      WindowX = 0;
      WindowY = Host.FullScreenHeight() - WindowHeight;
      break;
    case 3:
      WindowWidth = Host.FullScreenWidth() >> 1;
      WindowHeight = Host.FullScreenHeight() >> 3;
      WindowX = 0;
      WindowY = Host.FullScreenHeight() - WindowHeight;
      break;
    case 4:
      WindowWidth = Host.FullScreenWidth() >> 2;
      WindowHeight = Host.FullScreenHeight() >> 3;
      WindowX = WindowWidth;
      WindowY = Host.FullScreenHeight() - WindowHeight;
      break;
    default:
      WindowWidth = Host.FullScreenWidth() >> 3;
      WindowHeight = Host.FullScreenHeight() >> 3;
      WindowX = (Host.FullScreenWidth() >> 1) - (Host.FullScreenWidth() >> 1) / 2;
      WindowY = Host.FullScreenHeight() - WindowHeight;
      break;
  }
  // The position above comes from the size before this floor.
  if (WindowWidth <= kMinWindowWidth) WindowWidth = kMinWindowWidth;
  if (WindowHeight <= kMinWindowHeight) WindowHeight = kMinWindowHeight;
  // The cells divide the client area of the new size: the window takes it
  // first, so that the client height read is no longer the old one.
  Host.MoveWindow(WindowX, WindowY, WindowWidth, WindowHeight, true);
  ComputeKeyCells();
}

void CMainFrame::OnSize() {
  ComputeKeyCells();
  Host.Invalidate();
}

bool CMainFrame::OnEraseBkgnd(Canvas& dc) {
  // Each painter draws every pixel it needs; nothing clears the image first.
  // Painting reads the state and changes none of it.
  if (IsPage(StandardKeyboardPage)) {
    DrawStandardKeyboardPage(dc);
    FillBottomRowBandWide(dc);
    PaintSymbolBar(dc);
  } else if (IsPage(KeypadPage)) {
    DrawKeypadPage(dc);
  } else if (IsPage(StockKeypadPage)) {
    DrawStockKeypadPage(dc);
    PaintStockBar(dc);
  } else if (IsPage(RadicalPage)) {
    DrawRadicalPage(dc);
  } else if (IsPage(PinyinPY3Page) || IsPage(Pinyin1Page)) {
    DrawPinyinTenColumnPage(dc);
  } else if (IsPage(Pinyin2Page)) {
    DrawPinyin2Page(dc);
  } else if (IsPage(English2Page)) {
    DrawEnglish2Page(dc);
  } else if (IsPage(English1Page)) {
    DrawEnglish1Page(dc);
  }
  DrawGridLines(dc);
  return true;
}

void CMainFrame::DrawGridLines(Canvas& dc) {
  for (int k = 1; k <= 5; ++k) dc.FillSolidRect(0, k * CellHeight, WindowWidth, 1, kGridColour);
}

void CMainFrame::DrawStrokeGuides(Canvas& dc) {
  int a = AnchorCell.column;
  int w = CellWidth;
  int h = CellHeight;
  dc.FillSolidRect((a + 3) * w - 2, 2 * h, 2, 2 * h, kGridColour);
  dc.FillSolidRect((a - 2) * w - 2, 2 * h, 2, 2 * h, kGridColour);
}

}  // namespace korvane
