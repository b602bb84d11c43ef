// Comma text: any text reads into some list without fault, and every list
// survives writing and reading back unchanged.
#include <vector>

#include "fuzz_support.h"
#include "ui/comma_text.h"

namespace k524::fuzz {
namespace {

std::string Describe(const std::vector<Text>& items) {
  std::string s = "[";
  for (const Text& i : items) s += "\"" + Printable(i) + "\" ";
  return s + "]";
}

void CheckRoundTrip(const std::vector<Text>& items) {
  const Text written = ListToCommaText(items);
  const std::vector<Text> back = CommaTextToList(written);
  FUZZ_CHECK(back == items, Describe(items) + " written as \"" + Printable(written) +
                                "\" reads back as " + Describe(back));
}

}  // namespace
}  // namespace k524::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524;
  using namespace k524::fuzz;
  if (size == 0) return 0;
  const Text text = UnitsOf(data + 1, size - 1);
  if (data[0] & 1) {
    // The input as a comma text, e.g. a hand-edited settings file line.
    CheckRoundTrip(CommaTextToList(text));
  } else {
    // The input as a list: byte 0 separates the entries.
    std::vector<Text> items(1);
    for (size_t i = 1; i < size; ++i) {
      if (data[i] == 0) {
        items.emplace_back();
      } else {
        items.back().push_back(UnitOf(data[i]));
      }
    }
    if (data[0] & 2) items.pop_back();  // reaches the empty list as well
    CheckRoundTrip(items);
  }
  return 0;
}
