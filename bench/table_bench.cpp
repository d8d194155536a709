// SPDX-License-Identifier: GPL-3.0-or-later
// The dimensioning tables of lignomat-cli at their largest sizes and at 1,000
// rows, under Erlang B and under the other loss models: CPU time (user and
// system) and peak memory of each run, its output thrown away as it is
// written.
//
//   cmake --preset release && cmake --build --preset release --target table_bench lignomat-cli
//   build/release/bench/table_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the command line program once for each table and prints a line with its CPU time and peak
// memory. main builds the argument lists, first two kinds at two sizes, then four models with two
// kinds each, and RunCli turns each list into a child process and its usage into a Run. RunCli
// returns only after its child has ended, so the runs never overlap.
struct Run {
  double user = 0;
  double system = 0;
  long peakKib = 0;
  int status = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Run RunCli(const std::vector<std::string>& args) {
  // execv wants an array of char pointers that starts with the program's name and ends with a
  // null. The entries point into the strings of `args`, which must stay unchanged until the child
  // has called execv.
  std::vector<char*> argv{const_cast<char*>(LIGNOMAT_CLI)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    execv(LIGNOMAT_CLI, argv.data());
    _exit(127);
  }
  Run run;
  rusage usage{};
  // The usage is that of this child alone, so the peak of a large table doesn't carry over into
  // the rows that follow.
  wait4(child, &run.status, 0, &usage);
  run.user = Seconds(usage.ru_utime);
  run.system = Seconds(usage.ru_stime);
  // Linux reports this in KiB, hence the division by 1024 where main prints MiB.
  run.peakKib = usage.ru_maxrss;
  return run;
}

}  // namespace

int main() {
  const std::vector<std::string> losses{"loss", "0.01", "0.1", "1", "2", "5"};
  std::printf("%-64s %10s %10s %10s\n", "table", "CPU (s)", "system (s)", "peak (MiB)");
  for (const char* kind : {"lines", "erlang"}) {
    for (const char* rows : {"1:1000:1", "1:10000:1"}) {
      std::vector<std::string> args{"--separator=.", "table", kind, rows};
      args.insert(args.end(), losses.begin(), losses.end());
      const Run run = RunCli(args);
      std::string name = std::string("table ") + kind + " " + rows + " loss 0.01 0.1 1 2 5";
      // A failed run keeps its row and its figures, which then cover only what the child used
      // before it ended.
      if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) name += " (FAILED)";
      // The first figure already contains the system time that the second shows on its own.
      std::printf("%-64s %10.3f %10.3f %10.1f\n", name.c_str(), run.user + run.system, run.system,
                  static_cast<double>(run.peakKib) / 1024);
    }
  }
  // Each inner list holds the options of one model, and they go before the word "table" on the
  // command line.
  const std::vector<std::vector<std::string>> models{{"--retry=50"},
                                                     {"--sources=2000"},
                                                     {"--wait=20", "--holding=180"},
                                                     {"--patience=120", "--holding=180"}};
  for (const std::vector<std::string>& model : models) {
    for (const char* kind : {"lines", "erlang"}) {
      // These runs use a decimal comma, so the loss target below is written 0,1 where the first
      // group has 0.1.
      std::vector<std::string> args{"--separator=,"};
      args.insert(args.end(), model.begin(), model.end());
      const std::vector<std::string> table{"table", kind, "1:1000:1", "loss", "0,1", "1", "2", "5"};
      args.insert(args.end(), table.begin(), table.end());
      const Run run = RunCli(args);
      std::string name;
      for (const std::string& option : model) name += option + " ";
      name += std::string("table ") + kind + " 1:1000:1 loss 0,1 1 2 5";
      if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) name += " (FAILED)";
      std::printf("%-64s %10.3f %10.3f %10.1f\n", name.c_str(), run.user + run.system, run.system,
                  static_cast<double>(run.peakKib) / 1024);
    }
  }
  std::printf(
      "goals: each 10,000-row table under 10 s of CPU, 1,000-row tables under 0.1 s, memory flat;\n"
      "       the model tables under 2 s each\n");
  return 0;
}
