// SPDX-License-Identifier: GPL-3.0-or-later
// Records from a string, for the tests.
#pragma once

#include <algorithm>
#include <string>

#include "records/csv.h"

namespace lignomat::records {

// Text handed out `chunk` bytes at a time.
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string text, std::size_t chunk = std::size_t{1} << 16)
      : text_(std::move(text)), chunk_(chunk) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, text_.size() - position_});
    std::copy_n(text_.data() + position_, n, buffer);
    position_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

}  // namespace lignomat::records
