// SPDX-License-Identifier: GPL-3.0-or-later
// Just enough unsigned arbitrary-precision arithmetic for the exact loss
// decisions: multiplication, addition, subtraction of a smaller number,
// comparison, and an approximate double.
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
    if (factor >> 32 == 0) {
      MultiplyByLimb(static_cast<std::uint32_t>(factor));
      return *this;
    }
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

  BigUnsigned& operator*=(const BigUnsigned& factor) {
    if (factor.limbs_.size() <= 2) {
      const std::uint64_t high = factor.limbs_.size() == 2 ? factor.limbs_[1] : 0;
      return *this *= high << 32 | (factor.limbs_.empty() ? 0 : factor.limbs_[0]);
    }
    BigUnsigned product;
    for (std::size_t i = factor.limbs_.size(); i-- > 0;) {
      if (!product.limbs_.empty()) product.limbs_.insert(product.limbs_.begin(), 0);
      BigUnsigned partial = *this;
      partial.MultiplyByLimb(factor.limbs_[i]);
      product += partial;
    }
    return *this = product;
  }

  // Requires other <= *this.
  BigUnsigned& operator-=(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow;
      if (i < other.limbs_.size()) difference -= other.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    return *this;
  }

  // The value in a floating-point type (double, Extended), from the most
  // significant limb down: each limb rounds at most once, so the relative
  // error is at most one unit roundoff per limb; infinite beyond the range.
  template <class Real>
  Real Approximate() const {
    Real value = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) value = value * Real(0x1p32) + Real(limbs_[i]);
    return value;
  }

  std::size_t Limbs() const { return limbs_.size(); }

  friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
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
