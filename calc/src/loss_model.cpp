// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loss_model.h"

#include "calc/engset.h"
#include "calc/retries.h"
#include "calc/searches.h"

namespace lignomat {

namespace {

class ErlangB : public LossModel {
 public:
  std::uint32_t Lines(ExactDecimal traffic, PercentTarget target) const override {
    constexpr ExactDecimal kWindowLowestLoss{1, 2};
    const double erlang = ValueOf(traffic);
    const double lines = CompareDecimals(target, kWindowLowestLoss) >= 0
                             ? FindLines(erlang, ValueOf(target))
                             : FindLinesWithoutCutoff(erlang, ValueOf(target));
    return static_cast<std::uint32_t>(lines);
  }
  std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) const override {
    return lignomat::Capacity(lines, target, near);
  }
  Extended LossPercent(ExactDecimal traffic, std::uint32_t lines) const override {
    return LossPercentWithoutCutoff(ValueOf(traffic), lines);
  }
};

class Retries : public LossModel {
 public:
  explicit Retries(ExactDecimal percent) : percent_(percent) {}
  std::uint32_t Lines(ExactDecimal traffic, PercentTarget target) const override {
    // Without retries, Erlang B's lines, the window's where it decides a tie.
    if (percent_.digits == 0) return ErlangB().Lines(traffic, target);
    return RetryLines(traffic, percent_, target);
  }
  std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) const override {
    return RetryCapacity(lines, percent_, target, near);
  }
  Extended LossPercent(ExactDecimal traffic, std::uint32_t lines) const override {
    if (traffic.digits == 0) return 0;
    return static_cast<Extended>(RetryLoss(traffic, lines, percent_).loss) * 100;
  }

 private:
  ExactDecimal percent_;
};

class Engset : public LossModel {
 public:
  explicit Engset(std::uint32_t sources) : sources_(sources) {}
  std::uint32_t Lines(ExactDecimal traffic, PercentTarget target) const override {
    return EngsetLines(sources_, traffic, target);
  }
  std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) const override {
    return EngsetCapacity(sources_, lines, target, near);
  }
  Extended LossPercent(ExactDecimal traffic, std::uint32_t lines) const override {
    if (traffic.digits == 0) return 0;
    return static_cast<Extended>(EngsetLoss(sources_, traffic, lines).callCongestion) * 100;
  }

 private:
  std::uint32_t sources_;
};

}  // namespace

std::shared_ptr<const LossModel> ErlangBModel() {
  return std::make_shared<const ErlangB>();
}

std::shared_ptr<const LossModel> RetryModel(ExactDecimal retryPercent) {
  return std::make_shared<const Retries>(retryPercent);
}

std::shared_ptr<const LossModel> EngsetModel(std::uint32_t sources) {
  return std::make_shared<const Engset>(sources);
}

}  // namespace lignomat
