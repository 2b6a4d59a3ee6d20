#include "quenda3/frame/MainFrame.h"

namespace korvane {

CMainFrame::CMainFrame(KeyOutput& keys, WindowHost& host, Launcher& launcher)
    : Keys(keys), Host(host), Programs(launcher) {}

CMainFrame::~CMainFrame() = default;

}  // namespace korvane
