// The controls of the main window that its handlers use, as the layout
// builds them.
#pragma once

class QFrame;
class QPushButton;
class QRadioButton;

namespace lignomat {

class NumericEdit;

struct WindowControls {
  QFrame* Pan1 = nullptr;  // the lines panel
  QFrame* Pan2 = nullptr;  // the traffic panel
  QRadioButton* radioErlang = nullptr;
  QRadioButton* radioBlocking = nullptr;
  QRadioButton* radioLines = nullptr;
  NumericEdit* TxtErlang = nullptr;
  NumericEdit* TxtBlocking = nullptr;
  NumericEdit* TxtLines = nullptr;
  NumericEdit* EdErlang = nullptr;
  NumericEdit* EdAppels = nullptr;
  NumericEdit* EdDuree = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* BtnCalcErl = nullptr;
  QPushButton* btn1 = nullptr;
  QPushButton* Btn2 = nullptr;
};

}  // namespace lignomat
