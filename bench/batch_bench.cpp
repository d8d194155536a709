// SPDX-License-Identifier: GPL-3.0-or-later
// lignomat-cli --batch against the calculations alone, on the same 1,000,000
// mixed rows: CPU time of each (user and system), rows per second, and the
// ratio of the batch run's CPU to the calculations'.
//
//   cmake --preset release && cmake --build --preset release --target batch_bench lignomat-cli
//   build/release/bench/batch_bench [ROWS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calc/calculators.h"
#include "numtext/extended.h"
#include "numtext/utf.h"

namespace {

using namespace lignomat;

// Makes one set of random text rows and has it worked through twice: TimeCalculations calls the
// calculators inside this process, and TimeBatch starts the command line program on a temporary
// file with the same rows. Both return user and system CPU seconds, which main adds up and
// compares. The file has to exist until the child has been waited for.
struct Row {
  std::string mode, first, second;
};

// Rows as a user fills the fields: mostly accepted values, some refusals.
std::vector<Row> MakeRows(std::size_t count) {
  // The fixed seed gives the same rows on each run with the same standard library, so figures of
  // different runs can be compared.
  std::mt19937_64 random(20261216);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto decimal = [](double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text);
  };
  std::vector<Row> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    switch (i % 4) {
      case 0:
        // A braced list is evaluated from left to right, so the first field draws its number
        // before the second and the seeded sequence stays in order.
        rows.push_back({"traffic", decimal(uniform(0, 2000), 0), decimal(uniform(0, 600), 0)});
        break;
      case 1:
        rows.push_back({"lines", decimal(uniform(0, 190), 2), decimal(uniform(0, 10), 2)});
        break;
      case 2:
        rows.push_back({"loss", decimal(uniform(0, 190), 2), decimal(uniform(0, 190), 0)});
        break;
      default:
        rows.push_back({"erlang", decimal(uniform(0, 190), 0), decimal(uniform(0, 10), 2)});
        break;
    }
  }
  return rows;
}

double CpuSeconds(const rusage& usage, bool system) {
  const timeval& t = system ? usage.ru_stime : usage.ru_utime;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// CPU seconds (user, system) of the calculations alone.
std::pair<double, double> TimeCalculations(const std::vector<Row>& rows) {
  // The texts are converted and the modes looked up before the first getrusage, which keeps this
  // work out of the measured time.
  std::vector<std::pair<std::u16string, std::u16string>> texts;
  texts.reserve(rows.size());
  std::vector<const Calculator*> modes;
  modes.reserve(rows.size());
  for (const Row& row : rows) {
    texts.emplace_back(Utf8ToUtf16(row.first), Utf8ToUtf16(row.second));
    // The pointer is used below without a check, so each mode name written by MakeRows must be one
    // that FindCalculator knows.
    modes.push_back(FindCalculator(row.mode));
  }
  // The rows are written with a decimal point, so the calculators get it here and the child gets
  // it through --separator.
  const NumberFormat settings{u'.'};
  rusage before{};
  rusage after{};
  getrusage(RUSAGE_SELF, &before);
  std::size_t answered = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::u16string_view first = texts[i].first;
    const std::u16string_view second = texts[i].second;
    try {
      // A result holding its first alternative adds 0, so the sum grows with the other outcomes.
      // Printing it also gives the results a use, which keeps the calls from being optimised away.
      answered += modes[i]->calculate(first, second, settings).index();
    } catch (const std::exception&) {
      ++answered;
    }
  }
  getrusage(RUSAGE_SELF, &after);
  std::printf("(%zu refusals or failures)\n", answered);
  return {CpuSeconds(after, false) - CpuSeconds(before, false),
          CpuSeconds(after, true) - CpuSeconds(before, true)};
}

// CPU seconds (user, system) of lignomat-cli --batch reading `file`.
std::pair<double, double> TimeBatch(const std::string& file) {
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(file.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    execl(LIGNOMAT_CLI, LIGNOMAT_CLI, "--separator=.", "--batch", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and 127 makes the status check below report the failure.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, its start-up and its reading of the file included.
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("lignomat-cli failed: status %d\n", status);
  return {CpuSeconds(usage, false), CpuSeconds(usage, true)};
}

}  // namespace

int main(int argc, char** argv) {
  EnsureExtendedPrecision();
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const std::vector<Row> rows = MakeRows(count);
  char file[] = "/tmp/lignomat-batch-XXXXXX";
  // mkstemp writes the chosen name over the X's, so the name must be a writable array.
  const int fd = mkstemp(file);
  std::string input;
  for (const Row& row : rows) input += row.mode + "\t" + row.first + "\t" + row.second + "\n";
  if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return 1;
  close(fd);

  const auto [calcUser, calcSystem] = TimeCalculations(rows);
  const auto [batchUser, batchSystem] = TimeBatch(file);
  unlink(file);
  const double calc = calcUser + calcSystem;
  const double batch = batchUser + batchSystem;
  std::printf("%zu rows\n", count);
  std::printf("calculations alone : %.3f s CPU (%.3f user, %.3f system), %.0f rows/s\n", calc, calcUser,
              calcSystem, static_cast<double>(count) / calc);
  std::printf("lignomat-cli --batch: %.3f s CPU (%.3f user, %.3f system), %.0f rows/s\n", batch, batchUser,
              batchSystem, static_cast<double>(count) / batch);
  std::printf("ratio batch / calculations: %.3f (goal: at most 1.3); system share of batch: %.1f %%\n",
              batch / calc, 100 * batchSystem / batch);
  return 0;
}
