// Why the offset engine refused a run. The engine only names the reason;
// the words the user reads live with the user interface.
#pragma once

#include <stdexcept>

namespace k524 {

enum class OffsetFailure {
  IntervalNotFinite,     // a copy's distance is not a finite number (a layer group scale of 0)
  CoordinatesNotFinite,  // a copy's coordinates are not finite numbers (figures too large)
  ZeroInterval,          // every copy would lie on the selection itself
};

class OffsetRunError : public std::runtime_error {
 public:
  explicit OffsetRunError(OffsetFailure reason);
  OffsetFailure reason;
};

}  // namespace k524
