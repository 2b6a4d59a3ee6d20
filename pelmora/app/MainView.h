// The Qt window of frmMain: menu bar and toolbar from the form's tables, the
// status bar panels, the Open dialog and the About box; events go to FrmMain.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMargins>
#include <QTimer>
#include <optional>

#include "pelmora/forms/FrmMain.h"

namespace korvane::pelmora {

class MainView : public QMainWindow, public FrmMainWindow, public Form {
  Q_OBJECT
 public:
  MainView(Settings& settings, Launcher& launcher, Pads& pads, LoadedForms& forms);
  ~MainView() override;

  // Loads the form (placing it from the settings) and shows it.
  void LoadAndShow();

  TwipsScale Scale() override;
  std::vector<PixelRect> Screens() override;
  void Place(const PixelRect& bounds) override;
  PixelRect Bounds() override;
  WindowState State() override;
  std::string ChooseOpenFile(const std::string& title, const std::string& filterDescription,
                             const std::vector<std::string>& patterns) override;
  void ShowMessage(const std::string& title, const std::string& text) override;
  void Close() override { close(); }
  void Unload() override { close(); }

 signals:
  // The window's frame is known and the window fitted into it: outer is
  // where the frame stands (the bounds placed). Until then Qt's own idea of
  // the frame (frameGeometry) may be that of an earlier size or place.
  void FrameSettled(const QRect& outer);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  void UpdateStatusBar();
  // Once the window manager has framed the window, sizes it so that its
  // outer size (frame included) is the placed one.
  void FitFrame();

  FrmMain form_;
  LoadedForms& forms_;
  QLabel* statusPanels_[3] = {};
  QTimer clock_;
  bool unloaded_ = false;
  // The outer bounds Place asked for, until the frame is known.
  PixelRect placed_;
  bool framePending_ = false;
  QTimer frameWatch_;
};

}  // namespace korvane::pelmora
