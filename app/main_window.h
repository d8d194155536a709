// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: one fixed-size tool window with the help band, the button
// bar and the two calculator panels (the lines panel and the traffic panel),
// built from the layout table. It holds the two number settings: the user's
// format, for reading and writing numbers, and the system default locale's,
// for the keystroke filter.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <memory>
#include <string>

#include "numtext/number_format.h"
#include "window_controls.h"

namespace lignomat {

struct NumberFormats {
  NumberFormat user;    // rebuilt when the system announces a settings change
  NumberFormat system;  // read once, when the window is created
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(const NumberFormats& formats, QWidget* parent = nullptr);
  ~MainWindow() override;

  const WindowControls& Controls() const { return controls_; }
  const NumberFormats& Formats() const { return formats_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Event handlers, bound to their controls when the window is built. A
  // failure leaving one goes to the error report.
  void OnShowTrafficPanelClicked();
  void OnShowLinesPanelClicked();
  void OnCalculateLinesClicked();
  void OnCalculateTrafficClicked();
  void OnFieldKeyReleased(NumericEdit* field);

  template <class Handler>
  void Guarded(Handler&& handler);
  void BindEvents();
  void RefreshUserFormat();
  void ShowRefusal(const std::u16string& message);

  WindowControls controls_;
  NumberFormats formats_;
  double scale_ = 1;
  bool placed_ = false;
  std::unique_ptr<QAbstractNativeEventFilter> settingsChange_;  // Windows: the settings-change broadcast
};

}  // namespace lignomat
