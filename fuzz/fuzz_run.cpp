// A whole processing run in memory on an arbitrary exchange file with
// arbitrary settings, as RunGaibuProc does it. Whatever the input, every
// buffered line is one the host can read: known keys, the right field
// counts, finite numbers in the written form, ASCII only.
//
// Input: a first line "dist zusu col ltp wid cnt mode [both]" (read as the
// settings file reads numbers), then the bytes of JWC_TEMP.TXT.
#include <stdexcept>

#include "engine/offset_run.h"
#include "exchange/jgdata.h"
#include "fuzz_support.h"
#include "hostile/output_grammar.h"
#include "util/convert.h"

namespace k524::fuzz {
namespace {

// Repetitions are clamped here (cnt % 10) so that one input stays well
// inside the time limit: a joint between two flattened arcs can cost a good
// part of a second under the sanitizers, and further copies only repeat the
// same code with another interval.
constexpr int kMaxCopies = 10;

struct Settings {
  TOneLineTable pa;
  int mode = 1;
};

Settings ParseSettings(const Text& line) {
  std::vector<Text> f(8);
  size_t k = 0;
  for (char16_t c : line) {
    if (c == u' ') {
      if (!f[k].empty() && k + 1 < f.size()) ++k;
    } else {
      f[k].push_back(c);
    }
  }
  Settings s;
  s.pa.dist = StrToFloatZero(f[0]);
  s.pa.zusu = StrToIntZero(f[1]) != 0;
  s.pa.col = StrToIntZero(f[2]);
  s.pa.ltp = StrToIntZero(f[3]);
  s.pa.wid = StrToIntZero(f[4]);
  s.pa.cnt = StrToIntZero(f[5]);
  s.mode = StrToIntZero(f[6]);
  s.pa.both = StrToIntZero(f[7]) == 1;
  // The ranges the settings file keeps.
  if (s.pa.wid < -1 || s.pa.wid > 30000) s.pa.wid = -1;
  if (s.pa.cnt < 0) s.pa.cnt = 1;
  s.pa.cnt %= kMaxCopies;
  return s;
}

}  // namespace
}  // namespace k524::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524;
  using namespace k524::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t nl = bytes.find('\n');
  const std::string_view head = bytes.substr(0, nl);
  const std::string_view file = nl == std::string_view::npos ? "" : bytes.substr(nl + 1);
  const Settings s = ParseSettings(UnitsOf(data, head.size()));

  platform::SetEscapeKeyForTesting(platform::KeyOverride::Up);
  platform::TextEncoding enc{};
  TJGdata jg;
  jg.ReadTempText(platform::DecodeText(file, enc));
  jg.MojiCode = enc == platform::TextEncoding::Utf8Bom;
  jg.S_Init();
  if (jg.Zusun) jg.SendMem(u"bz");
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  try {
    OffsetRun(jg, s.pa, s.mode);
  } catch (const std::runtime_error&) {
    // A run that cannot compute its interval stops; run control then writes
    // "hq" only. What was buffered so far must still be well formed.
  }

  const std::vector<Text> lines = jg.MemLines();
  FUZZ_CHECK(jg.t_MemN >= 0 && static_cast<size_t>(jg.t_MemN) == lines.size(), "t_MemN");
  const std::string why = grammar::CheckRunLines(lines);
  if (!why.empty()) {
    for (const Text& l : lines) std::fprintf(stderr, "  %s\n", Printable(l).c_str());
    Fail(why);
  }
  // What the writer encodes reads back as the same lines in either form.
  Text all;
  for (const Text& l : lines) all += l + u"\r\n";
  const std::string written = platform::EncodeText(all, jg.MojiCode);
  platform::TextEncoding back{};
  FUZZ_CHECK(platform::DecodeText(written, back) == all, "written output does not read back");
  return 0;
}
