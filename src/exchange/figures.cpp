// Figure commands: one buffered line (or group of lines) per figure, with
// degenerate figures dropped silently.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/figure_checks.h"
#include "exchange/jgdata.h"
#include "util/convert.h"
#include "util/number_chars.h"

namespace k524 {

namespace {

using figure::Coincide;
using figure::ReducedSolid4;
using figure::RingOk;
using figure::SolidCorners;
using figure::Tiny;

// One command line gathered as ASCII in a stack buffer and copied into the
// command buffer as it is: the engine sends millions of these.
class LineChars {
 public:
  // The key is copied without a terminator; end_ then points just past it, so the reals follow
  // directly, and the default empty key gives a plain line that starts with a number.
  explicit LineChars(const char* key = "") {
    while (*key) *end_++ = *key++;
  }
  // Reals separated by single blanks, no blank before the first.
  template <class... T>
  LineChars& Reals(T... values) {
    // The limit of eight matches the room reserved for kMaxReals in buf_; a ninth real fails to
    // compile rather than running past the buffer.
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= kMaxReals, "the buffer holds eight reals");
    // Every argument is turned into a double first, so mixed int and double arguments go through
    // the one loop below.
    const double list[] = {static_cast<double>(values)...};
    // FloatToChars returns the position just past the digits it wrote, which becomes the new end
    // of the line.
    end_ = FloatToChars(end_, list[0]);
    for (std::size_t i = 1; i < sizeof...(T); ++i) {
      *end_++ = ' ';
      end_ = FloatToChars(end_, list[i]);
    }
    return *this;
  }
  // Unlike Reals, Int writes its own leading blank, so a line like S_Mark's reads "pt x y bai ang
  // cod".
  LineChars& Int(int v) {
    *end_++ = ' ';
    end_ = IntToChars(end_, v);
    return *this;
  }
  LineChars& Key(const char* key) {
    while (*key) *end_++ = *key++;
    return *this;
  }
  // The view points into buf_ and lasts only as long as this object; each caller hands it to
  // SendMemUtf8 within the same expression, while the temporary still exists.
  std::string_view Done() const {
    return std::string_view(begin(), static_cast<std::size_t>(end() - begin()));
  }
  // The line followed by a text of the user's, in UTF-8.
  std::string Done(const Text& tail) const { return std::string(Done()) + platform::ToUtf8(tail); }

 private:
  // A key, the reals with their blanks, an integer and a quote at most.
  static constexpr std::size_t kMaxReals = 8;
  // Room for a key of up to 8 chars, kMaxReals numbers each with one blank, one integer with its
  // blank, and 8 more for the quote.
  char buf_[8 + kMaxReals * (kNumberCharsMax + 1) + kNumberCharsMax + 8];
  char* end_ = buf_;

  const char* begin() const { return buf_; }
  const char* end() const { return end_; }
};

// Numbers 1..9 pick their own key and any other value falls back to entry 0: no 2 gives "cs ",
// while 0 or 12 both give "ch ".
const char* TextKey(int no) {
  static constexpr const char* kKeys[10] = {"ch ", "cv ", "cs ", "cr ", "co ",
                                            "cp ", "ct ", "ck ", "cz ", "c2 "};
  return (no >= 1 && no <= 9) ? kKeys[no] : kKeys[0];
}

// Circular solids share their guard: no radius or no flatness draws nothing.
bool FlatOrEmpty(double r, double h) { return r <= tol::kFigureSame || Tiny(h); }

}  // namespace

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  SendMemUtf8(LineChars().Reals(x1, y1, x2, y2).Done());
}

void TJGdata::S_PLineStart() { SendMem(u"pl"); }

void TJGdata::S_PLineEnd() { SendMem(u"#"); }

// A single stored segment is written as a plain line with no "pl"/"#" around it, and an empty
// store writes nothing. Segments that S_Line drops as coincident are left out even inside the
// group.
void TJGdata::S_PLine() {
  if (t_PLineN <= 0) return;
  if (t_PLineN == 1) {
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (int i = 0; i < t_PLineN; ++i) {
    const TJwwPLine& p = t_PLine[static_cast<size_t>(i)];
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  t_PLine.clear();
}

// The count and the vector grow together by one per call, so t_PLineN always equals t_PLine.size()
// until S_PLineReset empties both.
void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  ++t_PLineN;
  t_PLine.resize(static_cast<size_t>(t_PLineN));
  t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_Ten(double x, double y) { SendMemUtf8(LineChars("pt ").Reals(x, y).Done()); }

// An out-of-range code, such as 12, becomes -3, and a near-zero scale becomes 1.0 before the line
// is built.
void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
  if (cod < -7 || cod > 11) cod = -3;
  if (Tiny(bai)) bai = 1.0;
  SendMemUtf8(LineChars("pt ").Reals(x, y, bai, ang).Int(cod).Done());
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (r <= tol::kFigureSame) return;
  SendMemUtf8(LineChars("ci ").Reals(x, y, r).Done());
}

// Arcs share the "ci" key with circles; the host tells them apart by the seven reals instead of
// three.
void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (r <= tol::kFigureSame || Tiny(h)) return;
  SendMemUtf8(LineChars("ci ").Reals(x, y, r, sa, ea, h, ka).Done());
}

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, const Text& m) {
  if (Tiny(x2) && Tiny(y2)) return;  // the text needs a direction
  if (StripBlanks(m).empty()) return;
  // The text follows an opening quote with no closing one; it is converted to UTF-8 by Done(tail).
  SendMemUtf8(LineChars(TextKey(no)).Reals(x1, y1, x2, y2).Key(" \"").Done(m));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const Text& m) {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (Tiny(tx2) && Tiny(ty2)) return;
  Text text = m;
  // Example: a line from (0,0) to (3,4) has length 5, so KeptLength gives 5 and the text is
  // FloatToText(5).
  if (StripBlanks(m).empty()) {
    // A blank dimension text shows the line's length, kept to 1e-10.
    const long double dx = static_cast<long double>(lx2) - lx1;
    const long double dy = static_cast<long double>(ly2) - ly1;
    const long double len = std::sqrt(dx * dx + dy * dy);
    text = FloatToText(static_cast<double>(figure::KeptLength(len)));
  }
  // A dimension is three buffered lines, in this order: "msg", the plain line, then its "cs" text.
  SendMem(u"msg");
  SendMemUtf8(LineChars().Reals(lx1, ly1, lx2, ly2).Done());
  SendMemUtf8(LineChars("cs ").Reals(tx1, ty1, tx2, ty2).Key(" \"").Done(text));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  SendMemUtf8(LineChars("sl ").Reals(x1, y1, x2, y2).Done());
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Any two corners lying together leave no area, so the whole triangle is dropped.
  if (Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1)) return;
  SendMemUtf8(LineChars("sl ").Reals(x1, y1, x2, y2, x3, y3).Done());
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  const SolidCorners c = ReducedSolid4(x1, y1, x2, y2, x3, y3, x4, y4);
  if (c.count == 0) return;
  // Example: corners 1 and 2 coinciding leave the triangle 1, 3, 4, which S_Solid3 may still drop
  // if two of those coincide.
  if (c.count == 3) return S_Solid3(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
  SendMemUtf8(LineChars("sl ").Reals(x1, y1, x2, y2, x3, y3, x4, y4).Done());
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (FlatOrEmpty(r, h)) return;
  // Only the codes -1, 0, 5 and 100 are written; any other code drops the figure silently.
  // S_SolidD below accepts only 0 and 100.
  if (cod != -1 && cod != 0 && cod != 5 && cod != 100) return;
  SendMemUtf8(LineChars("sc ").Reals(x, y, r, h, ka, sa, da).Int(cod).Done());
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (FlatOrEmpty(r, h)) return;
  if (cod != 0 && cod != 100) return;
  SendMemUtf8(LineChars("se ").Reals(x, y, r, h, ka, sa, da).Int(cod).Done());
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  // The inner radius must lie strictly between the tolerance and r minus the tolerance, or the
  // ring is dropped.
  if (FlatOrEmpty(r, h) || !RingOk(r, ri)) return;
  SendMemUtf8(LineChars("so ").Reals(x, y, r, h, ka, sa, da, ri).Done());
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (FlatOrEmpty(r, h) || !RingOk(r, ri)) return;
  SendMemUtf8(LineChars("sg ").Reals(x, y, r, h, ka, sa, da, ri).Done());
}

// The comment text goes through SendMem as Text, not through the ASCII builder, since it may hold
// any characters.
void TJGdata::S_Comment(const Text& s) { SendMem(u"h#" + s); }

void TJGdata::S_Area() {
  // The four area bounds are written as they stand, with no degeneracy check.
  SendMemUtf8(LineChars("hn ").Reals(AreaX1, AreaY1, AreaX2, AreaY2).Done());
}

}  // namespace k524
