// Chain ordering: start element, linking by coinciding end points (indexed
// and literal forms) and the side flag.
#include "engine/chain_order.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "util/geometry.h"

namespace k524::engine {

void ExchangeElements(std::vector<TPntField>& pts, int a, int b) {
  for (int k = 0; k < 2; ++k) {
    TPntField& p = pts[static_cast<size_t>(2 * a + k)];
    TPntField& q = pts[static_cast<size_t>(2 * b + k)];
    std::swap(p.x, q.x);
    std::swap(p.y, q.y);
    std::swap(p.t1, q.t1);
    std::swap(p.t2, q.t2);
    std::swap(p.n, q.n);
  }
}

void ReverseElement(std::vector<TPntField>& pts, int e) {
  TPntField& p = pts[static_cast<size_t>(2 * e)];
  TPntField& q = pts[static_cast<size_t>(2 * e + 1)];
  std::swap(p.x, q.x);
  std::swap(p.y, q.y);
  std::swap(p.t2, q.t2);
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
      if (SamePoint(p.x, p.y, pts[static_cast<size_t>(j)].x, pts[static_cast<size_t>(j)].y)) {
        TakeMatch(pts, i, j);
        break;
      }
    }
  }
}

namespace {

// Cells of 2^-20 (about 1e-6), well above the 1e-10 tolerance: scaling by a
// power of two is exact, so two coinciding points lie in the same or in
// neighbouring cells. Entries with a non-finite coordinate never coincide
// with anything and are not indexed.
constexpr double kCellScale = 1048576.0;

struct CellKey {
  double kx, ky;
  bool operator==(const CellKey& o) const { return kx == o.kx && ky == o.ky; }
};

struct CellKeyHash {
  size_t operator()(const CellKey& k) const {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, &k.kx, sizeof a);
    std::memcpy(&b, &k.ky, sizeof b);
    uint64_t h = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
    h ^= h >> 29;
    return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ULL);
  }
};

double CellOf(double v) { return std::floor(v * kCellScale) + 0.0; }  // + 0.0 folds -0 into 0

bool Finite(const TPntField& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Entries still waiting to be chained, found by cell; each entry keeps an
// identity while its position in the list changes.
class EndPointIndex {
 public:
  explicit EndPointIndex(const std::vector<TPntField>& pts)
      : posOf_(pts.size()), idAt_(pts.size()), cell_(pts.size(), -1), slot_(pts.size(), -1) {
    for (size_t p = 0; p < pts.size(); ++p) {
      posOf_[p] = static_cast<int>(p);
      idAt_[p] = static_cast<int>(p);
    }
    map_.reserve(pts.size());
    // Element 0 is already placed; it is never a candidate.
    for (size_t p = 2; p < pts.size(); ++p) {
      if (!Finite(pts[p])) continue;
      const CellKey key{CellOf(pts[p].x), CellOf(pts[p].y)};
      auto [it, added] = map_.try_emplace(key, static_cast<int>(cells_.size()));
      if (added) cells_.emplace_back();
      const int c = it->second;
      cell_[p] = c;
      slot_[p] = static_cast<int>(cells_[static_cast<size_t>(c)].size());
      cells_[static_cast<size_t>(c)].push_back(static_cast<int>(p));
    }
  }

  // Lowest current position of a waiting entry that coincides with p, or -1.
  int FirstMatch(const std::vector<TPntField>& pts, const TPntField& p) const {
    if (!Finite(p)) return -1;
    int best = std::numeric_limits<int>::max();
    double xs[3], ys[3];
    const int nx = Around(CellOf(p.x), xs), ny = Around(CellOf(p.y), ys);
    for (int a = 0; a < nx; ++a) {
      for (int b = 0; b < ny; ++b) {
        auto it = map_.find(CellKey{xs[a], ys[b]});
        if (it == map_.end()) continue;
        for (int id : cells_[static_cast<size_t>(it->second)]) {
          const int pos = posOf_[static_cast<size_t>(id)];
          const TPntField& q = pts[static_cast<size_t>(pos)];
          if (pos < best && SamePoint(p.x, p.y, q.x, q.y)) best = pos;
        }
      }
    }
    return best == std::numeric_limits<int>::max() ? -1 : best;
  }

  // Records that the entries at positions a and b changed places.
  void Swapped(int a, int b) {
    std::swap(idAt_[static_cast<size_t>(a)], idAt_[static_cast<size_t>(b)]);
    posOf_[static_cast<size_t>(idAt_[static_cast<size_t>(a)])] = a;
    posOf_[static_cast<size_t>(idAt_[static_cast<size_t>(b)])] = b;
  }

  // The entry at position pos is chained and no longer a candidate.
  void Remove(int pos) {
    const int id = idAt_[static_cast<size_t>(pos)];
    const int c = cell_[static_cast<size_t>(id)];
    if (c < 0) return;
    std::vector<int>& list = cells_[static_cast<size_t>(c)];
    const int s = slot_[static_cast<size_t>(id)];
    const int last = list.back();
    list[static_cast<size_t>(s)] = last;
    slot_[static_cast<size_t>(last)] = s;
    list.pop_back();
    cell_[static_cast<size_t>(id)] = -1;
  }

 private:
  // The cell and its two neighbours along one axis; at huge magnitudes
  // k - 1 == k, and a cell is listed only once.
  static int Around(double k, double out[3]) {
    int count = 0;
    for (double v : {k - 1.0, k, k + 1.0}) {
      v += 0.0;
      bool seen = false;
      for (int i = 0; i < count; ++i) seen = seen || out[i] == v;
      if (!seen) out[count++] = v;
    }
    return count;
  }

  std::vector<int> posOf_, idAt_, cell_, slot_;
  std::unordered_map<CellKey, int, CellKeyHash> map_;
  std::vector<std::vector<int>> cells_;
};

}  // namespace

void ChainElements(std::vector<TPntField>& pts) {
  const int n = static_cast<int>(pts.size());
  if (n / 2 < 2) return;
  EndPointIndex index(pts);
  for (int i = 0; i <= n / 2 - 2; ++i) {
    const int j = index.FirstMatch(pts, pts[static_cast<size_t>(2 * i + 1)]);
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

void OrderChain(std::vector<TPntField>& pts, int nearest) {
  PlaceStartElement(pts, nearest);
  ChainElements(pts);
}

bool ChainSideFlag(const std::vector<TPntField>& pts, const TJGdata& jg, double sx, double sy) {
  bool side = true;
  const TPntField& p0 = pts[0];
  const TPntField& p1 = pts[1];
  if (p0.t1 == 1) {
    const TJwwEntArc& a = jg.EntArc.at(static_cast<size_t>(p0.n));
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
