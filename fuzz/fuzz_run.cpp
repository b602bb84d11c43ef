// A whole processing run in memory on an arbitrary exchange file with
// arbitrary settings, as the program makes it. Whatever the input, every
// buffered line is one the host can read: known keys, the right field
// counts, finite numbers in the written form, ASCII only.
//
// The same run again on two threads and through the file writer must give
// the same outcome and a file of exactly those lines.
//
// Input: a first line "dist zusu col ltp wid cnt mode [both]" (read as the
// settings file reads numbers), then the bytes of JWC_TEMP.TXT.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/offset_run.h"
#include "exchange/jgdata.h"
#include "fuzz_support.h"
#include "hostile/output_grammar.h"
#include "util/convert.h"

namespace {

using namespace k524;

struct Outcome {
  std::optional<OffsetFailure> refused;
  int sentBefore = 0;  // lines run control sent before the engine
};

// Reads the exchange file as the program does and makes the processing run
// with `threads` threads (0: the run's own choice), sending to `output` when
// one is named. The program only ever runs in mode 1 or 2; any other mode
// of the input runs as mode 1, as the engine takes it.
Outcome Run(TJGdata& jg, std::string_view file, const hostile::RunInput& s, int threads,
            const Text& output = Text()) {
  platform::TextEncoding enc{};
  jg.ReadTempText(platform::DecodeText(file, enc));
  jg.MojiCode = enc == platform::TextEncoding::Utf8Bom;
  if (!output.empty()) jg.SetOutputFile(output);
  jg.S_Init();
  // A run the engine refuses stops; run control then writes "hq" only.
  // What was buffered so far must still be well formed. The engine
  // reports nothing else: any other error escapes as a finding.
  const int mode = s.mode == 2 ? 2 : 1;
  const RunOutcome run = RunProcessing(jg, s.pa, mode, {.threads = threads});
  Outcome out;
  out.sentBefore = run.sentBefore;
  if (run.refused) out.refused = run.refused->reason;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524::fuzz;
  const hostile::RunInput s =
      hostile::SplitRunInput(std::string_view(reinterpret_cast<const char*>(data), size));

  platform::SetEscapeKeyForTesting(platform::KeyOverride::Up);
  TJGdata jg;
  const Outcome one = Run(jg, s.file, s, 1);

  const std::vector<Text> lines = jg.MemLines();
  FUZZ_CHECK(jg.t_MemN >= 0 && static_cast<size_t>(jg.t_MemN) == lines.size(), "t_MemN");
  const std::string why = grammar::CheckRunLines(lines);
  if (!why.empty()) {
    for (const Text& l : lines) std::fprintf(stderr, "  %s\n", Printable(l).c_str());
    Fail(why);
  }
  // A refusal other than an overflow in a copy comes before anything is sent.
  if (one.refused && *one.refused != OffsetFailure::CoordinatesNotFinite)
    FUZZ_CHECK(jg.t_MemN == one.sentBefore, "a refused run sent copies");
  // What the writer encodes reads back as the same lines in either form.
  Text all;
  for (const Text& l : lines) all += l + u"\r\n";
  const std::string written = platform::EncodeText(all, jg.MojiCode);
  platform::TextEncoding back{};
  FUZZ_CHECK(platform::DecodeText(written, back) == all, "written output does not read back");

  // The same run on two threads, written out through the exchange-file
  // writer as a processing run does: the same outcome, and a file of the
  // same bytes as the lines of the first run, with no temporary file left.
  const std::filesystem::path path = ScratchDir() / "JWC_TEMP.TXT";
  const Text pathText = platform::FromUtf8(path.string());
  {
    TJGdata two;
    const Outcome second = Run(two, s.file, s, 2, pathText);
    FUZZ_CHECK(second.refused == one.refused, "two threads end otherwise than one");
    if (!one.refused) {
      FUZZ_CHECK(two.SaveTempFile(pathText), "the answer was not saved");
      std::string bytes;
      FUZZ_CHECK(platform::ReadFileBytes(pathText, bytes), "the answer does not read back");
      const std::string expected =
          lines.empty() ? std::string(jg.MojiCode ? "\xEF\xBB\xBF" : "") + "hq\r\n" : written;
      FUZZ_CHECK(bytes == expected, "the saved answer differs from the one-thread run");
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDir()))
    FUZZ_CHECK(entry.path().extension() != ".tmp", "a temporary file was left behind");
  return 0;
}
