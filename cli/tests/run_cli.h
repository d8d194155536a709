// SPDX-License-Identifier: GPL-3.0-or-later
// The command line run in the test's process, on strings.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "chunked_text.h"
#include "cli.h"

namespace lignomat::cli {

// Standard input from a string, handed out `chunk` bytes at a time.
using StringInput = testing_support::ChunkedText<Input>;

class StringOutput : public Output {
 public:
  void Write(std::string_view bytes) override {
    text.append(bytes);
    ++writes;
  }
  std::string text;
  int writes = 0;
};

struct Result {
  int code;
  std::string out;
  std::string err;
};

inline Result RunCli(const std::vector<std::string>& args, Input& in,
                     NumberFormat defaults = NumberFormat{u'.'}) {
  StringOutput out;
  StringOutput err;
  const int code = Run(args, in, out, err, defaults);
  return {code, out.text, err.text};
}

inline Result RunCli(const std::vector<std::string>& args, const std::string& input = "",
                     NumberFormat defaults = NumberFormat{u'.'}) {
  StringInput in(input);
  return RunCli(args, in, defaults);
}

}  // namespace lignomat::cli
