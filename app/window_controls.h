// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the main window that its handlers use, as the layout
// builds them. Each member's layout row (app/layout_data.cpp) gives the
// control's object name.
#pragma once

class QFrame;
class QPushButton;
class QRadioButton;

namespace lignomat {

class NumericEdit;

struct WindowControls {
  QFrame* linesPanel = nullptr;    // traffic, loss and lines: two given, the third computed
  QFrame* trafficPanel = nullptr;  // calls and duration give the traffic
  // Which quantity the lines panel computes.
  QRadioButton* computeTrafficRadio = nullptr;
  QRadioButton* computeLossRadio = nullptr;
  QRadioButton* computeLinesRadio = nullptr;
  // The lines panel's fields.
  NumericEdit* trafficField = nullptr;
  NumericEdit* lossField = nullptr;
  NumericEdit* linesField = nullptr;
  // The traffic panel's fields: its read-only result and its two inputs.
  NumericEdit* trafficResultField = nullptr;
  NumericEdit* callsField = nullptr;
  NumericEdit* durationField = nullptr;
  // The "OK" buttons of the two panels.
  QPushButton* calculateLinesButton = nullptr;
  QPushButton* calculateTrafficButton = nullptr;
  // The button bar.
  QPushButton* showTrafficPanelButton = nullptr;
  QPushButton* showLinesPanelButton = nullptr;
};

}  // namespace lignomat
