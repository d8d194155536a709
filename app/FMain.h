// The main window: one fixed-size tool window with the help band, the button
// bar and the two calculator panels (lines panel Pan1, traffic panel Pan2),
// built from the layout table. Its handlers carry the layout's names.
#pragma once

#include <QWidget>
#include <string>

#include "calc/lines_panel.h"
#include "window_controls.h"

namespace lignomat {

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);

  // Event handlers, bound to their controls when the window is built. A
  // failure leaving one goes to the error report.
  void FormCreate(QObject* Sender);
  void btn1Click(QObject* Sender);
  void Btn2Click(QObject* Sender);
  void btnCalcClick(QObject* Sender);
  void BtnCalcErlClick(QObject* Sender);
  void TxtErlangKeyUp(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);

  // Answers the lines panel from its radio buttons and fields: writes the
  // computed field or shows the message.
  void CalculateLinesPanel();

  const WindowControls& Controls() const { return controls_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <class Handler>
  void Guarded(Handler&& handler);
  void BindEvents();
  NumericEdit* EditOf(LinesField field) const;
  void ShowInformation(const std::u16string& text);

  WindowControls controls_;
  double scale_ = 1;
  bool placed_ = false;
};

}  // namespace lignomat
