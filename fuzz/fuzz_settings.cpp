// The settings file on arbitrary bytes: loading never faults and keeps the
// ranges, saving and loading again is a fixed point, and a save that fails
// part way (disk full) leaves the previous file as it was.
#include <fstream>
#include <sstream>

#include "fuzz_support.h"
#include "ui/forms.h"

namespace k524::fuzz {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Spill(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Loaded {
  TForm2 form2;
  TForm1 form1;
  explicit Loaded(const fs::path& dat) : form1(u"k524.exe", {}, form2) {
    form1.DatFile = dat.u16string();
    form1.OpenDatFile();
  }
};

void CheckRanges(const TForm1& f) {
  FUZZ_CHECK(f.pa.wid >= -1 && f.pa.wid <= 30000, "wid " + std::to_string(f.pa.wid));
  FUZZ_CHECK(f.pa.cnt >= 0, "cnt " + std::to_string(f.pa.cnt));
}

// 13 lines, each ended by CR LF, after the UTF-8 mark; a 14th line "1"
// exactly when both sides are on.
void CheckSavedForm(const std::string& saved, bool both) {
  FUZZ_CHECK(saved.rfind("\xEF\xBB\xBF", 0) == 0, "saved settings without the UTF-8 mark");
  size_t lines = 0;
  for (size_t i = 3; i < saved.size(); ++i) {
    if (saved[i] == '\n') FUZZ_CHECK(saved[i - 1] == '\r', "lone LF in saved settings");
    if (saved[i] == '\r') FUZZ_CHECK(i + 1 < saved.size() && saved[i + 1] == '\n', "lone CR");
    lines += saved[i] == '\n';
  }
  FUZZ_CHECK(lines == (both ? 14u : 13u) && saved.size() >= 5 && saved.ends_with("\r\n"),
             "saved settings not 13 lines (14 with both sides)");
  FUZZ_CHECK(!both || saved.ends_with("\r\n1\r\n"), "both sides saved as other than \"1\"");
}

}  // namespace
}  // namespace k524::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524;
  using namespace k524::fuzz;
  // The last byte, when there are two or more, says where a failing save
  // runs out of room.
  long room = size >= 2 ? data[size - 1] : 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size >= 2 ? size - 1 : size);

  const fs::path dat = ScratchDir() / "k524.dat";
  Spill(dat, bytes);
  Loaded first(dat);
  CheckRanges(first.form1);

  FUZZ_CHECK(first.form1.SaveDatFile(), "save failed");
  const std::string saved = Slurp(dat);
  CheckSavedForm(saved, first.form1.pa.both);

  Loaded second(dat);
  CheckRanges(second.form1);
  const TOneLineTable& a = first.form1.pa;
  const TOneLineTable& b = second.form1.pa;
  FUZZ_CHECK(a.zusu == b.zusu && a.col == b.col && a.ltp == b.ltp && a.wid == b.wid &&
                 a.cnt == b.cnt && a.both == b.both && first.form1.Fmx == second.form1.Fmx &&
                 first.form1.Fmy == second.form1.Fmy,
             "settings changed by a save and load");
  FUZZ_CHECK(second.form1.SaveDatFile(), "second save failed");
  FUZZ_CHECK(Slurp(dat) == saved, "save, load, save is not a fixed point");

  // A disk that fills up part way: the old file stays byte for byte.
  platform::SetWriteFailureForTesting(room);
  const bool ok = second.form1.SaveDatFile();
  platform::SetWriteFailureForTesting(-1);
  if (static_cast<size_t>(room) < saved.size()) {
    FUZZ_CHECK(!ok, "a save that ran out of room reported success");
  }
  FUZZ_CHECK(Slurp(dat) == saved, "a failed save changed the settings file");
  return 0;
}
