#include <new>
#include <string>
#include <vector>

#include "cli.h"
#include "io.h"
#include "numtext/extended.h"
#include "numtext/format_settings.h"

int main(int argc, char** argv) {
  using namespace lignomat::cli;
  FileOutput err(2, "la sortie d'erreur");
  try {
    lignomat::EnsureExtendedPrecision();
    lignomat::InitFormatSettings();
    const std::vector<std::string> args(argv + 1, argv + argc);
    FileInput in(0);
    FileOutput out(1, "la sortie standard");
    return Run(args, in, out, err, lignomat::FormatSettings);
  } catch (const std::bad_alloc&) {
    try {
      err.Write("lignomat-cli : mémoire insuffisante\n");
    } catch (const IoError&) {  // nowhere left to say it; the exit code does
    }
    return kExitError;
  }
}
