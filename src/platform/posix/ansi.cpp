// The ANSI code page off Windows is Shift-JIS: code page 932 through iconv's
// "CP932" (Microsoft's table, user-defined area included).
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <unordered_map>

#include "platform/codepage.h"
#include "platform/platform.h"

namespace k524::platform {

namespace {

static_assert(std::endian::native == std::endian::little, "Text is handed to iconv as UTF-16LE");

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as it can; returns iconv's result and leaves the
  // pointers after the last converted unit.
  std::size_t Run(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    return ::iconv(cd_, &in, &inLeft, &out, &outLeft);
  }
  void Reset() { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Windows' table maps the byte 0x80 and U+0080 onto each other; iconv's
// leaves both out. Agreeing keeps the two builds' output byte-identical.
constexpr unsigned char kByte80 = 0x80;

// Bytes for one character (one or two UTF-16 units), or "?" when CP932 has
// no exact equivalent. iconv also maps some characters one way only (U+00A5
// to 0x5C, U+2212 to 0x817C, ...); Windows without best fit writes "?" for
// those, so only characters that decode back to themselves count.
std::string EncodeOne(Converter& enc, Converter& dec, const char16_t* units, std::size_t count) {
  char16_t in[2] = {units[0], count > 1 ? units[1] : u'\0'};
  char bytes[8];
  char* ip = reinterpret_cast<char*>(in);
  std::size_t inLeft = count * 2;
  char* op = bytes;
  std::size_t outLeft = sizeof bytes;
  enc.Reset();
  if (enc.Run(ip, inLeft, op, outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return "?";
  std::string result(bytes, static_cast<std::size_t>(op - bytes));
  char16_t back[4];
  ip = result.data();
  inLeft = result.size();
  op = reinterpret_cast<char*>(back);
  outLeft = sizeof back;
  dec.Reset();
  if (dec.Run(ip, inLeft, op, outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return "?";
  const std::size_t backCount = (sizeof back - outLeft) / 2;
  if (backCount != count || back[0] != in[0] || (count > 1 && back[1] != in[1])) return "?";
  return result;
}

}  // namespace

std::string ToShiftJis(const Text& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  Converter enc("CP932", "UTF-16LE");
  Converter dec("UTF-16LE", "CP932");
  std::unordered_map<char32_t, std::string> known;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u <= 0x80) {  // ASCII is the same in CP932, 0x5C and 0x7E included
      out += static_cast<char>(u);
      continue;
    }
    std::size_t count = 1;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      count = 2;
    const char32_t key = count == 2 ? (char32_t(u) << 16) | text[i + 1] : u;
    auto it = known.find(key);
    if (it == known.end()) {
      std::string bytes = enc.ok() && dec.ok() ? EncodeOne(enc, dec, &text[i], count) : "?";
      it = known.emplace(key, std::move(bytes)).first;
    }
    out += it->second;
    i += count - 1;
  }
  return out;
}

namespace {

// Decodes the bytes [from, to) through iconv into `out`, one U+FFFD (U+0080
// for the byte 0x80) for each undecodable sequence.
char16_t* DecodeRun(Converter& dec, std::string_view bytes, std::size_t from, std::size_t to,
                    char16_t* out) {
  // iconv's signature predates const; it does not write to its input.
  char* ip = const_cast<char*>(bytes.data()) + from;
  std::size_t inLeft = to - from;
  char* op = reinterpret_cast<char*>(out);
  std::size_t outLeft = inLeft * 2;
  while (inLeft > 0) {
    if (dec.Run(ip, inLeft, op, outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    const std::size_t pos = static_cast<std::size_t>(ip - bytes.data());
    const auto b = static_cast<unsigned char>(*ip);
    const std::size_t skip = codepage::UndecodableLength(bytes, pos, IsLeadByte(b));
    *reinterpret_cast<char16_t*>(op) = b == kByte80 ? char16_t{kByte80} : u'\uFFFD';
    op += 2;
    outLeft -= 2;
    ip += skip;
    inLeft -= skip;
    dec.Reset();
  }
  return reinterpret_cast<char16_t*>(op);
}

}  // namespace

Text FromShiftJis(std::string_view bytes) {
  Converter dec("UTF-16LE", "CP932");
  if (!dec.ok()) return Text(bytes.size(), u'\uFFFD');
  // Every CP932 character, and every U+FFFD written for bad bytes, takes at
  // least one byte and yields one unit: the output never outgrows the input.
  Text out(bytes.size(), u'\0');
  char16_t* op = out.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII is the same in CP932 and cannot be the second byte of a pair
    // here: runs of other bytes are cut after whole pairs.
    for (; i < n && static_cast<unsigned char>(bytes[i]) < 0x80; ++i)
      *op++ = static_cast<char16_t>(bytes[i]);
    std::size_t end = i;
    while (end < n && static_cast<unsigned char>(bytes[end]) >= 0x80)
      end += IsLeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
    end = std::min(end, n);
    if (end > i) op = DecodeRun(dec, bytes, i, end, op);
    i = end;
  }
  out.resize(static_cast<std::size_t>(op - out.data()));
  return out;
}

std::string ToAnsi(const Text& text) { return ToShiftJis(text); }
Text FromAnsi(std::string_view bytes) { return FromShiftJis(bytes); }

}  // namespace k524::platform
