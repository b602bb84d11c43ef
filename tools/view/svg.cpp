// k524-view: writes a scene as SVG in page pixels. Coordinates are mapped
// here (not by an SVG transform) so that dashes and widths stay in pixels.
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace k524::view {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Dash patterns in pixels by host line type code; solid when absent.
const char* DashPattern(int ltp) {
  switch (ltp) {
    case 2:
      return "8 4";  // dotted 1
    case 3:
      return "4 4";  // dotted 2
    case 4:
      return "2 3";  // dotted 3
    case 5:
      return "16 3 2 3";  // chain 1
    case 6:
      return "10 3 2 3";  // chain 2
    case 7:
      return "16 3 2 3 2 3";  // double chain 1
    case 8:
      return "10 3 2 3 2 3";  // double chain 2
    case 9:
      return "1 3";  // auxiliary
    case 16:
      return "16 8";  // double-length types
    case 17:
      return "32 6 4 6";
    case 18:
      return "32 6 4 6 4 6";
    case 19:
      return "8 8";
    default:
      break;
  }
  // Codes 11 to 15 share one pattern, and 32 to 62 share another. Code 1 and any other code fall
  // through to null, which means solid.
  if (ltp >= 11 && ltp <= 15) return "14 3 5 3";  // random lines
  if (ltp >= 32 && ltp <= 62) return "10 4";      // SXF types other than solid
  return nullptr;
}

// Colours are packed as r + g*256 + b*65536, so red is the low byte. For example, 255 becomes
// #ff0000. The masks keep each part to two hex digits, so "#rrggbb" plus its terminator fits in 8
// bytes.
std::string Hex(int rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF,
                (rgb >> 16) & 0xFF);
  return buf;
}

// Page coordinates are written to a hundredth of a pixel.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Text content for XML: markup characters escaped, characters XML cannot
// carry dropped.
std::string XmlText(const Text& t) {
  Text clean;
  for (char16_t c : t) {
    // This drops control characters other than tab (newline and carriage return included), and
    // also U+FFFE and U+FFFF, none of which XML 1.0 text may hold.
    if (c < 0x20 && c != u'\t') continue;
    if (c == 0xFFFE || c == 0xFFFF) continue;
    clean += c;
  }
  std::string out;
  // Escaping works on UTF-8 bytes. Bytes of multi-byte sequences all have the high bit set, so
  // they never match the ASCII markup characters.
  for (char ch : platform::ToUtf8(clean)) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

bool Finite(const Pt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Extents {
  // The extents start inverted, so Empty() holds until the first finite point is added.
  double minx = std::numeric_limits<double>::infinity(), miny = minx;
  double maxx = -std::numeric_limits<double>::infinity(), maxy = maxx;
  void Add(const Pt& p) {
    // Points with a NaN or infinite coordinate are skipped so they cannot stretch the page.
    if (!Finite(p)) return;
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  bool Empty() const { return minx > maxx; }
};

Extents SceneExtents(const Scene& scene) {
  Extents e;
  for (const auto& s : scene.strokes)
    std::for_each(s.pts.begin(), s.pts.end(), [&](auto p) { e.Add(p); });
  for (const auto& f : scene.fills)
    std::for_each(f.pts.begin(), f.pts.end(), [&](auto p) { e.Add(p); });
  for (const auto& d : scene.dots) e.Add(d.at);
  for (const auto& l : scene.labels) {
    e.Add(l.at);
    // A label's end point (start plus its vector) also counts towards the extents.
    e.Add({l.at.x + l.dx, l.at.y + l.dy});
  }
  return e;
}

// Drawing coordinates to page pixels: uniform scale, y turned to point down.
class Page {
 public:
  Page(const Extents& e, const PageOptions& o) : margin_(o.marginPx) {
    // A scene with no finite point gives a page made only of the two margins.
    if (e.Empty()) {
      minx_ = maxy_ = 0;
      width_ = height_ = 2 * margin_;
      return;
    }
    const double w = e.maxx - e.minx, h = e.maxy - e.miny;
    const double longer = std::max(w, h);
    // The longer side is scaled to sizePx. For example, extents of 200 by 100 with sizePx 1000
    // give scale 5, a width of 1000 plus the margins and a height of 500 plus the margins. A
    // single point has zero extent and keeps scale 1.
    scale_ = longer > 0 ? o.sizePx / longer : 1.0;
    minx_ = e.minx;
    maxy_ = e.maxy;
    width_ = w * scale_ + 2 * margin_;
    height_ = h * scale_ + 2 * margin_;
  }
  double X(double x) const { return (x - minx_) * scale_ + margin_; }
  // The y axis is flipped: the topmost drawing y, maxy, maps to the top margin.
  double Y(double y) const { return (maxy_ - y) * scale_ + margin_; }
  std::string P(const Pt& p) const { return Num(X(p.x)) + " " + Num(Y(p.y)); }
  double scale() const { return scale_; }
  double width() const { return width_; }
  double height() const { return height_; }

 private:
  double margin_;
  double scale_ = 1.0, minx_ = 0, maxy_ = 0, width_ = 0, height_ = 0;
};

std::string PathData(const Page& page, const std::vector<Pt>& pts, bool closed) {
  std::string d;
  bool pen = false;
  for (const Pt& p : pts) {
    // A non-finite point lifts the pen, so the next finite point starts a new subpath with M
    // instead of drawing a line through it.
    if (!Finite(p)) {
      pen = false;
      continue;
    }
    d += (pen ? " L" : (d.empty() ? "M" : " M")) + page.P(p);
    pen = true;
  }
  // Z is added only when some point was drawn. For a path broken into subpaths it closes only the
  // last one.
  if (closed && !d.empty()) d += " Z";
  return d;
}

void WriteStroke(std::string& out, const Page& page, const Stroke& s) {
  const std::string d = PathData(page, s.pts, s.closed);
  if (d.empty()) return;
  out += "<path d=\"" + d + "\" stroke=\"" + Hex(s.rgb) + "\"";
  // A width of exactly 1 is left out and inherits stroke-width="1" from the enclosing group.
  if (s.widthPx != 1.0) out += " stroke-width=\"" + Num(s.widthPx) + "\"";
  if (const char* dash = DashPattern(s.ltp))
    out += std::string(" stroke-dasharray=\"") + dash + "\"";
  out += "/>\n";
}

void WriteFill(std::string& out, const Page& page, const Fill& f) {
  const std::string d = PathData(page, f.pts, true);
  if (!d.empty()) out += "<path d=\"" + d + "\" fill=\"" + Hex(f.rgb) + "\" stroke=\"none\"/>\n";
}

void WriteDot(std::string& out, const Page& page, const Dot& d) {
  if (!Finite(d.at)) return;
  const std::string x = Num(page.X(d.at.x)), y = Num(page.Y(d.at.y)), c = Hex(d.rgb);
  if (d.style == 0) {
    out +=
        "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"2\" fill=\"" + c + "\" stroke=\"none\"/>\n";
  } else if (d.style == 1) {
    out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"4\" stroke=\"" + c + "\"/>\n";
  } else {
    // Style 2, and any style other than 0 and 1, is drawn as a 10-pixel cross centred on the
    // point.
    out += "<path d=\"M" + Num(page.X(d.at.x) - 5) + " " + y + " h10 M" + x + " " +
           Num(page.Y(d.at.y) - 5) + " v10\" stroke=\"" + c + "\"/>\n";
  }
}

// The text runs from its start point along its vector; its length is the
// vector's, its height the text type's (or a share of the length).
void WriteLabel(std::string& out, const Page& page, const Label& l) {
  const double len = std::hypot(l.dx, l.dy) * page.scale();
  // Labels with a zero or non-finite vector length, or with no text, are not written.
  if (!Finite(l.at) || !std::isfinite(len) || len <= 0 || l.text.empty()) return;
  double h = l.height * page.scale();
  // With no usable height, the text is given one UTF-16 unit's share of its length as its height.
  // For example, 4 units over 40 pixels gives a height of 10.
  if (!(h > 0) || !std::isfinite(h)) h = len / std::max<size_t>(1, l.text.size());
  // The angle is negated because y points down on the page, and SVG's rotate() turns clockwise for
  // positive angles.
  const double angle = -std::atan2(l.dy, l.dx) * 180.0 / kPi;
  const std::string x = Num(page.X(l.at.x)), y = Num(page.Y(l.at.y));
  out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + Num(h) + "\" textLength=\"" +
         Num(len) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Hex(l.rgb) +
         "\" stroke=\"none\" transform=\"rotate(" + Num(angle) + " " + x + " " + y + ")\">" +
         XmlText(l.text) + "</text>\n";
}

}  // namespace

std::string RenderSvg(const Scene& scene, const PageOptions& options) {
  const Page page(SceneExtents(scene), options);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(page.width()) + "\" height=\"" +
         Num(page.height()) + "\" viewBox=\"0 0 " + Num(page.width()) + " " + Num(page.height()) +
         "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // The group sets fill to none so that strokes stay unfilled; fills override it with their own
  // fill attribute.
  out +=
      "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
      "font-family=\"IPAGothic, MS Gothic, sans-serif\">\n";
  // Later elements paint over earlier ones, so the order is fills, then strokes, then dots, then
  // labels on top.
  for (const Fill& f : scene.fills) WriteFill(out, page, f);
  for (const Stroke& s : scene.strokes) WriteStroke(out, page, s);
  for (const Dot& d : scene.dots) WriteDot(out, page, d);
  for (const Label& l : scene.labels) WriteLabel(out, page, l);
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace k524::view
