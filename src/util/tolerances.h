// Every tolerance and fixed constant of the plane geometry, the figure
// commands and the offset engine, each with the reason for its value. The
// offset engine's joints depend on these exactly.
#pragma once

#include <numbers>

namespace k524::tol {

// Angle constants. The degree factor and the full turn use π cut to 15
// significant digits, as the host program's own drawings were computed; the
// ellipse search uses full-precision π for its turns and steps.
inline constexpr double kPi15 = 3.14159265358979;
inline constexpr double kDegreeFactor = kPi15 / 180;
inline constexpr double kFullTurn15 = 6.28318530717958;
inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kFourPi = 4 * std::numbers::pi;

// Two coordinates or angles are the same when they differ by at most this:
// far below drawing resolution, well above the rounding of one operation on
// drawing-sized numbers.
inline constexpr double kSame = 1e-10;

// Two end points far from the origin are the same within this share of
// their coordinates when that is more than kSame: at a million millimetres
// one unit in the last place is 1.2e-10, so the end of an arc computed from
// its centre and the end of the line drawn to it differ by more than kSame.
// Sixteen units in the last place; below 2.8e4 kSame is the larger. Never
// more than kSameMost (reached at 2.8e7), a tenth of the cells in which the
// chain ordering looks for coinciding ends.
inline constexpr double kSameShare = 16 * 0x1.0p-52;
inline constexpr double kSameMost = 1e-7;

// Two ends link when they lie no farther apart than the rounding of the
// numbers they were computed from can explain (each end's own share: the
// 15 significant digits the host writes of its coordinates, or of an arc's
// centre, radius, flatness and angles, and the arithmetic on them), but
// never farther than this: below the cells (2^-20) in which the chain
// ordering looks for coinciding ends, and above the most that drawings of
// up to 1e7 at up to 1e7 from the origin need (about 2.5e-7).
inline constexpr double kLinkMost = 4e-7;

// A vector this short on both axes has no direction; atan2 of rounding noise
// would give an arbitrary angle.
inline constexpr double kZeroVector = 1e-14;

// Grid on which intersections decide parallel, tangent, apart and
// inside-segment cases: coarser than kSame so that near-misses left by
// offsetting still count as meeting.
inline constexpr double kGrid = 1e-8;

// Grid for r² − e² in the line/circle test: the squared distances carry less
// noise than the grid above would absorb, so tangency is judged finer.
inline constexpr double kTangentGrid = 1e-10;

// Tolerance relative to the size of the figures, for the cases where
// rounding alone must not decide the drawing: a line tangent to an arc, a
// joint arc whose two ends coincide. A few operations on numbers of
// magnitude M round by about 1e-15·M; 1e-11·M stays far above that and far
// below drawing resolution (1e-5 mm at a million millimetres from the
// origin). The absolute tolerances above are kept wherever they are safe,
// so that everything they decide stays as it was.
inline constexpr double kRelative = 1e-11;

// The rounding of numbers written with 15 significant digits, as a share of
// the largest of them: half a unit in the 15th digit is at most 5e-15 of
// the number, and a result carries that of two.
inline constexpr double kWrittenShare = 1e-14;

// A line never touches a circle it misses by more than this share of the
// radius, however large the numbers it came from (a flatness near 0 makes
// them astronomically large in the circle's frame).
inline constexpr double kTangentShare = 1e-6;

// Smallest flatness the ellipse radius divides by, so a collapsed ellipse
// yields a huge radius instead of a division by zero.
inline constexpr double kMinFlatness = 1e-10;

// Tilts this small are treated as none and the rotation is skipped, which
// keeps axis-aligned ellipses free of sin/cos rounding.
inline constexpr double kTiltZero = 1e-8;

// A refined candidate of the ellipse search counts as a crossing when its gap
// is below this.
inline constexpr double kGapZero = 1e-8;

// Points of the ellipse search closer than 1e-7 on both axes are one
// crossing found twice (neighbouring candidates refined to the same spot).
inline constexpr int kSameCrossDigits = 7;

// Ellipse search limits: each level refines ten times finer, so 14 levels
// reach about 1e-15 rad, the resolution of a double angle; the index cap
// bounds the work on pathological pairs. The candidate list starts with room
// for one block and then grows geometrically.
inline constexpr int kMaxRefineLevel = 14;
inline constexpr int kMaxCandidateIndex = 5000;
inline constexpr int kCandidateBlock = 100;

// Figure commands (written or accumulated) drop a figure whose ends coincide
// or whose size is this small. The differences are taken in extended
// precision against the double kSame, so both paths keep the same figures.
inline constexpr long double kFigureSame = kSame;

// Corners of a solid read from the host closer than this on both axes count
// as one corner.
inline constexpr double kSolidSamePoint = 1e-12;

}  // namespace k524::tol

namespace k524::engine {

// Limits of the offset engine, beside those of the plane geometry.
// An offset arc never gets a smaller radius than this: an arc offset past
// its centre shrinks to it instead of turning inside out. Circle-mode
// copies at or below it are not drawn.
inline constexpr double kMinRadius = 1e-10;
// An arc whose span is this close to 0 or 360 degrees is a closed figure.
inline constexpr double kClosedSpan = 1e-10;
// A run whose copies all lie this close to the selection draws nothing: the
// copies would be duplicates of the selected figures.
inline constexpr double kZeroInterval = 1e-10;
// A flatness this close to 1 is a circle (the cheaper circle crossing).
inline constexpr double kCircleFlatness = 1e-10;

}  // namespace k524::engine
