// The application: creates the main window and shows it at its start place.
#pragma once

#include <memory>

#include "quenda3/frame/MainFrame.h"

namespace korvane {

class CMyQuenda3App {
 public:
  CMyQuenda3App(KeyOutput& keys, WindowHost& host, Launcher& launcher)
      : keys_(keys), host_(host), launcher_(launcher) {}

  // Constructs the main window, creates it, sets its caption and shows it on
  // top at its home position. False when the window could not be created.
  bool InitInstance();

  // The main window, once InitInstance has constructed it.
  CMainFrame* MainFrame() const { return frame_.get(); }

 private:
  KeyOutput& keys_;
  WindowHost& host_;
  Launcher& launcher_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace korvane
