// The main window: one fixed-size tool window with the help band, the button
// bar and the two calculator panels (lines panel Pan1, traffic panel Pan2),
// built from the layout table. Its handlers carry the layout's names.
#pragma once

#include <QWidget>
#include <map>

#include "calc/calculator_view.h"

namespace lignomat {

class NumericEdit;

class TForm1 : public QWidget, public CalculatorView {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Event handlers, bound to their controls when the window is built. A
  // failure leaving one goes to the error report.
  void FormCreate(QObject* Sender);
  void btn1Click(QObject* Sender);
  void Btn2Click(QObject* Sender);
  void btnCalcClick(QObject* Sender);
  void BtnCalcErlClick(QObject* Sender);
  void TxtErlangKeyUp(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);

  void CalculateLinesPanel();

  bool IsChecked(Radio radio) const override;
  std::u16string Text(Field field) const override;
  void SetText(Field field, const std::u16string& text) override;
  void ShowInformation(const std::u16string& text) override;

  // The control of a layout name, nullptr when there is none.
  QWidget* Control(const QString& name) const;
  template <class T>
  T* ControlAs(const QString& name) const {
    return qobject_cast<T*>(Control(name));
  }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <class Handler>
  void Guarded(Handler&& handler);
  void BindEvents();
  NumericEdit* FieldEdit(Field field) const;

  std::map<QString, QWidget*> controls_;
  bool placed_ = false;
};

// The application's main window, while it exists.
extern TForm1* Form1;

}  // namespace lignomat
