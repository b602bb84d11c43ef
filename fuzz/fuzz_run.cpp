// A whole processing run in memory on an arbitrary exchange file with
// arbitrary settings, as RunGaibuProc does it. Whatever the input, every
// buffered line is one the host can read: known keys, the right field
// counts, finite numbers in the written form, ASCII only.
//
// Input: a first line "dist zusu col ltp wid cnt mode [both]" (read as the
// settings file reads numbers), then the bytes of JWC_TEMP.TXT.
#include "engine/offset_run.h"
#include "exchange/jgdata.h"
#include "fuzz_support.h"
#include "hostile/output_grammar.h"
#include "util/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524;
  using namespace k524::fuzz;
  const hostile::RunInput s =
      hostile::SplitRunInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view file = s.file;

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
  } catch (const OffsetRunError&) {
    // A run the engine refuses stops; run control then writes "hq" only.
    // What was buffered so far must still be well formed. The engine
    // reports nothing else: any other error escapes as a finding.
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
