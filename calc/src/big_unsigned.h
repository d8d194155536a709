// SPDX-License-Identifier: GPL-3.0-or-later
// Just enough unsigned arbitrary-precision arithmetic for the exact Erlang B
// decisions: multiplication by a 64-bit number, addition, comparison.
// Little-endian 32-bit limbs, no leading zero limb.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

namespace lignomat {

class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t value = 0) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  BigUnsigned& operator*=(std::uint64_t factor) {
    // (high × 2^32 + low) × this, each half a single-limb product.
    BigUnsigned high = *this;
    MultiplyByLimb(static_cast<std::uint32_t>(factor));
    high.MultiplyByLimb(static_cast<std::uint32_t>(factor >> 32));
    if (!high.limbs_.empty()) high.limbs_.insert(high.limbs_.begin(), 0);
    return *this += high;
  }

  BigUnsigned& operator+=(const BigUnsigned& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      carry += limbs_[i];
      if (i < other.limbs_.size()) carry += other.limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
  }

  friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    return std::lexicographical_compare_three_way(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                                  b.limbs_.rend());
  }
  friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

 private:
  void MultiplyByLimb(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += static_cast<std::uint64_t>(limb) * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    if (factor == 0) limbs_.clear();
  }

  std::vector<std::uint32_t> limbs_;
};

}  // namespace lignomat
