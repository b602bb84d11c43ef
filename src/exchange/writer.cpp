// The command buffer and its one write to the exchange file: writer-state
// reset, appending lines, and the framing and encoding of the output.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

namespace {

// Appends `line` and its CR LF in the file's encoding. ASCII is the same
// byte in UTF-8 and in every ANSI code page, so an all-ASCII line (nearly
// every command line) is narrowed directly, through a small buffer; any other
// line goes through the codec, which encodes character by character.
void AppendLine(std::string& out, const Text& line, bool utf8) {
  char16_t all = 0;
  for (char16_t u : line) all |= u;
  if (all < 0x80) {
    char piece[256];
    for (std::size_t at = 0; at < line.size(); at += sizeof piece) {
      const std::size_t n = std::min(sizeof piece, line.size() - at);
      for (std::size_t i = 0; i < n; ++i) piece[i] = static_cast<char>(line[at + i]);
      out.append(piece, n);
    }
  } else {
    out += utf8 ? platform::ToUtf8(line) : platform::ToAnsi(line);
  }
  out += "\r\n";
}

}  // namespace

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = u"<ＭＳ ゴシック>";
  w_PtCol = 1;
  w_SlCol = 0;
}

namespace {

// A run can send millions of lines. The array beneath the 1000-line blocks
// grows four-fold: each growth moves every line and leaves the old array's
// pages behind, while the unused part of a reservation costs no memory until
// lines arrive.
void ReserveAhead(std::vector<Text>& mem, int count) {
  const auto needed = static_cast<std::size_t>(count) + kListBlock;
  if (mem.capacity() < needed) mem.reserve(std::max(needed, mem.capacity() * 4));
}

}  // namespace

void TJGdata::SendMem(const Text& s) {
  ReserveAhead(t_Mem, t_MemN);
  AppendToList(t_Mem, t_MemN) = s;
}

void TJGdata::SendMem(Text&& s) {
  ReserveAhead(t_Mem, t_MemN);
  AppendToList(t_Mem, t_MemN) = std::move(s);
}

bool TJGdata::SaveTempFile(const Text& fn) {
  // The bytes go out in pieces of about a megabyte: a run of a million
  // lines never holds a second copy of its output in memory.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  bool ok = false;
  try {
    platform::FileWriter file(fn);
    std::string piece;
    piece.reserve(kPiece + 4096);
    if (MojiCode) piece = "\xEF\xBB\xBF";
    if (t_MemN <= 0) {
      // The host needs a line to read even when nothing was drawn.
      piece += "hq\r\n";
    }
    for (int i = 0; i < t_MemN && file.ok(); ++i) {
      AppendLine(piece, t_Mem[static_cast<size_t>(i)], MojiCode);
      if (piece.size() >= kPiece) {
        file.Write(piece);
        piece.clear();
      }
    }
    file.Write(piece);
    ok = file.Close();
  } catch (const std::exception&) {
    // Falls through to the clean-up below, the file closed.
  }
  if (ok) return true;
  // The host reads the file back: a half-written one must not survive.
  if (FileExistsSafe(fn)) DeleteFileSafe(fn);
  return false;
}

}  // namespace k524
