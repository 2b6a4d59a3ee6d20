#include "quenda3/frame/App.h"

#include "quenda3/frame/KeyLabelTables.h"

namespace korvane {

bool CMyQuenda3App::InitInstance() {
  frame_ = std::make_unique<CMainFrame>(keys_, host_, launcher_);
  if (!frame_->PreCreateWindow()) {
    frame_.reset();
    return false;
  }
  host_.SetCaption(H218);  // the product title
  host_.ShowTopmost(frame_->WindowX, frame_->WindowY);
  return true;
}

}  // namespace korvane
