// Why the offset engine refused a run. The engine only names the reason;
// the words the user reads live with the user interface.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace k524 {

enum class OffsetFailure {
  IntervalNotFinite,     // a copy's distance is not a finite number (a layer group scale of 0)
  CoordinatesNotFinite,  // a copy's coordinates are not finite numbers (figures too large)
  ZeroInterval,          // every copy would lie on the selection itself
  TooManyFigures,        // the answer would hold more figures than kMaxAnswerFigures
};

// The most figures a run's answer may hold: ten million lines are about
// 450 MB of exchange file, far more than the host can draw or edit (a count
// of 1,000,000 on a 3-line wall is already 139 MB), yet ten times the
// largest everyday runs. A chain's copy counts as many figures as the chain
// has elements.
inline constexpr int64_t kMaxAnswerFigures = 10'000'000;

class OffsetRunError : public std::runtime_error {
 public:
  explicit OffsetRunError(OffsetFailure reason, int64_t fittingCount = 0);
  OffsetFailure reason;
  // TooManyFigures: the largest number of copies that fits (0 when not even one does).
  int64_t fittingCount;
};

}  // namespace k524
