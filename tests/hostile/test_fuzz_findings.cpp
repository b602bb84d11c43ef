// Inputs the whole-run fuzz target once stumbled on, kept in findings/ in its
// format (a line "dist zusu col ltp wid cnt mode", then JWC_TEMP.TXT) and run
// through the built program as regular cases.
#include <algorithm>
#include <sstream>

#include "hostile_support.h"

namespace k524::hostile {
namespace {

Case FromFinding(const fs::path& file) {
  const std::string bytes = test::ReadBytes(file);
  const size_t nl = bytes.find('\n');
  std::istringstream head(bytes.substr(0, nl));
  std::vector<std::string> f;
  for (std::string field; head >> field;) f.push_back(field);
  f.resize(6, "0");
  Case c;
  c.name = file.filename().string();
  c.settings = {.dist = f[0], .zusu = f[1], .col = f[2], .ltp = f[3], .wid = f[4], .cnt = f[5]};
  c.input = nl == std::string::npos ? "" : bytes.substr(nl + 1);
  return c;
}

TEST(FuzzFindings, EachEndsWithAReadableFile) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(test::SourceDir() / "tests" / "hostile" / "findings"))
    if (e.path().filename().string().starts_with("run-")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) ExpectReadableOutcome(FromFinding(f));
}

}  // namespace
}  // namespace k524::hostile
