// The settings file beside the program: 13 lines (window positions, the run
// settings and three comma texts), UTF-8 with a byte-order mark; a 14th line
// "1" when 両側 is on.
#include <functional>
#include <string_view>

#include "exchange/jgdata.h"
#include "exchange/text_lines.h"
#include "ui/forms.h"
#include "util/convert.h"

namespace k524 {

namespace {

constexpr size_t kSettingsLines = 13;
// 両側 is written only when on, so that a file saved with it off is the same
// 13-line file as before, and a reader that stops after line 13 reads it.
constexpr size_t kBothLine = kSettingsLines;  // zero-based: line 14
const char16_t kBothOn[] = u"1";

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
    if (lines.size() <= kBothLine) lines.emplace_back(line);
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
        pa.wid = (wid < -1 || wid > kMaxLineWidth) ? -1 : wid;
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
  if (pa.both) {
    body += kBothOn;
    body += u"\r\n";
  }
  return platform::SaveFileKeepingOld(DatFile, platform::EncodeText(body, true));
}

}  // namespace k524
