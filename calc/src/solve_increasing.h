// SPDX-License-Identifier: GPL-3.0-or-later
// The root of an increasing function, for the loss models' fixed points.
#pragma once

namespace lignomat {

// The x of [low, high] where f(x) = 0, for f increasing with f(low) ≤ 0 ≤
// f(high), by the Illinois variant of regula falsi (which keeps the root
// bracketed and converges superlinearly), to a relative width of 2^-50.
// Only the four operations and comparisons: the same bits on every
// platform.
template <class Function>
double SolveIncreasing(const Function& f, double low, double high) {
  double fLow = f(low);
  double fHigh = f(high);
  if (fLow >= 0) return low;
  if (fHigh <= 0) return high;
  int lastSide = 0;
  for (int iteration = 0; iteration < 300 && high - low > 0x1p-50 * high; ++iteration) {
    double x = (low * fHigh - high * fLow) / (fHigh - fLow);
    if (!(x > low && x < high)) x = low + (high - low) / 2;
    const double fx = f(x);
    if (fx == 0) return x;
    if (fx < 0) {
      low = x;
      fLow = fx;
      if (lastSide < 0) fHigh /= 2;
      lastSide = -1;
    } else {
      high = x;
      fHigh = fx;
      if (lastSide > 0) fLow /= 2;
      lastSide = 1;
    }
  }
  return low + (high - low) / 2;
}

}  // namespace lignomat
