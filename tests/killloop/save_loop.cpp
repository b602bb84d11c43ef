// Saves over and over until it is killed, for the kill-loop test
// (scripts/kill-loop.sh): the settings file or the exchange file, with a new
// temporary file renamed over it or, as in a folder that takes no new file,
// in place. Each kind alternates between two contents that the script knows
// (`k524-save-loop KIND FOLDER print` writes them out).
#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/jgdata.h"
#include "platform/platform.h"
#include "settings_file.h"

namespace {

using k524::Text;
namespace platform = k524::platform;

// Two settings files: 両側 on (14 lines) and off (13 lines, shorter), with
// intervals that differ so that a mix of the two shows.
std::string Settings(bool both) {
  k524::test::HostSettings s;
  s.dist = both ? "150" : "15";
  s.col = 6;
  s.cnt = 4;
  s.dists = "100,200", s.widths = "-1,0", s.counts = "1,2,5";
  s.both = both;
  return k524::test::SettingsFile(s);
}

// Two answers of `lines` figure lines each, differing in every line.
std::string Answer(int which, int lines) {
  std::string s = "lg0\r\nly0\r\n";
  for (int i = 0; i < lines; ++i)
    s += std::to_string(which) + " " + std::to_string(i) + " 1000.5 " + std::to_string(i) + "\r\n";
  return s;
}

// Large answers go out in pieces while sent; in place they are small enough
// to go out in one write.
int AnswerLines(bool inPlace) { return inPlace ? 60 : 60000; }

bool SaveAnswer(const Text& path, const std::string& answer) {
  k524::TJGdata jg;
  jg.SetOutputFile(path);
  size_t pos = 0;
  while (pos < answer.size()) {
    const size_t end = answer.find("\r\n", pos);
    jg.SendMemUtf8(std::string_view(answer).substr(pos, end - pos));
    pos = end + 2;
  }
  return jg.SaveTempFile(path);
}

int Run(const std::string& kind, const std::string& folder, const std::string& what) {
  const bool inPlace = kind.ends_with("-in-place");
  const bool settings = kind.starts_with("settings");
  if (!settings && !kind.starts_with("answer")) return 2;
  const std::string first = settings ? Settings(true) : Answer(1, AnswerLines(inPlace));
  const std::string second = settings ? Settings(false) : Answer(2, AnswerLines(inPlace));
  if (what == "print") {
    // The two contents, for the script to compare against.
    platform::WriteFileBytes(platform::FromUtf8(folder + "/first"), first);
    platform::WriteFileBytes(platform::FromUtf8(folder + "/second"), second);
    return 0;
  }
  const Text path = platform::FromUtf8(folder + (settings ? "/k524.dat" : "/JWC_TEMP.TXT"));
  if (inPlace) platform::SetCreateRefusedForTesting(true);
  for (long round = 0;; ++round) {
    const std::string& content = round % 2 == 0 ? second : first;
    const bool saved =
        settings ? platform::SaveFileKeepingOld(path, content) : SaveAnswer(path, content);
    if (!saved) {
      std::fprintf(stderr, "save %ld failed\n", round);
      return 1;
    }
    // The script made this file empty; it may be written where nothing can be created.
    if (round == 0) platform::WriteFileBytes(platform::FromUtf8(folder + "/started"), "1");
    if (what == "once" && round == 1) return 0;
  }
}

}  // namespace

#ifdef _WIN32
extern "C" int wmain(int argc, wchar_t** argv) {
  std::string args[3];
  for (int i = 1; i < argc && i <= 3; ++i) {
    Text t;
    for (const wchar_t* c = argv[i]; *c != 0; ++c) t += static_cast<char16_t>(*c);
    args[i - 1] = platform::ToUtf8(t);
  }
#else
int main(int argc, char** argv) {
  std::string args[3];
  for (int i = 1; i < argc && i <= 3; ++i) args[i - 1] = argv[i];
#endif
  if (argc < 3) {
    std::fprintf(stderr, "usage: k524-save-loop KIND FOLDER [print|once]\n");
    return 2;
  }
  return Run(args[0], args[1], args[2]);
}
