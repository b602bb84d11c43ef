// Path assembly of one chain-mode repetition: connector lines over gaps,
// removal of lines caught between two crossing lines, and the check of
// what is about to be sent.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/engine_types.h"

namespace k524::engine {

// Turns offset list entries, taken one at a time, into figures appended to
// `figs`, with a connector line wherever an entry does not start where the
// previous one ended. Lets a copy be assembled as its entries are made,
// without holding the whole offset list.
class FigureAssembler {
 public:
  explicit FigureAssembler(std::vector<TDataField>& figs) : figs_(figs) {}
  void push_back(const TOffsetField& p);

 private:
  std::vector<TDataField>& figs_;
  Point end_;       // where the previous entry ended
  int32_t el_ = 0;  // the previous entry's element: a connector takes it
  bool first_ = true;
};

// Fills `figs` with the figure list of the offset list (FigureAssembler).
void AssembleFigures(const std::vector<TOffsetField>& offsets, std::vector<TDataField>& figs);

// Removes a line whose neighbours are lines crossing each other within their
// extents, cutting both back to the crossing. Lists of 3 figures or fewer
// are left alone. A closed chain is a ring; in an open one the first and
// last figures have one neighbour each and are never removed.
void RemoveCrossings(std::vector<TDataField>& figs, bool closed);

// Throws when one of the numbers of a figure about to be sent is not finite,
// or so near the largest real that its written text would read back as
// infinite (figures near the largest real overflow when offset): the host
// cannot draw such a figure, so the run stops and the host gets the empty
// answer.
void RequireFinite(std::initializer_list<double> numbers);

// Throws (RequireFinite) when a remaining figure has a number that is not
// finite: checked before anything of the copy is sent.
void RequireFiniteFigures(const std::vector<TDataField>& figs);

}  // namespace k524::engine
