// SPDX-License-Identifier: GPL-3.0-or-later
// A text read as a stream, handed out `chunk` bytes at a time, for any
// stream interface with `std::size_t Read(char*, std::size_t)` (the command
// line's standard input, the call records' sources); and such a source
// that has nothing yet every other time it is read, as a file the page
// hands over piece by piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace lignomat::testing_support {

template <class Stream>
class ChunkedText : public Stream {
 public:
  explicit ChunkedText(std::string text, std::size_t chunk = std::size_t{1} << 16)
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

template <class Source>
class Waiting : public Source {
 public:
  using Source::Source;
  std::size_t Read(char* buffer, std::size_t size) override {
    waited_ = !waited_;
    return waited_ ? Source::kWaiting : Source::Read(buffer, size);
  }

 private:
  bool waited_ = false;
};

}  // namespace lignomat::testing_support
