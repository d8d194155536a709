// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <exception>
#include <functional>
#include <utility>

#include "calc/calculators.h"
#include "layout.h"
#include "layout_builder.h"
#include "message_windows.h"
#include "numtext/exceptions.h"
#include "numtext/keystroke_filter.h"
#include "widgets.h"
#include "window_manager.h"
#include "window_placement.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include "settings_change_windows.h"
#endif

namespace lignomat {

namespace {

using C = WindowControls;

// The edit that holds each field a calculation reads or writes (the
// traffic: the lines panel's, where the traffic panel's result is copied
// too).
constexpr NumericEdit* C::*FieldOf(Field field) {
  switch (field) {
    case Field::Calls:
      return &C::callsField;
    case Field::Duration:
      return &C::durationField;
    case Field::Traffic:
      return &C::trafficField;
    case Field::Loss:
      return &C::lossField;
    case Field::Lines:
      break;
  }
  return &C::linesField;
}

// The lines panel's calculations, each with the radio button that chooses
// it. The buttons are asked in this order; the last calculation is the one
// left when no other button is checked (its own button is not read).
struct LinesCalculation {
  QRadioButton* C::*radio;
  const Calculator* calculator;
};
constexpr LinesCalculation kLinesCalculations[] = {
    {&C::computeTrafficRadio, FindCalculator("erlang")},
    {&C::computeLossRadio, FindCalculator("loss")},
    {&C::computeLinesRadio, FindCalculator("lines")},
};
constexpr const Calculator& kTrafficOfCalls = *FindCalculator("traffic");

const LinesCalculation& ChosenCalculation(const WindowControls& controls) {
  for (const LinesCalculation& calculation : kLinesCalculations) {
    if ((controls.*calculation.radio)->isChecked()) return calculation;
  }
  return std::end(kLinesCalculations)[-1];
}

std::u16string TextOf(const NumericEdit* field) {
  return field->text().toStdU16String();
}

#ifdef Q_OS_WIN
// Runs `onChange` on the system's settings-change broadcast and on
// "TaskbarCreated", as the application window receives them.
class SettingsChangeFilter : public QAbstractNativeEventFilter {
 public:
  explicit SettingsChangeFilter(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "windows_generic_MSG" && AnnouncesSettingsChange(static_cast<const MSG*>(message)->message))
      onChange_();
    return false;
  }

 private:
  std::function<void()> onChange_;
};
#endif

}  // namespace

MainWindow::MainWindow(const NumberFormats& formats, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      formats_(formats) {
  setObjectName(QString::fromUtf8(layout::kWindowName));
  setWindowTitle("Lignomat");
  setAutoFillBackground(true);
  QPalette silver = palette();
  silver.setColor(QPalette::Window, LayoutColour(layout::Colour::Silver, nullptr));
  setPalette(silver);

  const QScreen* screen = QGuiApplication::primaryScreen();
  scale_ = ApplyWindowFont(this, screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 96);
  controls_ = BuildLayout(this, scale_);
  // Outer size limits, applied through the design frame until the window
  // manager tells the real one.
  setFixedSize(ClientSize(layout::kWindow, scale_, DesignFrame(layout::kWindow, scale_)));

  BindEvents();
  controls_.showTrafficPanelButton->setFocus();  // the first control in tab order

#ifdef Q_OS_WIN
  settingsChange_ = std::make_unique<SettingsChangeFilter>([this] { RefreshUserFormat(); });
  qApp->installNativeEventFilter(settingsChange_.get());
#endif
}

MainWindow::~MainWindow() = default;  // a native event filter leaves the application as it is destroyed

template <class Handler>
void MainWindow::Guarded(Handler&& handler) {
  // No exception may unwind through Qt's frames: every handler ends here.
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorReport(QString::fromStdU16String(FailureMessage(failure)), this);
  } catch (...) {
    ShowErrorReport("Exception inconnue", this);
  }
}

void MainWindow::BindEvents() {
  using Click = void (MainWindow::*)();
  const std::pair<QPushButton*, Click> clicks[] = {
      {controls_.showTrafficPanelButton, &MainWindow::OnShowTrafficPanelClicked},
      {controls_.showLinesPanelButton, &MainWindow::OnShowLinesPanelClicked},
      {controls_.calculateLinesButton, &MainWindow::OnCalculateLinesClicked},
      {controls_.calculateTrafficButton, &MainWindow::OnCalculateTrafficClicked},
  };
  for (const auto& [button, handler] : clicks) {
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { Guarded([&] { (this->*handler)(); }); });
  }
  for (NumericEdit* field : findChildren<NumericEdit*>()) {
    connect(field, &NumericEdit::keyReleased, this,
            [this, field] { Guarded([&] { OnFieldKeyReleased(field); }); });
  }
}

void MainWindow::OnShowTrafficPanelClicked() {
  controls_.trafficPanel->show();
  controls_.linesPanel->hide();
}

void MainWindow::OnShowLinesPanelClicked() {
  controls_.linesPanel->show();
  controls_.trafficPanel->hide();
}

void MainWindow::OnCalculateLinesClicked() {
  const Calculator& chosen = *ChosenCalculation(controls_).calculator;
  const Answer answer = chosen.calculate(TextOf(controls_.*FieldOf(chosen.first)),
                                         TextOf(controls_.*FieldOf(chosen.second)), formats_.user);
  if (const auto* refusal = std::get_if<Refusal>(&answer)) return ShowRefusal(refusal->message);
  (controls_.*FieldOf(chosen.result))
      ->setProgramText(QString::fromStdU16String(std::get<std::u16string>(answer)));
}

void MainWindow::OnCalculateTrafficClicked() {
  const Answer answer =
      kTrafficOfCalls.calculate(TextOf(controls_.*FieldOf(kTrafficOfCalls.first)),
                                TextOf(controls_.*FieldOf(kTrafficOfCalls.second)), formats_.user);
  if (const auto* refusal = std::get_if<Refusal>(&answer)) return ShowRefusal(refusal->message);
  const QString traffic = QString::fromStdU16String(std::get<std::u16string>(answer));
  controls_.trafficResultField->setProgramText(traffic);
  controls_.trafficField->setProgramText(traffic);
}

void MainWindow::OnFieldKeyReleased(NumericEdit* field) {
  // Step 1: the saved index, not corrected afterwards for removed characters.
  const int saved = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
  // Steps 2 to 4: filter in the field's mode; an equal text is not written.
  const QString filtered = QString::fromStdU16String(FilterNumericText(
      field->text().toStdU16String(), field->wholeNumbersOnly(), formats_.system.decimalSeparator));
  if (filtered != field->text()) field->setProgramText(filtered);
  // Step 5: the caret back at the saved index, nothing selected.
  field->setCursorPosition(std::min<int>(saved, static_cast<int>(field->text().size())));
}

void MainWindow::RefreshUserFormat() {
  formats_.user = RefreshedUserNumberFormat();
}

void MainWindow::ShowRefusal(const std::u16string& message) {
  ShowInformation(QString::fromStdU16String(message), this);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // The native window exists and is not mapped yet: the frame is asked for,
  // then the size and position follow from the frame the window manager
  // will draw.
  RequestFixedFrame(this, FrameRole::ToolWindow);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const Placement placement = PlaceWindow(layout::kWindow, scale_, FrameExtents(this),
                                          screen != nullptr ? screen->virtualGeometry() : QRect());
  setFixedSize(placement.client);
  if (screen != nullptr) setGeometry(QRect(placement.clientTopLeft, placement.client));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A tool window does not end the application by itself: closing it does.
  event->accept();
  QCoreApplication::quit();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) RefreshUserFormat();
  QWidget::changeEvent(event);
}

}  // namespace lignomat
