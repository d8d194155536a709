// SPDX-License-Identifier: GPL-3.0-or-later
// The bits of a value read as another type of the same size: std::bit_cast,
// which not every standard library the project is built with offers yet
// (emscripten's libc++ 13 lacks it), through the compiler's builtin that
// std::bit_cast wraps. Usable in constant expressions.
#pragma once

namespace lignomat {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast: the two types must have the same size");
  return __builtin_bit_cast(To, from);
}

}  // namespace lignomat
