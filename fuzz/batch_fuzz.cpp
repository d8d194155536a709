// SPDX-License-Identifier: GPL-3.0-or-later
// The batch reader on any input, read in chunks of any size: one row out for
// each line in, in order; each row echoes the line's three fields (a line of
// at most the limit) and has a status among ok, refused, error and invalid;
// the run ends with exit code 0. A byte-order mark at the very start is no
// part of the first line.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "fuzz_support.h"
#include "numtext/extended.h"

using namespace lignomat;

namespace {

class ChunkedInput : public cli::Input {
 public:
  ChunkedInput(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, text_.size()});
    std::copy_n(text_.data(), n, buffer);
    text_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view text_;
  std::size_t chunk_;
};

class StringOutput : public cli::Output {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The first three tab-separated fields of a line, as the row must echo them.
std::string Echo(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string_view> fields = Split(line, '\t');
  fields.resize(3);
  return std::string(fields[0]) + "\t" + std::string(fields[1]) + "\t" + std::string(fields[2]) + "\t";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::size_t chunk = 1 + bytes.Byte() % 64;
  const std::string_view input = bytes.Rest();
  ChunkedInput in(input, chunk);
  StringOutput out;
  StringOutput err;
  const int code = cli::Run({"--separator=.", "--batch"}, in, out, err, NumberFormat{u'.'});
  fuzz::Check(code == cli::kExitOk && err.text.empty(), "the batch run did not end cleanly");

  std::string_view text = input;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark is skipped
  std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.back().empty()) lines.pop_back();  // the last line end closes a line
  std::vector<std::string_view> rows = Split(out.text, '\n');
  fuzz::Check(rows.back().empty(), "the output does not end with a line end");
  rows.pop_back();
  fuzz::Check(rows.size() == lines.size(), "not one row per line");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string_view> fields = Split(rows[i], '\t');
    fuzz::Check(fields.size() >= 5, "a row without status and text");
    const std::string_view status = fields[3];
    fuzz::Check(std::any_of(kStatuses.begin(), kStatuses.end(),
                            [&](const StatusWord& known) { return known.word == status; }),
                "a bad status");
    if (lines[i].size() <= cli::LineReader::kMaxLineBytes)
      fuzz::Check(rows[i].starts_with(Echo(lines[i])), "a row does not echo its line");
  }
  return 0;
}
