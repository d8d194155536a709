// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loss_model.h"

#include <functional>
#include <utility>

#include "calc/engset.h"
#include "calc/retries.h"
#include "calc/searches.h"

namespace lignomat {

namespace {

// Puts the separate loss calculations behind one interface that answers with lines, capacity or
// loss in percent. Erlang B has a class of its own; the other models share one class that holds
// three functions, made by the factories below with the retry percentage, the source count or the
// times copied into them. A question goes through the virtual method to the held function and from
// there to the search or report that answers it. The models keep no results, so calls can come in
// any order.
class ErlangB : public LossModel {
 public:
  std::uint32_t Lines(ExactDecimal traffic, PercentTarget target) const override {
    constexpr ExactDecimal kWindowLowestLoss{1, 2};
    const double erlang = ValueOf(traffic);
    // The comparison is on the decimals, so 0.010 % counts as 0.01 %. The recursion with the
    // cutoff reports a loss below 0.01 % as 0, which would seem to meet a smaller target, say
    // 0.005 %, too early; such targets take the other search.
    const double lines = CompareDecimals(target, kWindowLowestLoss) >= 0
                             ? FindLines(erlang, ValueOf(target))
                             : FindLinesWithoutCutoff(erlang, ValueOf(target));
    return static_cast<std::uint32_t>(lines);
  }
  std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) const override {
    // Qualified because the member's own name hides the free function, and an unqualified call
    // would look no further.
    return lignomat::Capacity(lines, target, near);
  }
  Extended LossPercent(ExactDecimal traffic, std::uint32_t lines) const override {
    return LossPercentWithoutCutoff(ValueOf(traffic), lines);
  }
};

// A model that its own exact searches decide, given as three functions.
class Decided : public LossModel {
 public:
  using LinesFunction = std::function<std::uint32_t(ExactDecimal traffic, PercentTarget target)>;
  using CapacityFunction =
      std::function<std::uint64_t(std::uint32_t lines, PercentTarget target, std::uint64_t near)>;
  using LossFunction = std::function<double(ExactDecimal traffic, std::uint32_t lines)>;  // a fraction

  Decided(LinesFunction lines, CapacityFunction capacity, LossFunction loss)
      : lines_(std::move(lines)), capacity_(std::move(capacity)), loss_(std::move(loss)) {}
  std::uint32_t Lines(ExactDecimal traffic, PercentTarget target) const override {
    return lines_(traffic, target);
  }
  std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) const override {
    return capacity_(lines, target, near);
  }
  Extended LossPercent(ExactDecimal traffic, std::uint32_t lines) const override {
    // Zero traffic loses nothing and stops here, whatever its decimals, so a held function that
    // divides by the traffic, as RetryLoss does, is not given 0.
    if (traffic.digits == 0) return 0;
    return static_cast<Extended>(loss_(traffic, lines)) * 100;
  }

 private:
  LinesFunction lines_;
  CapacityFunction capacity_;
  LossFunction loss_;
};

}  // namespace

std::shared_ptr<const LossModel> ErlangBModel() {
  return std::make_shared<const ErlangB>();
}

std::shared_ptr<const LossModel> RetryModel(ExactDecimal retryPercent) {
  return std::make_shared<const Decided>(
      [retryPercent](ExactDecimal traffic, PercentTarget target) {
        // Without retries, Erlang B's lines, the window's where it decides a tie.
        if (retryPercent.digits == 0) return ErlangB().Lines(traffic, target);
        // 10 erlang, 50 % retries and a 2 % target are searched as Erlang B offered 10 / (1 − 0.5
        // × 0.02), about 10.1 erlang.
        return RetryLines(traffic, retryPercent, target);
      },
      [retryPercent](std::uint32_t lines, PercentTarget target, std::uint64_t near) {
        return RetryCapacity(lines, retryPercent, target, near);
      },
      [retryPercent](ExactDecimal traffic, std::uint32_t lines) {
        return RetryLoss(traffic, lines, retryPercent).loss;
      });
}

std::shared_ptr<const LossModel> EngsetModel(std::uint32_t sources) {
  return std::make_shared<const Decided>(
      [sources](ExactDecimal traffic, PercentTarget target) { return EngsetLines(sources, traffic, target); },
      [sources](std::uint32_t lines, PercentTarget target, std::uint64_t near) {
        return EngsetCapacity(sources, lines, target, near);
      },
      [sources](ExactDecimal traffic, std::uint32_t lines) {
        return EngsetLoss(sources, traffic, lines).callCongestion;
      });
}

namespace {

// A queue whose lines and capacity are searched by functions that take its
// times after the traffic or the lines.
template <class Times>
std::shared_ptr<const LossModel> Queue(Times times,
                                       std::uint32_t (*lines)(ExactDecimal, Times, PercentTarget),
                                       std::uint64_t (*capacity)(std::uint32_t, Times, PercentTarget,
                                                                 std::uint64_t),
                                       double (*loss)(ExactDecimal, std::uint32_t, Times)) {
  // Copies the times and the function pointers, since the model outlives this call.
  return std::make_shared<const Decided>(
      [=](ExactDecimal traffic, PercentTarget target) { return lines(traffic, times, target); },
      [=](std::uint32_t count, PercentTarget target, std::uint64_t near) {
        return capacity(count, times, target, near);
      },
      [=](ExactDecimal traffic, std::uint32_t count) { return loss(traffic, count, times); });
}

double WaitingLonger(ExactDecimal traffic, std::uint32_t lines, WaitingTimes times) {
  // With as much traffic as lines the queue grows without end and everyone waits longer, so the
  // report is asked only below that. 5.00 erlang on 5 lines already gives 1.
  if (CompareDecimals(traffic, {lines, 0}) >= 0) return 1.0;
  return ErlangCReport(traffic, lines, times).waitingLonger;
}

double Abandoned(ExactDecimal traffic, std::uint32_t lines, AbandonTimes times) {
  // Needs no check against the lines: callers who give up keep the queue finite even with more
  // traffic than lines.
  return ErlangAReport(traffic, lines, times).abandoned;
}

}  // namespace

std::shared_ptr<const LossModel> WaitingModel(WaitingTimes times) {
  return Queue(times, ErlangCLines, &ErlangCCapacity, WaitingLonger);
}

std::shared_ptr<const LossModel> AbandonModel(AbandonTimes times) {
  return Queue(times, ErlangALines, &ErlangACapacity, Abandoned);
}

}  // namespace lignomat
