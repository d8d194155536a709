// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz harnesses share: reading the fuzzer's bytes as the program's
// inputs, and a failed property that stops the fuzzer with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numtext/extended.h"

// Every harness computes as the programs do: 64-bit precision, rounding to
// nearest. (Each harness is a program of its own, which includes this once.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lignomat::EnsureExtendedPrecision();
  return 0;
}

namespace lignomat::fuzz {

// Reports a broken property and aborts, which libFuzzer records as a crash
// with the input that caused it.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Consumes the fuzzer's bytes from the front.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }

  // Up to `n` bytes as a little-endian number.
  std::uint64_t Number(int n) {
    std::uint64_t value = 0;
    for (int i = 0; i < n; ++i) value |= std::uint64_t{Byte()} << (8 * i);
    return value;
  }

  // The bytes up to the next `stop` byte (consumed) or the end.
  std::string_view Until(std::uint8_t stop) {
    std::size_t n = 0;
    while (n < size_ && data_[n] != stop) ++n;
    const std::string_view text(reinterpret_cast<const char*>(data_), n);
    const std::size_t taken = n < size_ ? n + 1 : n;
    data_ += taken;
    size_ -= taken;
    return text;
  }

  bool AtEnd() const { return size_ == 0; }

  std::string_view Rest() {
    const std::string_view text(reinterpret_cast<const char*>(data_), size_);
    data_ += size_;
    size_ = 0;
    return text;
  }

  // The rest as UTF-16 code units, two bytes each.
  std::u16string Units() {
    std::u16string units;
    while (size_ >= 2) units.push_back(static_cast<char16_t>(Number(2)));
    return units;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// One of the separators worth trying: the two real ones, and unusual ones.
inline char16_t Separator(std::uint8_t choice) {
  constexpr char16_t kSeparators[] = {u'.', u',', u'\u00B7', u'X', u'E', u'-', u'5', u' '};
  return kSeparators[choice % 8];
}

}  // namespace lignomat::fuzz
