// The command buffer and its write to the exchange file: writer-state reset,
// appending lines as encoded bytes, the pieces that go out to a temporary
// file while a run sends, and the framing and encoding of the output.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

namespace {

const char kBom[] = "\xEF\xBB\xBF";

// The buffer goes out in pieces of about this size: large enough that the
// writes cost nothing beside making the text, small beside a large run's
// figures.
constexpr std::size_t kPiece = std::size_t{1} << 18;

// Eight bytes at a time: every buffered piece is looked at once.
bool AllAscii(std::string_view bytes) {
  std::uint64_t all = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    all |= word;
  }
  for (; i < bytes.size(); ++i) all |= static_cast<unsigned char>(bytes[i]);
  return (all & 0x8080808080808080u) == 0;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Writes buffered UTF-8 in the file's encoding. ASCII is the same byte in
// UTF-8 and in every ANSI code page, so only the runs of other bytes (whole
// characters: the buffer holds valid UTF-8) go through the codec.
bool WriteEncoded(platform::FileWriter& file, std::string_view utf8, bool toUtf8) {
  if (toUtf8 || AllAscii(utf8)) return file.Write(utf8);
  std::string out;
  out.reserve(std::min(utf8.size(), kPiece) + 64);
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t j = i;
    while (j < utf8.size() && IsAscii(utf8[j])) ++j;
    out.append(utf8.substr(i, j - i));
    i = j;
    while (j < utf8.size() && !IsAscii(utf8[j])) ++j;
    if (j > i) out += platform::ToAnsi(platform::FromUtf8(utf8.substr(i, j - i)));
    i = j;
    if (out.size() >= kPiece) {
      file.Write(out);
      out.clear();
    }
  }
  return file.Write(out);
}

}  // namespace

// The temporary file beside the exchange file that the buffer goes out to
// while a run is still sending.
struct TJGdata::OutputSpool {
  Text target;                                 // the file the exchange file's name leads to
  Text temp;                                   // the temporary file's name, once made
  std::unique_ptr<platform::FileWriter> file;  // open while pieces may go out
  bool utf8 = false;                           // encoding of the pieces written, fixed by the first
  bool unavailable = false;  // no temporary file could be made: all stays in memory
  bool failed = false;       // a piece was lost: the output cannot be completed

  ~OutputSpool() { Discard(); }
  // Back to nothing written: the temporary file closed and removed.
  void Discard() {
    if (file) {
      file->Close();
      file.reset();
      platform::RemoveFile(temp);
    }
    unavailable = failed = false;
  }
  // Makes the temporary file, with the mark when the output is UTF-8.
  bool Open(bool utf8Mark) {
    file = platform::CreateTempFileBeside(target, temp);
    if (!file->ok()) {
      file.reset();
      unavailable = true;
      return false;
    }
    utf8 = utf8Mark;
    if (utf8) file->Write(kBom);
    return true;
  }
};

void TJGdata::SpoolDeleter::operator()(OutputSpool* spool) const { delete spool; }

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

void TJGdata::SendMem(const Text& s) {
  bool ascii = true;
  for (char16_t u : s) ascii &= u < 0x80;
  if (ascii) {
    const std::size_t at = t_Mem.size();
    t_Mem.resize(at + s.size());
    std::copy(s.begin(), s.end(), t_Mem.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    t_Mem += platform::ToUtf8(s);
  }
  t_Mem += "\r\n";
  ++t_MemN;
  if (t_Spool && t_Mem.size() >= kPiece) SpillMem();
}

void TJGdata::SendMemUtf8(std::string_view line) {
  const std::size_t at = t_Mem.size();
  t_Mem.resize(at + line.size() + 2);
  char* out = t_Mem.data() + at;
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\r';
  out[line.size() + 1] = '\n';
  ++t_MemN;
  if (t_Spool && t_Mem.size() >= kPiece) SpillMem();
}

void TJGdata::SetOutputFile(const Text& fn) {
  t_Spool.reset(new OutputSpool);
  t_Spool->target = platform::FinalPath(fn);
  // The buffer never holds much more than a piece: room for it once, not
  // grown step by step past it.
  t_Mem.reserve(kPiece + kPiece / 16);
  // Made now, so that a folder that takes no new file is known before the
  // run: the exchange file then becomes the empty answer at once, and a run
  // killed before it ends leaves "hq", never the host's own input (the host
  // would draw the selection twice).
  if (!t_Spool->Open(MojiCode))
    platform::WriteInPlace(t_Spool->target, std::string(MojiCode ? kBom : "") + "hq\r\n");
}

void TJGdata::SpillMem() {
  OutputSpool& spool = *t_Spool;
  if (spool.unavailable) return;
  if (spool.failed) {
    t_Mem.clear();  // lost anyway; SaveTempFile reports it
    return;
  }
  // After a stop, a new file; where none can be made, SaveTempFile writes in place.
  if (!spool.file && !spool.Open(MojiCode)) return;
  if (!WriteEncoded(*spool.file, t_Mem, spool.utf8)) {
    spool.Discard();
    spool.failed = true;
  }
  t_Mem.clear();
}

void TJGdata::DiscardMem() {
  t_MemN = 0;
  t_Mem.clear();
  if (t_Spool) t_Spool->Discard();
}

std::vector<Text> TJGdata::MemLines() const {
  std::vector<Text> lines;
  std::string_view rest = t_Mem;
  for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;
       rest.remove_prefix(end + 2)) {
    lines.push_back(platform::FromUtf8(rest.substr(0, end)));
  }
  return lines;
}

namespace {

// The whole answer from memory: the mark, then the lines, or "hq" when none
// was sent (the host needs a line to read even when nothing was drawn).
bool WriteAnswer(platform::FileWriter& file, const std::string& mem, int count, bool utf8) {
  if (utf8) file.Write(kBom);
  if (count <= 0) return file.Write("hq\r\n");
  return WriteEncoded(file, mem, utf8);
}

}  // namespace

bool TJGdata::SaveTempFile(const Text& fn) {
  bool ok = false;
  try {
    ok = WriteTempFile(fn);
  } catch (const std::exception&) {
    // Falls through to the empty answer below.
  }
  if (ok) return true;
  // The host reads the file back and must never take its own input for the
  // answer: the empty answer replaces it, or no file stays at all.
  const std::string empty = std::string(MojiCode ? kBom : "") + "hq\r\n";
  if (!platform::WriteFileBytes(fn, empty) && FileExistsSafe(fn)) DeleteFileSafe(fn);
  return false;
}

bool TJGdata::WriteTempFile(const Text& fn) {
  if (t_Spool && (t_Spool->file || t_Spool->failed)) {
    // The temporary file is open, pieces may have gone out already: the rest
    // follows, and the file is renamed.
    OutputSpool& spool = *t_Spool;
    if (spool.failed) return false;
    if (t_MemN <= 0) {
      spool.file->Write("hq\r\n");
    } else {
      WriteEncoded(*spool.file, t_Mem, spool.utf8);
    }
    const bool written = spool.file->Close();
    spool.file.reset();
    t_Mem.clear();
    if (!written) {
      platform::RemoveFile(spool.temp);
      return false;
    }
    if (platform::ReplaceFile(spool.temp, spool.target)) return true;
    // The rename refused (another volume, a file held open without delete
    // sharing): the bytes are written over the file instead.
    std::string bytes;
    const bool read = platform::ReadFileBytes(spool.temp, bytes);
    platform::RemoveFile(spool.temp);
    return read && platform::WriteInPlace(spool.target, bytes);
  }
  // All in memory: written beside the file and renamed over it, so the host
  // never finds half an answer.
  const Text target = t_Spool ? t_Spool->target : platform::FinalPath(fn);
  {
    Text temp;
    const std::unique_ptr<platform::FileWriter> file = platform::CreateTempFileBeside(target, temp);
    if (file->ok()) {
      const bool written = WriteAnswer(*file, t_Mem, t_MemN, MojiCode);
      // Closed before anything else: Windows deletes no open file.
      if (!file->Close() || !written) {
        platform::RemoveFile(temp);
        return false;
      }
      if (platform::ReplaceFile(temp, target)) return true;
      platform::RemoveFile(temp);
    }
  }
  // No new file can be made beside it, or the rename refused: written over
  // the file. Emptied first, the file never holds the host's input followed
  // by a part of the answer; with an output file named, run control made it
  // "hq" before the run (SetOutputFile), so only this last write is open to
  // a kill.
  platform::FileWriter file(target, platform::FileWriter::Open::ExistingInPlace);
  return file.CutTo(0) && WriteAnswer(file, t_Mem, t_MemN, MojiCode) && file.EndHere() &&
         file.Close();
}

}  // namespace k524
