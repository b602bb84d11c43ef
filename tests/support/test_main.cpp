// The entry of every folder's test program. Besides GoogleTest's flags it
// takes --tests_in=<file>: only the tests written in that file run (within
// --gtest_filter), so CTest keeps one entry per test file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// GoogleTest's wildcards: '*' any text, '?' one character.
bool Glob(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*')
    return Glob(pattern.substr(1), name) || (!name.empty() && Glob(pattern, name.substr(1)));
  return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
         Glob(pattern.substr(1), name.substr(1));
}

bool MatchesAny(std::string_view patterns, std::string_view name) {
  while (true) {
    const size_t colon = patterns.find(':');
    if (Glob(patterns.substr(0, colon), name)) return true;
    if (colon == std::string_view::npos) return false;
    patterns.remove_prefix(colon + 1);
  }
}

// "positive[-negative]", as --gtest_filter reads it.
bool FilterMatches(std::string_view filter, std::string_view name) {
  const size_t dash = filter.find('-');
  const std::string_view positive = filter.substr(0, dash);
  const bool in = positive.empty() || MatchesAny(positive, name);
  return in && (dash == std::string_view::npos || !MatchesAny(filter.substr(dash + 1), name));
}

std::string_view FileName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Narrows the filter to the tests defined in `files`; false when the program
// has no test from one of them at all (a misspelt name must not pass).
bool SelectFiles(const std::vector<std::string>& files) {
  const std::string filter = GTEST_FLAG_GET(filter);
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  std::vector<bool> found(files.size());
  std::string selected;
  for (int i = 0; i < all.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *all.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      const auto file = std::find(files.begin(), files.end(), FileName(test.file()));
      if (file == files.end()) continue;
      found[file - files.begin()] = true;
      const std::string name = std::string(test.test_suite_name()) + "." + test.name();
      if (FilterMatches(filter, name)) selected += (selected.empty() ? "" : ":") + name;
    }
  }
  GTEST_FLAG_SET(filter, selected.empty() ? "-*" : selected);
  for (size_t k = 0; k < files.size(); ++k) {
    if (!found[k]) {
      std::fprintf(stderr, "no test of this program is written in %s\n", files[k].c_str());
      return false;
    }
  }
  return true;
}

template <typename Char>
int Run(int argc, Char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Arguments GoogleTest leaves are ignored, as its own main does, but for ours.
  const std::string_view flag = "--tests_in=";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg;
    for (const Char* c = argv[i]; *c; ++c) arg += static_cast<char>(*c);
    if (arg.starts_with(flag)) files.push_back(arg.substr(flag.size()));
  }
  if (!files.empty() && !SelectFiles(files)) return 2;
  return RUN_ALL_TESTS();
}

}  // namespace

#ifdef _WIN32
// Test programs link with -municode, whose start-up code calls wmain; the
// wide arguments reach GoogleTest unchanged.
extern "C" int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
