// The Qt window of ZelFrm: draws the form's labels (the grid picture
// included) from the bottom of the stacking order up, hands the mouse
// events of the label under the pointer to the form (the pressed label keeps
// the mouse until the release), and holds the edit pad Text1.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include "pelmora/app/EditPadText.h"
#include "pelmora/forms/ZelFrm.h"

namespace korvane::pelmora {

class InputMethodFocus;

class ZelView : public QWidget, public ZelFrmWindow, public Form {
  Q_OBJECT
 public:
  ZelView(ZelFrmServices services, LoadedForms& forms);
  ~ZelView() override;

  // Shows the pad without waiting, loading it when it is not loaded.
  void ShowPad();

  const ZelFrm& Model() const { return form_; }

  // ZelFrmWindow
  std::pair<double, double> Position() override;
  bool MoveTo(double leftTwips, double topTwips) override;
  std::pair<double, double> ClientSize() override;
  std::pair<double, double> ScreenSize() override;
  void SetCaption(const std::string& caption) override;
  void PlaceEditPad(const TwipsRect& rect) override;
  std::string EditText() override;
  void SetEditText(const std::string& text) override;
  void PutCaretAtEnd() override;
  void ReplaceSelection(const std::string& text) override;
  void Hide() override { hide(); }
  void Repaint() override { update(); }
  void ShowMessage(const std::string& text) override;

  // Makes sure that keys typed now reach the edit pad: activates the window
  // and focuses the edit pad when they do not have the focus, and waits
  // for the window manager to hand it over. False (reported once on stderr) when the
  // edit pad does not get it, so that the keys would land elsewhere.
  bool EnsureEditPadFocus();

  // Form
  void Unload() override { close(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TwipsScale Scale() const;
  // The pointer in twips relative to the pressed label.
  std::pair<double, double> InPressed(const QPointF& global) const;
  void PaintGridPicture(QPainter& p, const QRect& area);

  ZelFrm form_;
  LoadedForms& forms_;
  QPlainTextEdit* text1_;
  EditPadText* text1Text_;
  InputMethodFocus* focus_ = nullptr;  // the edit pad's focus watch
  bool loaded_ = false;
  // The label that holds the mouse between a press and its release.
  std::string pressedName_;
  int pressedIndex_ = -1;
  TwipsRect pressedRect_;
  bool focusReported_ = false;
  // A left press on the edit pad that the view kept from it while the input
  // method was composing; its release is kept too.
  bool pressWhileComposing_ = false;
  // Qt's second release of a double click comes next.
  bool afterDoubleClick_ = false;
  // The pad's place was saved since it was last shown.
  bool originPlaced_ = false;
};

}  // namespace korvane::pelmora
