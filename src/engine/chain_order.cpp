// Chain ordering: start element, linking by coinciding end points (indexed
// and literal forms) and the side flag.
#include "engine/chain_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "util/geometry.h"
#include "util/parallel.h"
#include "util/tolerances.h"

namespace k524::engine {

bool SameEnd(const TPntField& a, const TPntField& b) {
  return SamePointWithin(a.x, a.y, b.x, b.y, std::min(a.tol + b.tol, tol::kLinkMost));
}

void ExchangeElements(std::vector<TPntField>& pts, int a, int b) {
  for (int k = 0; k < 2; ++k) {
    TPntField& p = pts[static_cast<size_t>(2 * a + k)];
    TPntField& q = pts[static_cast<size_t>(2 * b + k)];
    std::swap(p.x, q.x);
    std::swap(p.y, q.y);
    std::swap(p.t1, q.t1);
    std::swap(p.t2, q.t2);
    std::swap(p.n, q.n);
    std::swap(p.tol, q.tol);
  }
}

void ReverseElement(std::vector<TPntField>& pts, int e) {
  TPntField& p = pts[static_cast<size_t>(2 * e)];
  TPntField& q = pts[static_cast<size_t>(2 * e + 1)];
  std::swap(p.x, q.x);
  std::swap(p.y, q.y);
  std::swap(p.t2, q.t2);
  std::swap(p.tol, q.tol);
}

void PlaceStartElement(std::vector<TPntField>& pts, int nearest) {
  if (nearest % 2 == 1) ReverseElement(pts, nearest / 2);
  if (nearest / 2 > 0) ExchangeElements(pts, 0, nearest / 2);
}

// Brings element d next after element i when entry j matched (shared by both forms).
static void TakeMatch(std::vector<TPntField>& pts, int i, int j) {
  const int d = j / 2;
  if (d > i + 1) ExchangeElements(pts, i + 1, d);
  if (j % 2 == 1) ReverseElement(pts, i + 1);
}

void ChainElementsLiteral(std::vector<TPntField>& pts) {
  const int n = static_cast<int>(pts.size());
  for (int i = 0; i <= n / 2 - 2; ++i) {
    const TPntField p = pts[static_cast<size_t>(2 * i + 1)];
    for (int j = 2 * i + 2; j < n; ++j) {
      if (SameEnd(p, pts[static_cast<size_t>(j)])) {
        TakeMatch(pts, i, j);
        break;
      }
    }
  }
}

namespace {

// Cells of 2^-20 (about 1e-6), well above the tolerance (1e-10, at most
// 4e-7 for ends computed from large numbers, SameEnd): scaling by a
// power of two is exact, so two coinciding points lie in the same or in
// neighbouring cells. Entries with a non-finite coordinate never coincide
// with anything and are not indexed.
constexpr double kCellScale = 1048576.0;

double CellOf(double v) { return std::floor(v * kCellScale) + 0.0; }  // + 0.0 folds -0 into 0

bool Finite(const TPntField& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The entries that may still be chained, grouped by cell and, within a
// cell, by exact point and rounding: such entries coincide with the same
// others, so a lookup tests each point once however many entries share it
// (a block pasted many times over). Everything is laid out flat and sorted
// once; a lookup visits the query point's cell (every query point is itself
// an entry) and its up to nine neighbouring cells found in advance. Each
// entry keeps an identity while its position in the list changes. The
// lists are sized once: a run of 100,000 elements must not hold them twice
// while they grow.
class EndPointIndex {
 public:
  EndPointIndex(const std::vector<TPntField>& pts, int threads)
      : posOf_(pts.size()), idAt_(pts.size()), pointOf_(pts.size(), -1) {
    // Sized once: grown step by step, the lists are copied over and over.
    items_.reserve(pts.size());
    points_.reserve(pts.size());
    cellStart_.reserve(pts.size() + 1);
    cellKeys_.reserve(pts.size());
    for (size_t p = 0; p < pts.size(); ++p) {
      posOf_[p] = static_cast<int>(p);
      idAt_[p] = static_cast<int>(p);
      if (Finite(pts[p]))
        items_.push_back({CellOf(pts[p].x), CellOf(pts[p].y), pts[p].x, pts[p].y, pts[p].tol,
                          static_cast<int>(p)});
    }
    SortItems(threads);
    ids_.resize(items_.size());
    for (size_t k = 0; k < items_.size(); ++k) {
      const Item& it = items_[k];
      const bool newCell = k == 0 || it.kx != items_[k - 1].kx || it.ky != items_[k - 1].ky;
      if (newCell) {
        cellStart_.push_back(static_cast<int>(points_.size()));
        cellKeys_.push_back({it.kx, it.ky});
      }
      if (newCell || it.x != items_[k - 1].x || it.y != items_[k - 1].y ||
          it.tol != items_[k - 1].tol)
        points_.push_back({it.x, it.y, it.tol, static_cast<int>(k), static_cast<int>(k),
                           static_cast<int>(cellStart_.size()) - 1, -1});
      points_.back().end = static_cast<int>(k) + 1;
      ids_[k] = it.id;
      pointOf_[static_cast<size_t>(it.id)] = static_cast<int>(points_.size()) - 1;
    }
    cellStart_.push_back(static_cast<int>(points_.size()));
    for (CellPoint& q : points_)
      if (q.end - q.begin <= kFewEntries) q.heap = kFew;
    // An entry at a point of few tells so itself: moving it then touches
    // nothing of the point's.
    for (int& k : pointOf_)
      if (k >= 0 && points_[static_cast<size_t>(k)].Few()) k = -2 - k;
    std::vector<Item>().swap(items_);
    const int cells = static_cast<int>(cellStart_.size()) - 1;
    neighbours_.resize(static_cast<size_t>(cells));
    RunInParts(static_cast<size_t>(cells), threads, [&](size_t begin, size_t end) {
      FindNeighbours(static_cast<int>(begin), static_cast<int>(end));
    });
    // Element 0 is already placed; it is never a candidate.
    for (size_t p = 0; p < 2 && p < pts.size(); ++p) posOf_[p] = -1;
  }

  // Lowest current position of a waiting entry that coincides with the
  // entry now at position pos, or -1.
  int FirstMatch(int pos) {
    int k = pointOf_[static_cast<size_t>(idAt_[static_cast<size_t>(pos)])];
    if (k == -1) return -1;
    if (k < -1) k = -2 - k;
    const CellPoint& p = points_[static_cast<size_t>(k)];
    int best = std::numeric_limits<int>::max();
    for (int nc : neighbours_[static_cast<size_t>(p.cell)]) {
      if (nc < 0) break;
      const int end = cellStart_[static_cast<size_t>(nc) + 1];
      for (int j = cellStart_[static_cast<size_t>(nc)]; j < end; ++j) {
        CellPoint& q = points_[static_cast<size_t>(j)];
        if (q.begin == q.end && q.heap < 0) continue;  // nothing waits there any more
        if (!SamePointWithin(p.x, p.y, q.x, q.y, std::min(p.tol + q.tol, tol::kLinkMost))) continue;
        const int at = LowestWaiting(q);
        if (at >= 0 && at < best) best = at;
      }
    }
    return best == std::numeric_limits<int>::max() ? -1 : best;
  }

  // Records that the entries at positions a and b changed places.
  void Swapped(int a, int b) {
    std::swap(idAt_[static_cast<size_t>(a)], idAt_[static_cast<size_t>(b)]);
    Moved(idAt_[static_cast<size_t>(a)], a);
    Moved(idAt_[static_cast<size_t>(b)], b);
  }

  // The entry at position pos is chained and no longer a candidate.
  void Remove(int pos) { posOf_[static_cast<size_t>(idAt_[static_cast<size_t>(pos)])] = -1; }

 private:
  struct Item {
    double kx, ky;  // its cell
    double x, y;
    double tol;  // its own rounding (TPntField::tol)
    int id;      // the entry's identity: its position before chaining
  };
  // One exact point of a cell, with one rounding, and the entries at it,
  // ids_[begin .. end-1] in rising order. A point of a few entries (two
  // coinciding ends, mostly) is looked up by their current positions. At a
  // point of many, begin moves past the entries no longer at their first
  // position, and entries that moved are kept as (position, id) in a heap
  // of lowest position first. An entry only ever moves to a higher position,
  // so a record that no longer matches posOf_ never becomes true again and
  // is dropped when met.
  struct CellPoint {
    double x, y;
    double tol;
    int begin, end;
    int cell;  // index of its cell in cellStart_
    int heap;  // index in heaps_, -1 until an entry of it moves, kFew for few entries
    bool Few() const { return heap == kFew; }
  };
  static constexpr int kFew = -2;
  static constexpr int kFewEntries = 8;
  struct CellKey_ {
    double kx, ky;
  };

  void Moved(int id, int pos) {
    posOf_[static_cast<size_t>(id)] = pos;
    const int k = pointOf_[static_cast<size_t>(id)];
    if (k < 0) return;  // a point of few entries, or none
    int& h = points_[static_cast<size_t>(k)].heap;
    if (h < 0) {
      h = static_cast<int>(heaps_.size());
      heaps_.emplace_back();
    }
    auto& heap = heaps_[static_cast<size_t>(h)];
    heap.emplace_back(pos, id);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  }

  int LowestWaiting(CellPoint& q) {
    if (q.Few()) {
      int best = -1;
      for (int k = q.begin; k < q.end; ++k) {
        const int pos = posOf_[static_cast<size_t>(ids_[static_cast<size_t>(k)])];
        if (pos >= 0 && (best < 0 || pos < best)) best = pos;
      }
      return best;
    }
    while (q.begin < q.end) {
      const int id = ids_[static_cast<size_t>(q.begin)];
      if (posOf_[static_cast<size_t>(id)] == id) break;
      ++q.begin;
    }
    int best = -1;
    if (q.begin < q.end) best = ids_[static_cast<size_t>(q.begin)];
    if (q.heap < 0) return best;
    auto& heap = heaps_[static_cast<size_t>(q.heap)];
    while (!heap.empty() &&
           posOf_[static_cast<size_t>(heap.front().second)] != heap.front().first) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      heap.pop_back();
    }
    if (!heap.empty() && (best < 0 || heap.front().first < best)) best = heap.front().first;
    return best;
  }

  const CellKey_& CellKey(int c) const { return cellKeys_[static_cast<size_t>(c)]; }

  // Cell, point, rounding, then identity: a total order, so the sorted list is the
  // same however the sorting is shared out. Each part is sorted on its own
  // thread and the two are merged.
  void SortItems(int threads) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    auto before = [](const Item& a, const Item& b) {
      if (a.kx != b.kx) return a.kx < b.kx;
      if (a.ky != b.ky) return a.ky < b.ky;
      if (a.x != b.x) return a.x < b.x;
      if (a.y != b.y) return a.y < b.y;
      // A rounding that is not a number sorts last, keeping the order total.
      const double ta = std::isnan(a.tol) ? kInf : a.tol, tb = std::isnan(b.tol) ? kInf : b.tol;
      if (ta != tb) return ta < tb;
      return a.id < b.id;
    };
    const auto middle = items_.begin() + static_cast<std::ptrdiff_t>(items_.size() / 2);
    if (threads < 2) {
      std::sort(items_.begin(), items_.end(), before);
      return;
    }
    RunInParts(2, 2, [&](size_t half, size_t) {
      if (half == 0) std::sort(items_.begin(), middle, before);
      if (half == 1) std::sort(middle, items_.end(), before);
    });
    std::inplace_merge(items_.begin(), middle, items_.end(), before);
  }

  // The first cell at or after (kx, ky), in the order of the cells.
  int FirstCellFrom(double kx, double ky) const {
    int lo = 0, hi = static_cast<int>(cellStart_.size()) - 1;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      const CellKey_& c = CellKey(mid);
      if (c.kx < kx || (c.kx == kx && c.ky < ky)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }

  // For cells begin .. end-1, the cells of its 3 x 3 block that hold
  // entries. Cells are sorted by (kx, ky) and the lowest cell of each row of
  // the block only moves forward from one cell to the next, so one sweep
  // with a pointer per row finds them all; each row's pointer starts at the
  // first cell's. At huge magnitudes k - 1 == k: a row is taken once.
  void FindNeighbours(int begin, int end) {
    const int cells = static_cast<int>(cellStart_.size()) - 1;
    int row[3] = {0, 0, 0};
    if (begin < end) {
      const double x = CellKey(begin).kx, y = CellKey(begin).ky;
      const double rows[3] = {x - 1.0 + 0.0, x, x + 1.0};
      for (int o = 0; o < 3; ++o) row[o] = FirstCellFrom(rows[o], y - 1.0 + 0.0);
    }
    for (int c = begin; c < end; ++c) {
      const double x = CellKey(c).kx, y = CellKey(c).ky;
      const double rows[3] = {x - 1.0 + 0.0, x, x + 1.0};
      const double lo = y - 1.0 + 0.0, hi = y + 1.0;
      int found = 0;
      std::array<int, 9>& list = neighbours_[static_cast<size_t>(c)];
      list.fill(-1);
      for (int o = 0; o < 3; ++o) {
        if ((o >= 1 && rows[o] == rows[0]) || (o == 2 && rows[2] == rows[1])) continue;
        int& k = row[o];
        while (k < cells &&
               (CellKey(k).kx < rows[o] || (CellKey(k).kx == rows[o] && CellKey(k).ky < lo)))
          ++k;
        for (int j = k; j < cells && found < 9 && CellKey(j).kx == rows[o] && CellKey(j).ky <= hi;
             ++j)
          list[static_cast<size_t>(found++)] = j;
      }
    }
  }

  std::vector<int> posOf_;  // current position of each entry, -1 once chained
  std::vector<int> idAt_;   // entry now at each position
  // Index k in points_; -2 - k for a point of few entries; -1 for a
  // non-finite point.
  std::vector<int> pointOf_;
  std::vector<Item> items_;  // sorted by cell and point while building
  std::vector<int> ids_;     // the entries of each point, points in cell order
  std::vector<CellPoint> points_;
  std::vector<int> cellStart_;                           // first point of each cell
  std::vector<CellKey_> cellKeys_;                       // each cell's (kx, ky)
  std::vector<std::vector<std::pair<int, int>>> heaps_;  // moved entries of a point
  std::vector<std::array<int, 9>> neighbours_;
};

}  // namespace

void ChainElements(std::vector<TPntField>& pts, int threads) {
  const int n = static_cast<int>(pts.size());
  if (n / 2 < 2) return;
  EndPointIndex index(pts, threads);
  for (int i = 0; i <= n / 2 - 2; ++i) {
    const int j = index.FirstMatch(2 * i + 1);
    if (j >= 0) {
      const int d = j / 2;
      if (d > i + 1) {
        index.Swapped(2 * (i + 1), 2 * d);
        index.Swapped(2 * (i + 1) + 1, 2 * d + 1);
      }
      if (j % 2 == 1) index.Swapped(2 * (i + 1), 2 * (i + 1) + 1);
      TakeMatch(pts, i, j);
    }
    index.Remove(2 * (i + 1));
    index.Remove(2 * (i + 1) + 1);
  }
}

void OrderChain(std::vector<TPntField>& pts, int nearest, int threads) {
  PlaceStartElement(pts, nearest);
  ChainElements(pts, threads);
}

namespace {

// Elements 0, 1, ... of the ordered list linked end to end from element 0.
size_t LinkedRun(const std::vector<TPntField>& pts) {
  const size_t m = pts.size() / 2;
  size_t run = m == 0 ? 0 : 1;
  while (run < m && SameEnd(pts[2 * run - 1], pts[2 * run])) ++run;
  return run;
}

}  // namespace

int PickChain(std::vector<TPntField>& pts, int nearest, int threads) {
  OrderChain(pts, nearest, threads);
  size_t run = LinkedRun(pts);
  // Back at the start point: the chain is closed there, even when an element
  // touching that point was linked on after it.
  bool closed = run >= 2 && SameEnd(pts[2 * run - 1], pts[0]);
  for (size_t k = run - 1; !closed && k >= 1; --k) {
    if (SameEnd(pts[2 * k + 1], pts[0])) {
      run = k + 1;
      closed = true;
    }
  }
  if (closed || 2 * run == pts.size()) {
    pts.resize(2 * run);
    return 0;
  }
  // The other way: the start element turned round, then the elements not
  // yet taken, linked the same way from the start point.
  std::vector<TPntField> back;
  back.reserve(pts.size() - 2 * run + 2);
  back.push_back(pts[1]);
  back.push_back(pts[0]);
  back.insert(back.end(), pts.begin() + static_cast<std::ptrdiff_t>(2 * run), pts.end());
  ChainElements(back, threads);
  const size_t before = LinkedRun(back) - 1;
  std::vector<TPntField> chain;
  chain.reserve(2 * (before + run));
  for (size_t e = before; e >= 1; --e) {
    chain.push_back(back[2 * e + 1]);
    chain.push_back(back[2 * e]);
  }
  chain.insert(chain.end(), pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(2 * run));
  pts = std::move(chain);
  return static_cast<int>(before);
}

bool ChainSideFlag(const TChain& chain, double sx, double sy, int element) {
  bool side = true;
  const TPntField& p0 = chain.pts[2 * static_cast<size_t>(element)];
  const TPntField& p1 = chain.pts[2 * static_cast<size_t>(element) + 1];
  if (p0.t1 == 1) {
    const TArcField& a = chain.ArcOf(p0);
    if (EllipseRadiusDeg(sx, sy, a.cx, a.cy, a.cr, a.he, a.ka) < a.cr) side = false;
    if (p0.t2 == 0) side = !side;  // run counter-clockwise: inside is on the left
  } else {
    const double g = VectorAngle(p1.x - p0.x, p1.y - p0.y);
    double rx = 0.0, ry = 0.0;
    RotatePoint(sx, sy, p0.x, p0.y, -g, rx, ry);
    if (ry < p0.y) side = false;
  }
  return side;
}

}  // namespace k524::engine
