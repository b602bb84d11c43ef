// A chain's copies made on several threads: what is sent, and how a run
// fails, is the one-thread run's, line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/offset_run.h"
#include "platform/platform.h"
#include "zigzag_chain.h"

namespace k524 {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.15g", v);
  return b;
}

// An open zigzag of n elements, lines and (with `arcs`) tangent arcs in
// turn, handed over shuffled and with random directions as a range
// selection is.
std::string Zigzag(int n, bool arcs, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> figs;
  for (const test::DrawnElement& e : test::TangentZigzag(n, arcs)) {
    if (e.arc) {
      figs.push_back("ci " + Num(e.centre.x) + " " + Num(e.centre.y) + " " + Num(e.r) + " " +
                     Num(e.sa) + " " + Num(e.ea) + " 1 0");
    } else if (rng() % 2) {
      figs.push_back(Num(e.a.x) + " " + Num(e.a.y) + " " + Num(e.b.x) + " " + Num(e.b.y));
    } else {
      figs.push_back(Num(e.b.x) + " " + Num(e.b.y) + " " + Num(e.a.x) + " " + Num(e.a.y));
    }
  }
  std::shuffle(figs.begin(), figs.end(), rng);
  std::string text;
  for (const std::string& f : figs) text += f + "\n";
  return text;
}

// A closed star of 2n sides: its inward copies cross themselves, so lines
// are cut back across the place where the ring closes.
std::string Star(int n) {
  std::string text;
  auto at = [&](int k) {
    const double r = k % 2 ? 40 : 100, a = 2 * kPi * k / (2 * n);
    return std::make_pair(r * std::cos(a), r * std::sin(a));
  };
  for (int k = 0; k < 2 * n; ++k) {
    const auto [x1, y1] = at(k);
    const auto [x2, y2] = at(k + 1);
    text += Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2) + "\n";
  }
  return text;
}

struct Outcome {
  std::vector<std::string> sent;
  std::optional<OffsetFailure> refused;
  bool operator==(const Outcome&) const = default;
};

Outcome RunWith(const std::string& selection, const TOneLineTable& pa, int mode, int threads) {
  TJGdata jg;
  jg.ReadTempText(
      platform::FromUtf8("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nly0\nlc2\nlt1\n" + selection));
  jg.S_Init();
  Outcome out;
  try {
    OffsetRunWith(jg, pa, mode, {.threads = threads});
  } catch (const OffsetRunError& e) {
    out.refused = e.reason;
  }
  for (const Text& line : jg.MemLines()) out.sent.push_back(platform::ToUtf8(line));
  return out;
}

TEST(OffsetRunThreads, CopiesMadeOnSeveralThreadsAreSentAsByOne) {
  struct Case {
    const char* name;
    std::string selection;
    TOneLineTable pa;
    int mode;
  };
  const Case cases[] = {
      {"open chain of lines and arcs", Zigzag(1200, true, 1) + "hp1 1000 1000\nhp2 1005 990\n",
       TOneLineTable{.dist = 2, .cnt = 7}, 1},
      {"both sides, lines only", Zigzag(1500, false, 2) + "hp1 1000 1000\nhp2 1005 1010\n",
       TOneLineTable{.dist = 1.5, .cnt = 4, .both = true}, 1},
      {"interval from the side point", Zigzag(300, true, 3) + "hp1 1000 1000\nhp2 1003 1004\n",
       TOneLineTable{.dist = 0, .cnt = 5, .both = true}, 2},
      {"closed star, inward copies cross", Star(40) + "hp1 100 0\nhp2 90 0\n",
       TOneLineTable{.dist = 3, .cnt = 9}, 1},
      {"one copy", Zigzag(50, true, 4) + "hp1 1000 1000\nhp2 1000 1010\n",
       TOneLineTable{.dist = 1, .cnt = 1}, 1},
      // The copies climb towards the largest real: the tenth overflows and
      // the run fails there, after sending nine, as the one-thread run does.
      {"copies overflow from the tenth on", "0 8e307 1e300 8e307\nhp1 0 8e307\nhp2 1 9e307\n",
       TOneLineTable{.dist = 1e307, .cnt = 12}, 1},
  };
  for (const Case& c : cases) {
    const Outcome one = RunWith(c.selection, c.pa, c.mode, 1);
    ASSERT_FALSE(one.sent.empty()) << c.name;
    for (int threads : {0, 2, 3}) {
      EXPECT_TRUE(RunWith(c.selection, c.pa, c.mode, threads) == one) << c.name << ", " << threads;
    }
  }
  // The overflowing run does fail, after sending its first nine copies.
  const Case& overflow = cases[std::size(cases) - 1];
  const Outcome failed = RunWith(overflow.selection, overflow.pa, 1, 3);
  EXPECT_EQ(failed.refused, OffsetFailure::CoordinatesNotFinite);
  EXPECT_EQ(std::count_if(failed.sent.begin(), failed.sent.end(),
                          [](const std::string& line) { return line.find("E30") != line.npos; }),
            9);
}

TEST(OffsetRunThreads, EscapeStopsTheCopiesOfEveryThread) {
  platform::SetEscapeKeyForTesting(platform::KeyOverride::Held);
  const Outcome held = RunWith(Zigzag(1200, true, 5) + "hp1 1000 1000\nhp2 1005 990\n",
                               TOneLineTable{.dist = 1, .cnt = 6, .both = true}, 1, 2);
  platform::SetEscapeKeyForTesting(platform::KeyOverride::None);
  EXPECT_TRUE(held.sent.empty());
  EXPECT_FALSE(held.refused.has_value());
}

}  // namespace
}  // namespace k524
