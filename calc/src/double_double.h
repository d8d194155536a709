// SPDX-License-Identifier: GPL-3.0-or-later
// A number as the unevaluated sum of two doubles, high + low with |low| at
// most half a unit in the last place of high: about 106 bits, from double
// operations alone (Dekker's products, Knuth's sums: no fused multiply-add),
// so the same bits on every platform. The sum is the accurate double-word
// sum, the product the double-word product without fused multiply-add, the
// quotient three steps of long division; their relative errors are a few
// units of 2^-106 (Joldes, Muller, Popescu, "Tight and rigorous error
// bounds for basic building blocks of double-word arithmetic", 2017: 3 for
// the sum, 7 for the product, 15 for such a quotient), and the callers
// count each operation as 2^-100. Values stay below 2^996, where the
// splitting of a product cannot overflow.
#pragma once

#include <cmath>

namespace lignomat {

class DoubleDouble {
 public:
  DoubleDouble(double value = 0) : high_(value), low_(0) {}  // NOLINT: a double is one

  static constexpr double kUnitRoundoff = 0x1p-100;  // the bound of one operation, relatively

  double High() const { return high_; }

  friend DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble sum = TwoSum(a.high_, b.high_);
    const DoubleDouble tail = TwoSum(a.low_, b.low_);
    DoubleDouble r = FastTwoSum(sum.high_, sum.low_ + tail.high_);
    return FastTwoSum(r.high_, r.low_ + tail.low_);
  }
  friend DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
    return a + DoubleDouble(-b.high_, -b.low_);
  }
  friend DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = TwoProduct(a.high_, b.high_);
    return FastTwoSum(p.high_, p.low_ + (a.high_ * b.low_ + a.low_ * b.high_));
  }
  friend DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
    const double first = a.high_ / b.high_;
    const DoubleDouble rest = a - b * DoubleDouble(first);
    const double second = rest.high_ / b.high_;
    const DoubleDouble rest2 = rest - b * DoubleDouble(second);
    return FastTwoSum(first, second) + DoubleDouble(rest2.high_ / b.high_);
  }
  friend bool operator<(DoubleDouble a, DoubleDouble b) {
    return a.high_ < b.high_ || (a.high_ == b.high_ && a.low_ < b.low_);
  }
  friend DoubleDouble Scaled(DoubleDouble a, int exponent) {  // a × 2^exponent, exactly
    return DoubleDouble(std::ldexp(a.high_, exponent), std::ldexp(a.low_, exponent));
  }

 private:
  DoubleDouble(double high, double low) : high_(high), low_(low) {}

  static DoubleDouble FastTwoSum(double a, double b) {  // |a| ≥ |b|
    const double s = a + b;
    return {s, b - (s - a)};
  }
  static DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
  }
  static void Split(double a, double& high, double& low) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    high = t - (t - a);
    low = a - high;
  }
  static DoubleDouble TwoProduct(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
  }

  double high_;
  double low_;
};

}  // namespace lignomat
