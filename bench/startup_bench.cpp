// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the window against a bare Qt window with the same number and
// kinds of widgets and the same style: each is started many times in a
// fresh process that shows its window, paints it once and reports the CPU
// time it has used since it began (loading its libraries included, all
// threads, user and system). Prints the median CPU time and peak memory of
// each, and the ratios.
//
//   cmake --preset release && cmake --build --preset release --target startup_bench
//   build/release/bench/startup_bench [RUNS]        (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// The Windows build has only the two child modes, --real and --bare, which
// bench/startup_wine.py starts under wine.
#include <time.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>
#endif

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "layout.h"

namespace {

// Shows the window, lets it paint, and writes the process's CPU time so far
// in milliseconds on standard output.
int ShowAndEnd(QWidget& window) {
  window.show();
  QApplication::processEvents();
  QApplication::processEvents();
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  std::printf("%.3f\n", static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
  return 0;
}

int RunReal(int argc, char** argv) {
  QApplication application(argc, argv);
  lignomat::SetUpApplication();
  lignomat::MainWindow form(lignomat::CurrentNumberFormats());
  return ShowAndEnd(form);
}

// Plain Qt widgets of the window's kinds, with its texts, positions, sizes
// and checked radio button, in the same style: what Qt alone spends to show
// what the window shows, without the program's fonts, colours, docking,
// filters, locale, translations, icon or accessibility texts. (Checking a
// radio button is an accessibility event: it starts Qt's accessibility
// bridge, as in the program.)
QWidget* BareWidget(const lignomat::layout::Control& row, QWidget* parent) {
  const QString text = QString::fromUtf8(row.text.data(), static_cast<qsizetype>(row.text.size()));
  switch (row.kind) {
    case lignomat::layout::Kind::Panel:
      return new QFrame(parent);
    case lignomat::layout::Kind::Edit:
      return new QLineEdit(parent);
    case lignomat::layout::Kind::Radio: {
      auto* radio = new QRadioButton(text, parent);
      radio->setChecked(row.finer.checked);  // the same check on screen
      return radio;
    }
    case lignomat::layout::Kind::Label:
      return new QLabel(text, parent);
    case lignomat::layout::Kind::Button:
      return new QPushButton(text, parent);
    case lignomat::layout::Kind::Memo:
      break;
  }
  return new QTextEdit(text, parent);
}

int RunBare(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());
  QWidget window;
  window.setFixedSize(lignomat::layout::kWindow.clientWidth, lignomat::layout::kWindow.clientHeight);
  std::map<std::string_view, QWidget*> built{{lignomat::layout::kWindowName, &window}};
  for (const lignomat::layout::Control& row : lignomat::layout::Controls()) {
    QWidget* widget = BareWidget(row, built.at(row.parent));
    widget->setGeometry(row.left, row.top, row.width, row.height);
    built[row.name] = widget;
  }
  return ShowAndEnd(window);
}

#ifndef _WIN32
struct Sample {
  double cpuSeconds;
  double peakMiB;
};

Sample RunChild(const char* which) {
  int report[2];
  if (pipe(report) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    dup2(report[1], STDOUT_FILENO);
    close(report[0]);
    close(report[1]);
    if (freopen("/dev/null", "w", stderr) == nullptr) _exit(126);  // Qt's platform notes
    execl("/proc/self/exe", "startup_bench", which, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(report[1]);
  char text[64] = {};
  std::size_t length = 0;
  for (ssize_t got;
       length + 1 < sizeof text && (got = read(report[0], text + length, sizeof text - 1 - length)) > 0;)
    length += static_cast<std::size_t>(got);
  close(report[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || length == 0) {
    std::fprintf(stderr, "startup_bench: %s failed\n", which);
    std::exit(1);
  }
  return {std::strtod(text, nullptr) / 1e3, static_cast<double>(usage.ru_maxrss) / 1024};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--real") == 0) return RunReal(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return RunBare(argc, argv);
#ifdef _WIN32
  std::fprintf(stderr, "startup_bench.exe --real | --bare (bench/startup_wine.py runs it)\n");
  return 64;
#else
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Every run on the processor this one starts on: processors of one
  // machine can differ in speed, and a run can move between them.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
  std::vector<double> cpu[2], peak[2];
  RunChild("--bare");  // warms the file cache for both
  RunChild("--real");
  for (int run = 0; run < runs; ++run) {
    for (int which = 0; which < 2; ++which) {
      const Sample sample = RunChild(which == 0 ? "--bare" : "--real");
      cpu[which].push_back(sample.cpuSeconds);
      peak[which].push_back(sample.peakMiB);
    }
  }
  const double bareCpu = Median(cpu[0]), realCpu = Median(cpu[1]);
  const double barePeak = Median(peak[0]), realPeak = Median(peak[1]);
  std::printf("%d runs each, medians (platform %s)\n", runs, std::getenv("QT_QPA_PLATFORM"));
  std::printf("bare window   CPU %7.1f ms   peak %6.1f MiB\n", bareCpu * 1e3, barePeak);
  std::printf("Lignomat      CPU %7.1f ms   peak %6.1f MiB\n", realCpu * 1e3, realPeak);
  std::printf("ratio         CPU %7.3f      peak %7.3f\n", realCpu / bareCpu, realPeak / barePeak);
  // Runs side by side share the machine's passing load: the median of the
  // ratios of each pair is the steadier figure.
  std::vector<double> paired;
  for (int run = 0; run < runs; ++run) paired.push_back(cpu[1][run] / cpu[0][run]);
  std::printf("paired ratio  CPU %7.3f\n", Median(paired));
#endif
}
