// Stands in for the fuzzer's driver: every input of the target's seed corpus
// (fuzz/corpus/<argv[1]>) through the target's entry point, so its checks
// run in every build without fuzzing. A failed check aborts after the name
// of the input that caused it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = k524::test::fs;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_NAME\n", argv[0]);
    return 2;
  }
  const fs::path folder = k524::test::SourceDir() / "fuzz" / "corpus" / argv[1];
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no inputs in %s\n", folder.string().c_str());
    return 1;
  }
  for (const fs::path& f : files) {
    std::fprintf(stderr, "%s\n", f.filename().string().c_str());
    const std::string bytes = k524::test::ReadBytes(f);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs of %s replayed\n", files.size(), argv[1]);
  return 0;
}
