// Chain ordering: hand-made chains, the side flag, and the indexed chaining
// checked against the literal all-pairs form on seeded random selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/chain_order.h"

namespace k524::engine {
namespace {

struct Seg {
  double x1, y1, x2, y2;
};

// Point list of lines only, as the run collects them.
std::vector<TPntField> Lines(const std::vector<Seg>& segs) {
  std::vector<TPntField> pts;
  for (size_t i = 0; i < segs.size(); ++i) {
    pts.push_back({segs[i].x1, segs[i].y1, 0, 0, static_cast<int>(i), true});
    pts.push_back({segs[i].x2, segs[i].y2, 0, 1, static_cast<int>(i), true});
  }
  return pts;
}

// "n:t2" of every entry, in list order: enough to see order and orientation.
std::string Trace(const std::vector<TPntField>& pts) {
  std::string s;
  for (const auto& p : pts) s += std::to_string(p.n) + ":" + std::to_string(p.t2) + " ";
  return s;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult SameList(const std::vector<TPntField>& a,
                                    const std::vector<TPntField>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i].x, b[i].x) || !SameBits(a[i].y, b[i].y) || a[i].t1 != b[i].t1 ||
        a[i].t2 != b[i].t2 || a[i].n != b[i].n || a[i].fl != b[i].fl)
      return ::testing::AssertionFailure() << "entry " << i << " differs: n " << a[i].n << "/"
                                           << b[i].n << " t2 " << a[i].t2 << "/" << b[i].t2;
  }
  return ::testing::AssertionSuccess();
}

TEST(ChainOrder, HandMadeSelections) {
  // A=(0,0) B=(10,0) C=(10,10) D=(0,10)
  struct Case {
    const char* name;
    std::vector<Seg> segs;
    int nearest;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"out of order, start at A",
       {{10, 10, 0, 10}, {0, 0, 10, 0}, {10, 0, 10, 10}},
       2,
       "1:0 1:1 2:0 2:1 0:0 0:1 "},
      {"reversed elements get turned",
       {{10, 0, 0, 0}, {10, 10, 10, 0}, {0, 10, 10, 10}},
       1,
       "0:1 0:0 1:1 1:0 2:1 2:0 "},
      // Start at B: A-B is reversed to B-A; B-C does not touch A and stays element 1.
      {"start in the middle", {{0, 0, 10, 0}, {10, 0, 10, 10}}, 1, "0:1 0:0 1:0 1:1 "},
      // Fork at B: the lower index (element 1, B-C) is chained, the other stays behind.
      {"fork takes the lower index",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 0, 20, 0}},
       0,
       "0:0 0:1 1:0 1:1 2:0 2:1 "},
      {"fork found through the far end",
       {{0, 0, 10, 0}, {20, 0, 10, 0}, {10, 10, 10, 0}},
       0,
       "0:0 0:1 1:1 1:0 2:0 2:1 "},
      {"closed square",
       {{0, 10, 0, 0}, {10, 0, 10, 10}, {0, 0, 10, 0}, {10, 10, 0, 10}},
       4,
       "2:0 2:1 1:0 1:1 3:0 3:1 0:0 0:1 "},
      // Two separate runs: the break leaves the next element as it stands.
      {"break continues from the next element",
       {{0, 0, 1, 0}, {5, 5, 6, 5}, {1, 0, 2, 0}},
       0,
       "0:0 0:1 2:0 2:1 1:0 1:1 "},
      {"single element, second end nearest", {{0, 0, 1, 0}}, 1, "0:1 0:0 "},
  };
  for (const auto& c : cases) {
    auto fast = Lines(c.segs);
    OrderChain(fast, c.nearest);
    EXPECT_EQ(Trace(fast), c.expected) << c.name;
    auto literal = Lines(c.segs);
    PlaceStartElement(literal, c.nearest);
    ChainElementsLiteral(literal);
    EXPECT_TRUE(SameList(fast, literal)) << c.name;
  }
}

// Only the chain through the start element is kept, grown both ways from
// it in its direction; at a branch the element the ordering links is taken.
TEST(ChainOrder, PickChainKeepsWhatIsLinkedToTheStartElement) {
  // A=(0,0) B=(10,0) C=(10,10) D=(0,10)
  struct Case {
    const char* name;
    std::vector<Seg> segs;
    int nearest;
    const char* expected;
    int start;
  };
  const std::vector<Case> cases = {
      {"two separate walls", {{0, 0, 50, 0}, {0, 30, 50, 30}}, 0, "0:0 0:1 ", 0},
      {"room with a stray line after it",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {2, 3, 5, 3}},
       0,
       "0:0 0:1 1:0 1:1 2:0 2:1 3:0 3:1 ",
       0},
      {"room with a stray line before it",
       {{2, 3, 5, 3}, {0, 10, 0, 0}, {10, 0, 10, 10}, {0, 0, 10, 0}, {10, 10, 0, 10}},
       6,
       "3:0 3:1 2:0 2:1 4:0 4:1 1:0 1:1 ",
       0},
      // Linked on after the room closed at its start point: cut off there.
      {"stray touching the start corner",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, -5, -5}},
       0,
       "0:0 0:1 1:0 1:1 2:0 2:1 3:0 3:1 ",
       0},
      {"open chain entered at B along B-C",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}},
       2,
       "0:0 0:1 1:0 1:1 2:0 2:1 ",
       1},
      {"open chain entered at B along B-A",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}},
       1,
       "2:1 2:0 1:1 1:0 0:1 0:0 ",
       2},
      {"fork: the branch the ordering links",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 0, 20, 0}},
       0,
       "0:0 0:1 1:0 1:1 ",
       0},
      // Two loops through the start point, one chain that ends where it began.
      {"figure of eight through the start point",
       {{0, 0, 10, 0},
        {10, 0, 10, 10},
        {10, 10, 0, 0},
        {0, 0, -10, 0},
        {-10, 0, -10, -10},
        {-10, -10, 0, 0}},
       0,
       "0:0 0:1 1:0 1:1 2:0 2:1 3:0 3:1 4:0 4:1 5:0 5:1 ",
       0},
      {"single element", {{0, 0, 1, 0}}, 1, "0:1 0:0 ", 0},
  };
  for (const auto& c : cases) {
    auto pts = Lines(c.segs);
    EXPECT_EQ(PickChain(pts, c.nearest), c.start) << c.name;
    EXPECT_EQ(Trace(pts), c.expected) << c.name;
  }
}

TEST(ChainOrder, ExchangeKeepsFlagsAndReverseKeepsKindAndIndex) {
  std::vector<TPntField> pts = {
      {1, 2, 0, 0, 7, true}, {3, 4, 0, 1, 7, true}, {5, 6, 1, 0, 9, false}, {7, 8, 1, 1, 9, false}};
  ExchangeElements(pts, 0, 1);
  EXPECT_EQ(pts[0].n, 9);
  EXPECT_EQ(pts[0].t1, 1);
  EXPECT_DOUBLE_EQ(pts[0].x, 5);
  EXPECT_TRUE(pts[0].fl);  // fl stays in place
  EXPECT_FALSE(pts[2].fl);
  ReverseElement(pts, 1);
  EXPECT_DOUBLE_EQ(pts[2].x, 3);
  EXPECT_EQ(pts[2].t2, 1);
  EXPECT_EQ(pts[2].n, 7);
  EXPECT_EQ(pts[3].t2, 0);
}

TEST(ChainOrder, SideFlag) {
  const std::vector<TArcField> arcs = {{0, 0, 10, 1, 0, 90, 0}};
  const TChain line = {{{0, 0, 0, 0, 0, true}, {10, 0, 0, 1, 0, true}}, {}};
  // Arc from its sa end (counter-clockwise) and from its ea end (clockwise).
  const TChain ccw = {{{10, 0, 1, 0, 0, true}, {0, 10, 1, 1, 0, true}}, arcs};
  const TChain cw = {{{0, 10, 1, 1, 0, true}, {10, 0, 1, 0, 0, true}}, arcs};
  struct Case {
    const char* name;
    const TChain* chain;
    double sx, sy;
    bool left;
  };
  const std::vector<Case> cases = {
      {"line, point left", &line, 5, 3, true},  {"line, point right", &line, 5, -3, false},
      {"line, point on it", &line, 5, 0, true}, {"line, on its extension", &line, 50, 0, true},
      {"ccw arc, inside", &ccw, 1, 1, true},    {"ccw arc, outside", &ccw, 20, 20, false},
      {"cw arc, outside", &cw, 20, 20, true},   {"cw arc, inside", &cw, 1, 1, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ChainSideFlag(*c.chain, c.sx, c.sy), c.left) << c.name;
}

// Random selections built to exercise every rule: chains in random order and
// direction, forks, breaks, duplicate elements, end points moved within and
// just outside the tolerance, points on cell borders, far coordinates and a
// few non-finite ones.
std::vector<TPntField> RandomSelection(std::mt19937_64& rng, int elements) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  const double scales[] = {1.0, 1000.0, 1e6, 1e12};
  const double cell = 1.0 / 1048576.0;
  std::vector<Seg> segs;
  std::vector<std::pair<double, double>> vertices;
  double base = scales[pick(4)] * (unit(rng) - 0.5);
  std::pair<double, double> cur{base, -base};
  while (static_cast<int>(segs.size()) < elements) {
    std::pair<double, double> next;
    const int kind = pick(20);
    if (kind == 0 && !vertices.empty()) {
      next = vertices[static_cast<size_t>(
          pick(static_cast<int>(vertices.size())))];  // back to a vertex
    } else if (kind == 1) {
      // On a cell corner of the index, so that moved ends fall into neighbouring cells.
      next = {std::round(cur.first / cell + 1) * cell, std::round(cur.second / cell) * cell};
    } else {
      const double step = scales[pick(3)] * 1e-3 + unit(rng);
      next = {cur.first + step * (unit(rng) - 0.5), cur.second + step * (unit(rng) - 0.5)};
    }
    // Moved ends: a touch within the tolerance, or just outside it.
    std::pair<double, double> from = cur;
    const int jitter = pick(8);
    if (jitter == 0) from.first += 0.9e-10;
    if (jitter == 1) from.second -= 0.99e-10;
    if (jitter == 2) from.first += 1.2e-10;
    if (jitter == 3) from.first = std::nextafter(from.first + 1e-10, 1e300);
    if (jitter == 4) from.first -= 0.5e-10;
    if (jitter == 5) from.second -= 0.5e-10;
    segs.push_back({from.first, from.second, next.first, next.second});
    vertices.push_back(next);
    const int extra = pick(12);
    if (extra == 0) segs.push_back(segs.back());  // duplicate
    if (extra == 1) {                             // fork from the current end
      segs.push_back({next.first, next.second, next.first + unit(rng), next.second - unit(rng)});
    }
    if (extra == 2) {  // break: start a new run elsewhere
      next = {next.first + 100 * unit(rng) + 1, next.second};
    }
    if (extra == 3) {
      const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e300};
      segs.push_back({bad[pick(3)], next.second, next.first, next.second});
    }
    cur = next;
  }
  segs.resize(static_cast<size_t>(elements));
  std::shuffle(segs.begin(), segs.end(), rng);
  for (auto& s : segs) {
    if (rng() % 2) s = {s.x2, s.y2, s.x1, s.y1};
  }
  auto pts = Lines(segs);
  // Some arcs among the lines: the kind travels with the element.
  for (size_t e = 0; e < segs.size(); e += 7) pts[2 * e].t1 = pts[2 * e + 1].t1 = 1;
  return pts;
}

TEST(ChainOrder, IndexedChainingMatchesTheLiteralForm) {
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    std::mt19937_64 rng(seed);
    const int elements = 1 + static_cast<int>(rng() % (seed % 10 == 0 ? 600 : 40));
    const auto pts = RandomSelection(rng, elements);
    const int nearest = static_cast<int>(rng() % pts.size());
    auto literal = pts;
    PlaceStartElement(literal, nearest);
    ChainElementsLiteral(literal);
    // The index may be built by several threads: the chain is the same.
    for (int threads : {1, 2, 3}) {
      auto fast = pts;
      OrderChain(fast, nearest, threads);
      ASSERT_TRUE(SameList(fast, literal))
          << "seed " << seed << ", " << elements << " elements, " << threads << " threads";
    }
  }
}

// A small random selection drawn many times over, each copy in its own
// shuffled order and direction, some copies moved within the tolerance: many
// entries share each point, and the lowest position among them must win.
TEST(ChainOrder, RepeatedBlocksMatchTheLiteralForm) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    std::mt19937_64 rng(seed);
    const auto block = RandomSelection(rng, 1 + static_cast<int>(rng() % 8));
    const int copies = 2 + static_cast<int>(rng() % 60);
    std::vector<TPntField> pts;
    for (int c = 0; c < copies; ++c) {
      std::vector<size_t> order(block.size() / 2);
      for (size_t e = 0; e < order.size(); ++e) order[e] = e;
      std::shuffle(order.begin(), order.end(), rng);
      const double shift = rng() % 4 == 0 ? 0.5e-10 : 0.0;
      for (size_t e : order) {
        TPntField a = block[2 * e], b = block[2 * e + 1];
        if (rng() % 2) std::swap(a, b);
        a.x += shift;
        a.t2 = 0, b.t2 = 1;
        a.n = b.n = static_cast<int>(pts.size() / 2);
        pts.push_back(a);
        pts.push_back(b);
      }
    }
    const int nearest = static_cast<int>(rng() % pts.size());
    auto literal = pts;
    PlaceStartElement(literal, nearest);
    ChainElementsLiteral(literal);
    for (int threads : {1, 2}) {
      auto fast = pts;
      OrderChain(fast, nearest, threads);
      ASSERT_TRUE(SameList(fast, literal)) << "seed " << seed << ", " << threads << " threads";
    }
  }
}

// On random selections: the picked chain is linked end to end, holds every
// element once, starts its own part with the ordering's run from the start
// element, and no element left out links to an open end of it.
TEST(ChainOrder, PickedChainsAreLinkedAndCannotGrow) {
  int grewBack = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    std::mt19937_64 rng(seed);
    const auto pts = RandomSelection(rng, 1 + static_cast<int>(rng() % 40));
    const int nearest = static_cast<int>(rng() % pts.size());
    auto ordered = pts;
    OrderChain(ordered, nearest);
    auto chain = pts;
    const int start = PickChain(chain, nearest, 1 + static_cast<int>(seed % 2));
    const std::string what = "seed " + std::to_string(seed);
    const size_t m = chain.size() / 2;
    ASSERT_LT(static_cast<size_t>(start), m) << what;
    grewBack += start > 0;
    std::vector<int> seen(pts.size() / 2, 0);
    for (size_t e = 0; e < m; ++e) {
      ASSERT_EQ(chain[2 * e].n, chain[2 * e + 1].n) << what;
      EXPECT_EQ(++seen[static_cast<size_t>(chain[2 * e].n)], 1) << what;
      if (e > 0) {
        EXPECT_TRUE(SameEnd(chain[2 * e - 1], chain[2 * e])) << what << " element " << e;
      }
    }
    // From the start element on: the ordering's own first elements.
    for (size_t k = 0; k < 2 * (m - static_cast<size_t>(start)); ++k) {
      const TPntField& a = chain[2 * static_cast<size_t>(start) + k];
      EXPECT_TRUE(a.n == ordered[k].n && a.t2 == ordered[k].t2) << what << " entry " << k;
    }
    if (m >= 2 && SameEnd(chain.back(), chain.front())) continue;  // closed
    for (size_t e = 0; e < pts.size() / 2; ++e) {
      if (seen[static_cast<size_t>(pts[2 * e].n)] != 0) continue;
      for (size_t k = 0; k < 2; ++k) {
        EXPECT_FALSE(SameEnd(pts[2 * e + k], chain.front())) << what << " element " << e;
        EXPECT_FALSE(SameEnd(pts[2 * e + k], chain.back())) << what << " element " << e;
      }
    }
  }
  EXPECT_GT(grewBack, 20);
}

TEST(ChainOrder, RandomSelectionsReallyChain) {
  // Guards the comparison above against trivial inputs: most elements must
  // move, and many must be linked end to start.
  int moved = 0, linked = 0, total = 0;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    std::mt19937_64 rng(seed);
    auto pts = RandomSelection(rng, 40);
    const auto before = pts;
    OrderChain(pts, 0);
    for (size_t e = 0; e < pts.size() / 2; ++e) {
      moved += pts[2 * e].n != before[2 * e].n;
      if (e > 0) {
        const auto& a = pts[2 * e - 1];
        const auto& b = pts[2 * e];
        linked += std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
      }
      ++total;
    }
  }
  EXPECT_GT(moved, total / 2);
  EXPECT_GT(linked, total / 3);
}

}  // namespace
}  // namespace k524::engine
