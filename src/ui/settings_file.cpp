// The settings file beside the program: 13 lines (window positions, the run
// settings and three comma texts), UTF-8 with a byte-order mark; then 両側,
// the list of intervals and 留線, each written only when needed.
#include <functional>
#include <string_view>
#include <vector>

#include "exchange/jgdata.h"
#include "exchange/text_lines.h"
#include "ui/forms.h"
#include "ui/number_input.h"
#include "util/convert.h"

namespace k524 {

namespace {

constexpr size_t kSettingsLines = 13;
// 両側 is written only when on, so that a file saved with it off is the same
// 13-line file as before, and a reader that stops after line 13 reads it.
constexpr size_t kBothLine = kSettingsLines;  // zero-based: line 14
const char16_t kBothOn[] = u"1";
// Line 15: the intervals, blank-separated, when there are several (line 5
// keeps the first for a reader that stops before); line 16: "1" with 留線.
constexpr size_t kStepsLine = kBothLine + 1;
constexpr size_t kCapsLine = kStepsLine + 1;

// The built-in lists carry quotes; both forms read the same.
const char16_t kDefaultCb1s[] =
    u"\"100\",\"200\",\"300\",\"400\",\"500\",\"1000\",\"2000\",\"3000\",\"4000\",\"5000\"";
const char16_t kDefaultCb4s[] =
    u"\"-1\",\"0\",\"13\",\"18\",\"25\",\"35\",\"50\",\"70\",\"100\",\"140\",\"200\"";
const char16_t kDefaultCb5s[] = u"\"1\",\"2\",\"5\",\"10\",\"20\",\"50\"";

}  // namespace

bool TForm1::OpenDatFile() {
  Fmx = 50;
  Fmy = 50;
  pa = TOneLineTable{};
  cb1s = kDefaultCb1s;
  cb4s = kDefaultCb4s;
  cb5s = kDefaultCb5s;
  if (!FileExistsSafe(DatFile)) return true;
  Text text;
  platform::TextEncoding encoding = platform::TextEncoding::Ansi;
  if (!platform::LoadTextFile(DatFile, text, encoding)) return false;

  std::vector<Text> lines;
  ForEachTextLine(text, [&lines](std::u16string_view line) {
    if (lines.size() <= kCapsLine) lines.emplace_back(line);
  });
  // Each line in file order; a short file sets what it holds and the rest
  // keeps its default.
  using Take = std::function<void(const Text&)>;
  const Take take[kSettingsLines] = {
      [this](const Text& s) { Fmx = StrToIntZero(s); },
      [this](const Text& s) { Fmy = StrToIntZero(s); },
      [this](const Text& s) { Form2.Window.Left = StrToIntZero(s); },
      [this](const Text& s) { Form2.Window.Top = StrToIntZero(s); },
      [this](const Text& s) { pa.dist = StrToFloatZero(s); },
      [this](const Text& s) { pa.zusu = StrToBoolLoose(s); },
      [this](const Text& s) { pa.col = StrToIntZero(s); },
      [this](const Text& s) { pa.ltp = StrToIntZero(s); },
      [this](const Text& s) {
        const int32_t wid = StrToIntZero(s);
        pa.wid = (wid < kWidthSameAsSource || wid > kMaxLineWidth) ? -1 : wid;
      },
      [this](const Text& s) {
        const int32_t cnt = StrToIntZero(s);
        pa.cnt = cnt < 0 ? 1 : cnt;
      },
      [this](const Text& s) { cb1s = s; },
      [this](const Text& s) { cb4s = s; },
      [this](const Text& s) { cb5s = s; },
  };
  for (size_t i = 0; i < lines.size() && i < kSettingsLines; ++i) take[i](lines[i]);
  // Exactly "1" turns it on; anything else, or no line, leaves it off.
  pa.both = lines.size() > kBothLine && lines[kBothLine] == kBothOn;
  // A list that the dialog would refuse is left out: the single interval
  // of line 5 stays.
  std::vector<double> steps;
  if (lines.size() > kStepsLine && ReadIntervalSteps(lines[kStepsLine], steps) &&
      steps.size() > 1) {
    pa.steps = steps;
    pa.dist = steps.front();
  }
  pa.caps = lines.size() > kCapsLine && lines[kCapsLine] == kBothOn;
  return true;
}

// A failed save leaves the previous settings untouched instead of deleting
// them (SaveFileKeepingOld).
bool TForm1::SaveDatFile() {
  if (DatFile.empty()) return false;
  const Text lines[kSettingsLines] = {IntToText(Fmx),
                                      IntToText(Fmy),
                                      IntToText(Form2.Window.Left),
                                      IntToText(Form2.Window.Top),
                                      FloatToText(pa.dist),
                                      BoolToDigit(pa.zusu),
                                      IntToText(pa.col),
                                      IntToText(pa.ltp),
                                      IntToText(pa.wid),
                                      IntToText(pa.cnt),
                                      cb1s,
                                      cb4s,
                                      cb5s};
  Text body;
  for (const Text& line : lines) {
    body += line;
    body += u"\r\n";
  }
  // Each of the lines after 13 is written when it or a later one is needed,
  // so that a file without them is the file an older version wrote.
  const bool steps = pa.steps.size() > 1;
  std::vector<Text> more;
  if (pa.caps) {
    more = {BoolToDigit(pa.both), steps ? IntervalStepsText(pa.steps) : Text(), kBothOn};
  } else if (steps) {
    more = {BoolToDigit(pa.both), IntervalStepsText(pa.steps)};
  } else if (pa.both) {
    more = {kBothOn};
  }
  for (const Text& line : more) {
    body += line;
    body += u"\r\n";
  }
  return platform::SaveFileKeepingOld(DatFile, platform::EncodeText(body, true));
}

}  // namespace k524
