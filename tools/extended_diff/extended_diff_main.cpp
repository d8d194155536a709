// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended arithmetic against the x87, at length:
//   extended_diff [COUNT [SEED]]     COUNT cases per operation (10,000,000 by default)
// Prints the count and the differences per operation; exits 1 on any.
#include <cstdio>
#include <cstdlib>

#include "extended_diff.h"

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  int status = 0;
  for (const std::string& operation : lignomat::extended_diff::Operations()) {
    const auto report = lignomat::extended_diff::Compare(operation, count, seed);
    std::printf("%-17s %12llu cases %8llu differences%s%s\n", operation.c_str(),
                static_cast<unsigned long long>(report.count),
                static_cast<unsigned long long>(report.differences), report.differences ? "  first: " : "",
                report.firstDifference.c_str());
    if (report.differences != 0) status = 1;
  }
  return status;
}
