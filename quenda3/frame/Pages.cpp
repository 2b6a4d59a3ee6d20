// Pages, size presets, key-cell sizes and the paint of the whole window.
#include <iterator>
#include <ostream>

#include "quenda3/frame/MainFrame.h"
#include "quenda3/frame/Palette.h"

namespace korvane {

namespace {

// Colour of the grid lines and the stroke guides.

// Smallest window of the size presets.
constexpr int kMinWindowWidth = 136;
constexpr int kMinWindowHeight = 80;

}  // namespace

PageId PageOfNumber(int number) {
  if (number >= 0 && number <= 3) return static_cast<PageId>(number);
  if (number >= 5 && number <= 9) return static_cast<PageId>(number - 1);
  return PageId::NoPage;
}

namespace {

// Every PageId with its name, in enumerator order, NoPage last: a page added
// to PageId without its row here does not compile.
struct NamedPage {
  PageId page;
  const char* name;
};
constexpr NamedPage kPageNames[] = {
    {PageId::StandardKeyboard, "StandardKeyboard"},
    {PageId::Keypad, "Keypad"},
    {PageId::StockKeypad, "StockKeypad"},
    {PageId::Radical, "Radical"},
    {PageId::PinyinPY3, "PinyinPY3"},
    {PageId::Pinyin2, "Pinyin2"},
    {PageId::English2, "English2"},
    {PageId::English1, "English1"},
    {PageId::Pinyin1, "Pinyin1"},
    {PageId::NoPage, "NoPage"},
};
constexpr bool NamesFollowThePageIds() {
  if (std::size(kPageNames) != kPageCount + 1) return false;
  for (std::size_t i = 0; i < std::size(kPageNames); ++i) {
    if (PageIndexOf(kPageNames[i].page) != i) return false;
  }
  return true;
}
static_assert(NamesFollowThePageIds(), "kPageNames needs one row per PageId, in enumerator order");

}  // namespace

const char* PageName(PageId page) {
  const std::size_t index = PageIndexOf(page);
  return index < std::size(kPageNames) ? kPageNames[index].name : "InvalidPage";
}

std::ostream& operator<<(std::ostream& out, PageId page) { return out << PageName(page); }

Page* CMainFrame::PageObject(PageId page) const {
  const std::size_t index = PageIndexOf(page);
  return index < Pages.size() ? Pages[index].get() : nullptr;
}

PageTraits CMainFrame::ShownTraits() const {
  const Page* page = PageObject(ShownPage());
  return page != nullptr ? page->Traits() : PageTraits{};
}

void CMainFrame::ReplacePage(std::unique_ptr<Page> page) {
  const PageId id = page->Id();
  Pages[PageIndexOf(id)] = std::move(page);
}

// The page's cells follow the page at once, and the page's own extras (the
// symbol bar it fills) come after them: painting only reads them.
void CMainFrame::ShowPage(PageId page, PageSwitch how) {
  ShownPageId = page;
  FitAnchorToBoard();
  ComputeKeyCells();
  if (Page* shown = PageObject(page)) shown->Enter(*this, how);
  if (how != PageSwitch::InPlace)
    Host.MoveWindow(WindowX, WindowY, WindowWidth, WindowHeight, true);
}

void CMainFrame::CompletePhrase() {
  EndShiftLatchAfterPick();
  const Page* shown = PageObject(ShownPage());
  const PageId next = shown != nullptr ? shown->PageAfterPhrase(*this) : PageId::NoPage;
  if (next != PageId::NoPage) ShowPage(next, PageSwitch::Key);
}

void PageHost::LeaveStandardCompose() {
  if (StandardComposeChinese != 1 && StandardComposeEnglish != 1) return;
  const PageId letters = StandardComposeChinese == 1 ? PageId::Pinyin1 : PageId::English1;
  StandardComposeChinese = 0;
  StandardComposeEnglish = 0;
  ShowPage(letters);
  // The symbol face, still open, shows the page's own symbols from here on.
  if (SymbolFace == 1) Bars().RebuildSymbolBar();
}

void CMainFrame::ComputeKeyCells() {
  const Page* page = PageObject(ShownPage());
  if (page == nullptr) return;
  const Rect client = Host.ClientRect();
  const CellSize size = page->CellSizeFor(*this, client.Width(), client.Height());
  CellWidth = size.width;
  CellHeight = size.height;
  // The bars of these pages place their characters in fine units: they
  // follow the cells at once, not only at the next pointer event.
  if (page->UsesFineUnits()) UpdateFineUnits();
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
  if (const Page* page = PageObject(ShownPage())) page->Paint(*this, dc);
  DrawGridLines(dc);
  return true;
}

void PageHost::DrawGridLines(Canvas& dc) const {
  for (int k = 1; k <= 5; ++k) dc.FillSolidRect(0, k * CellHeight, WindowWidth, 1, kGridLines);
}

void PageHost::DrawStrokeGuides(Canvas& dc) const {
  int a = AnchorCell.column;
  int w = CellWidth;
  int h = CellHeight;
  dc.FillSolidRect((a + 3) * w - 2, 2 * h, 2, 2 * h, kGridLines);
  dc.FillSolidRect((a - 2) * w - 2, 2 * h, 2, 2 * h, kGridLines);
}

}  // namespace korvane
