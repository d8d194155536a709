// SPDX-License-Identifier: GPL-3.0-or-later
#include <new>
#include <string>
#include <vector>

#include "cli.h"
#include "numtext/extended.h"
#include "numtext/number_format.h"
#include "streams.h"

#ifdef _WIN32
#include <windows.h>
// windows.h must come first.
#include <shellapi.h>

#include "numtext/utf.h"
#endif

namespace {

// The arguments without the program name, in UTF-8. Windows hands them over
// as UTF-16, whatever the ANSI code page.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i)
    args.push_back(lignomat::Utf16ToWtf8(reinterpret_cast<const char16_t*>(wide[i])));
  LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lignomat::cli;
  FileOutput err(2, "la sortie d'erreur");
  try {
    lignomat::EnsureExtendedPrecision();
    const lignomat::NumberFormat settings = lignomat::UserNumberFormat();
    const std::vector<std::string> args = Arguments(argc, argv);
    FileInput in(0);
    FileOutput out(1, "la sortie standard");
    return Run(args, in, out, err, settings);
  } catch (const std::bad_alloc&) {
    try {
      err.Write("lignomat-cli : mémoire insuffisante\n");
    } catch (const IoError&) {  // nowhere left to say it; the exit code does
    }
    return kExitError;
  }
}
