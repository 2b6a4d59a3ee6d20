// The Qt window of frmBrowser: toolbar, address panel and a Qt WebEngine
// view; events go to FrmBrowser, which the view serves as window and engine.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <optional>

#include "pelmora/forms/Forms.h"
#include "pelmora/forms/FrmBrowser.h"

class QWebEngineView;

namespace korvane::pelmora {

class BrowserView : public QWidget, public FrmBrowserWindow, public BrowserEngine, public Form {
  Q_OBJECT
 public:
  BrowserView(Settings& settings, LoadedForms& forms, const std::string& defaultStartAddress);
  ~BrowserView() override;

  // Shows the window beside the start window and loads the form.
  void LoadAndShow(const QRect& startWindowFrame);
  // The start window's frame has settled: the browser moves beside it,
  // unless the user has moved the browser since it showed.
  void StartFrameSettled(const QRect& startWindowFrame);

  // FrmBrowserWindow
  void SetCaption(const std::string& caption) override;
  void SetAddressList(const std::vector<std::string>& items, int selected) override;
  void SetAddressText(const std::string& text) override;
  void SetTimerEnabled(bool enabled) override;
  void ApplyLayout(const BrowserLayout& layout) override;

  // BrowserEngine
  void Navigate(const std::string& address) override;
  void GoBack() override;
  void GoForward() override;
  void Reload() override;
  void Stop() override;
  std::string LocationName() override;
  std::string LocationAddress() override;
  bool Busy() override { return busy_; }

  // Form
  void Unload() override { close(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Enter in the address box navigates to its text (once: the box's own
  // handling of Enter does not run).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TwipsScale Scale() const;
  QRect ToPixels(const TwipsRect& r) const;

  FrmBrowser form_;
  LoadedForms& forms_;
  QToolBar* toolbar_;
  QWidget* addressPanel_;
  QLabel* addressLabel_;
  QComboBox* addressBox_;
  QWebEngineView* web_;
  QTimer timer_;
  std::optional<BrowserBeside> beside_;
  bool busy_ = false;
  bool loaded_ = false;
};

}  // namespace korvane::pelmora
