// Working records of the offset engine and the few angle helpers its steps
// share. One run owns lists of these; nothing here keeps state.
#pragma once

#include <cstdint>

#include "util/plane.h"
#include "util/tolerances.h"

namespace k524 {

// One end point of a line or partial arc of the selection; entries 2e and
// 2e+1 of the point list form element e.
struct TPntField {
  double x = 0.0, y = 0.0;
  int32_t t1 = 0;  // 0 line, 1 partial arc
  int32_t t2 = 0;  // 0 the entity's first point (line x1/y1, arc at sa), 1 its second
  int32_t n = 0;   // index of the line (t1 = 0) or of the arc in the chain's arcs (t1 = 1)
  bool fl = false;
  // How far the end may lie from the point the host meant: the rounding of
  // the written numbers it was computed from (0: none beyond SamePointAt's).
  double tol = 0.0;
};

// One closed figure: a circle or a closed arc.
struct TCircField {
  double cx = 0.0, cy = 0.0;
  double cr = 0.0;   // semi-axis along the figure's own x direction
  double ch = 1.0;   // flatness
  plane::Tilt tilt;  // the host's degrees turned to radians once (DegToRad)
  int32_t ty = 0;    // 0 circle entity, 1 closed arc entity
  int32_t src = 0;   // index of the entity in its host list (circles or arcs)
};

// An entry of one repetition's offset list.
enum class OffsetKind : int32_t { Line = 0, Arc = 1 };
// An entry of the figure list; a removed one is not sent.
enum class FigureKind : int32_t { Removed = 0, Line = 1, Arc = 2 };

// One line or arc of output geometry.
struct TFieldGeometry {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  double cx = 0.0, cy = 0.0, cr = 0.0;
  double sa = 0.0, ea = 0.0;  // degrees, counter-clockwise from sa to ea
  double ch = 0.0;
  double ka = 0.0;  // degrees
};

// An entry of the offset list: one element's offset or a joint arc.
struct TOffsetField : TFieldGeometry {
  OffsetKind t = OffsetKind::Line;
  int32_t el = 0;  // the chain element it belongs to (a joint arc: the one before it)
};

// An entry of the figure list, as sent. A line's points and an arc's
// numbers share their room (a copy of a long chain holds many of these,
// on every thread that makes copies): only those of its kind are read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"  // the nameless structs of the union
struct TDataField {
  union {
    struct {
      double x1, y1, x2, y2;
    };
    struct {
      double cx = 0.0, cy = 0.0, cr = 0.0;
      double sa = 0.0, ea = 0.0;  // degrees, counter-clockwise from sa to ea
      double ch = 0.0;
      double ka = 0.0;  // degrees
    };
  };
  FigureKind t = FigureKind::Removed;
  int32_t el = 0;  // the chain element whose attributes it takes
};
#pragma GCC diagnostic pop

namespace engine {

// The engine's figures are the plane vocabulary's.
using plane::Ellipse;
using plane::Point;
using plane::Vec;

// Degrees and radians with the full-precision pi (the geometry functions
// ending in Deg use their own 15-digit constant).
double DegToRad(double deg);
double RadToDeg(double rad);

// Brings an angle in degrees into [0, 360): subtract 360 while >= 360, then
// add 360 while < 0. The single remainder gives the same value as the
// step-by-step loop, without looping on huge or infinite input.
double Wrap360SubFirst(double a);
// The same with the opposite order: add 360 while < 0, then subtract while
// >= 360 (a tiny negative value becomes 0 rather than 360).
double Wrap360AddFirst(double a);

}  // namespace engine
}  // namespace k524
