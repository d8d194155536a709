// SPDX-License-Identifier: GPL-3.0-or-later
// A thread may start with the x87 at 53-bit precision (Windows starts its
// threads so, before the C runtime or through CreateThread) or be left there
// by other code: the calculations set 64-bit precision themselves on entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <variant>

#include "calc/dimensioning.h"
#include "calc/traffic.h"
#include "numtext/extended.h"
#include "text_helpers.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lignomat {
namespace {

using testing_support::U8;

constexpr std::uint16_t kPrecisionControl = 0x0300;
constexpr std::uint16_t kDoublePrecision = 0x0200;

void UseDoublePrecision() {
  auto cw = static_cast<std::uint16_t>((X87ControlWord() & ~kPrecisionControl) | kDoublePrecision);
  asm volatile("fldcw %0" : : "m"(cw));
}

// Results that only the extended arithmetic gives: the lines for 1 erlang at
// 20 % are 3, because the target 20/100 in extended lies below the double of
// the loss of two lines (at 53 bits the two are equal and the answer is 2).
// Two more answers that rest on a tie and on the drift of the erlang search.
struct Answers {
  bool startedInDoublePrecision = false;
  std::string lines;
  std::string traffic;
  std::string erlang;
};

void Compute(Answers& answers) {
  answers.startedInDoublePrecision = (X87ControlWord() & kPrecisionControl) == kDoublePrecision;
  const NumberFormat point{u'.'};
  answers.lines = U8(std::get<std::u16string>(LinesFor(u"1", u"20", point)));
  answers.traffic = U8(std::get<std::u16string>(TrafficOfCalls(u"27", u"1", point)));
  answers.erlang = U8(std::get<std::u16string>(TrafficFor(u"22", u"1", point)));
}

TEST(Precision, AThreadLeftAt53BitsStillComputesInExtended) {
  Answers answers;
  std::thread worker([&answers] {
    UseDoublePrecision();
    Compute(answers);
  });
  worker.join();
  EXPECT_TRUE(answers.startedInDoublePrecision);
  EXPECT_EQ(answers.lines, "3");
  EXPECT_EQ(answers.traffic, "0.008");
  EXPECT_EQ(answers.erlang, "13.700");
}

#ifdef _WIN32
DWORD WINAPI ComputeInThread(void* answers) {
  Compute(*static_cast<Answers*>(answers));
  return 0;
}

TEST(Precision, ThreadsOfCreateThreadComputeInExtended) {
  Answers answers;
  HANDLE thread = CreateThread(nullptr, 0, ComputeInThread, &answers, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(answers.lines, "3");
  EXPECT_EQ(answers.traffic, "0.008");
  EXPECT_EQ(answers.erlang, "13.700");
  RecordProperty("started_in_double_precision", answers.startedInDoublePrecision ? "yes" : "no");
}
#endif

}  // namespace
}  // namespace lignomat
