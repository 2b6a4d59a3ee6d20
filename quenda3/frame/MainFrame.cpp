#include "quenda3/frame/MainFrame.h"

namespace korvane {

// The stock list file, in the current directory.
static const char kStockListFile[] = "股票.txt";

// The companion program, looked up by the launcher.
static const char kCompanionProgram[] = "pelmora";

// Every member starts at the initial value its declaration gives; the
// constructor adds the first page, the home position, the stock list, the
// symbol bar's first lines and the companion program. The window does not exist yet: PreCreateWindow creates it.
CMainFrame::CMainFrame(KeyOutput& keys, WindowHost& host, Launcher& launcher)
    : PageHost(keys, host), Pages(MakePages()), Programs(launcher) {
  const Rect workArea = Host.WorkArea();
  ShowPage(PageId::Pinyin1);
  WindowX = 0;
  WindowY = (2 * Host.FullScreenHeight() - workArea.Height()) >> 1;
  LoadStockQuickList(kStockListFile);
  bars_->RebuildSymbolBar();
  bars_->SetTypedLine("send keys");
  bars_->ShowTypedLine();
  // A program that cannot be started is reported by the launcher; the window
  // works without it.
  Programs.Start(kCompanionProgram, {});
}

CMainFrame::~CMainFrame() = default;

// ---------------------------------------------------------------------------
// What the composer asks of the window.

void CMainFrame::ShowWindowCaption(const CString& text) { Host.SetCaption(text); }

}  // namespace korvane
