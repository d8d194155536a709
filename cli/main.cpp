#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "numtext/extended.h"
#include "numtext/format_settings.h"

int main(int argc, char** argv) {
  lignomat::EnsureExtendedPrecision();
  lignomat::InitFormatSettings();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lignomat::cli::Run(args, std::cin, std::cout, std::cerr, lignomat::FormatSettings);
}
