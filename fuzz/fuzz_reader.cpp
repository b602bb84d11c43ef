// The exchange-file reader on arbitrary bytes: every encoding the mark can
// select, any line ends. Reading never faults, the entity index stays
// consistent with the lists, loading the file gives what decoding its bytes
// gives, reading the file stores what reading its decoded text stores, and
// re-emitting what was read writes finite numbers only.
#include <array>
#include <fstream>

#include "exchange/jgdata.h"
#include "exchange/reading_state.h"
#include "fuzz_support.h"

namespace k524::fuzz {
namespace {

int CountOf(const TJGdata& jg, int kind) {
  switch (kind) {
    case kEntLine:
      return jg.EntLineN;
    case kEntCircle:
      return jg.EntCircN;
    case kEntArc:
      return jg.EntArcN;
    case kEntText:
      return jg.EntTextN;
    case kEntPnt:
      return jg.EntPntN;
    case kEntMark:
      return jg.EntMarkN;
    case kEntDim:
      return jg.EntDimN;
    case kEntBlk:
      return jg.EntBlkN;
    case kEntSld2:
      return jg.EntSld2N;
    case kEntSld3:
      return jg.EntSld3N;
    case kEntSld4:
      return jg.EntSld4N;
    case kEntSldC:
      return jg.EntSldCN;
    case kEntSldE:
      return jg.EntSldEN;
    case kEntSldO:
      return jg.EntSldON;
    case kEntSldG:
      return jg.EntSldGN;
  }
  return -1;
}

template <class T>
void CheckList(const std::vector<T>& list, int count, const char* name) {
  FUZZ_CHECK(count >= 0 && static_cast<size_t>(count) <= list.size(),
             std::string(name) + " count beyond its list");
  for (int i = 0; i < count; ++i) {
    const TJwwEntAttr& a = list[static_cast<size_t>(i)].att;
    FUZZ_CHECK(a.LGrp >= 0 && a.LGrp <= 15 && a.Lay >= 0 && a.Lay <= 15,
               std::string(name) + " entity outside layer groups and layers 0-F");
  }
}

void CheckConsistent(const TJGdata& jg) {
  // EntNo lists every entity once, each kind numbered 0, 1, 2, ... in order.
  std::array<int, 16> seen{};
  FUZZ_CHECK(jg.EntN >= 0 && static_cast<size_t>(jg.EntN) <= jg.EntNo.size(), "EntN");
  for (int i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
    FUZZ_CHECK(e.yn >= 1 && e.yn <= 15, "EntNo kind outside 1-15");
    FUZZ_CHECK(e.no == seen[static_cast<size_t>(e.yn)]++, "EntNo out of order");
  }
  for (int kind = 1; kind <= 15; ++kind)
    FUZZ_CHECK(seen[static_cast<size_t>(kind)] == CountOf(jg, kind),
               "EntNo does not cover kind " + std::to_string(kind));
  CheckList(jg.EntLine, jg.EntLineN, "EntLine");
  CheckList(jg.EntCirc, jg.EntCircN, "EntCirc");
  CheckList(jg.EntArc, jg.EntArcN, "EntArc");
  CheckList(jg.EntText, jg.EntTextN, "EntText");
  CheckList(jg.EntPnt, jg.EntPntN, "EntPnt");
  CheckList(jg.EntMark, jg.EntMarkN, "EntMark");
  CheckList(jg.EntDim, jg.EntDimN, "EntDim");
  CheckList(jg.EntBlk, jg.EntBlkN, "EntBlk");
  CheckList(jg.EntSld2, jg.EntSld2N, "EntSld2");
  CheckList(jg.EntSld3, jg.EntSld3N, "EntSld3");
  CheckList(jg.EntSld4, jg.EntSld4N, "EntSld4");
  CheckList(jg.EntSldC, jg.EntSldCN, "EntSldC");
  CheckList(jg.EntSldE, jg.EntSldEN, "EntSldE");
  CheckList(jg.EntSldO, jg.EntSldON, "EntSldO");
  CheckList(jg.EntSldG, jg.EntSldGN, "EntSldG");
  FUZZ_CHECK(jg.CurLGrp >= 0 && jg.CurLGrp <= 15 && jg.CurLay >= 0 && jg.CurLay <= 15,
             "current layer group or layer outside 0-F");
  FUZZ_CHECK(jg.IPoints.size() == 100, "IPoints no longer 100 entries");
  FUZZ_CHECK(jg.IPointN >= 0, "IPointN negative");
  FUZZ_CHECK(jg.LGrpStat.size() == 16 && jg.LGrpName.size() == 16 && jg.LayStat.size() == 256 &&
                 jg.LayName.size() == 256,
             "layer tables resized");
}

}  // namespace
}  // namespace k524::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace k524;
  using namespace k524::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const auto path = ScratchDir() / "JWC_TEMP.TXT";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The file as the program reads it: loading gives the decoded bytes, and
  // the mark decides the writer's encoding.
  platform::TextEncoding enc{}, loadedEnc{};
  const Text text = platform::DecodeText(bytes, enc);
  Text loaded;
  FUZZ_CHECK(platform::LoadTextFile(path.u16string(), loaded, loadedEnc), "file not loaded");
  FUZZ_CHECK(loaded == text && loadedEnc == enc, "loading the file differs from decoding it");
  TJGdata jg;
  FUZZ_CHECK(jg.OpenTempFile(path.u16string()), "file not read");
  FUZZ_CHECK(jg.MojiCode == (enc == platform::TextEncoding::Utf8Bom), "MojiCode");
  CheckConsistent(jg);
  {
    TJGdata fromText;
    fromText.ReadTempText(text);
    fromText.MojiCode = jg.MojiCode;
    FUZZ_CHECK(test::ReadingState(jg) == test::ReadingState(fromText),
               "reading the file differs from reading its decoded text");
  }

  // Whatever was read can be written back, in file order and grouped by
  // curve: every entity with its own attributes, and every number finite.
  const auto checkFrom = [&jg](int first) {
    const std::vector<Text> mem = jg.MemLines();
    FUZZ_CHECK(jg.t_MemN >= first && static_cast<size_t>(jg.t_MemN) == mem.size(), "t_MemN");
    for (int i = first; i < jg.t_MemN; ++i) {
      const Text& line = mem[static_cast<size_t>(i)];
      // Texts are the user's own; only the command part is checked.
      const Text head = line.substr(0, line.find(u'"'));
      FUZZ_CHECK(head.find(u"INF") == Text::npos && head.find(u"NAN") == Text::npos,
                 "re-emitted a number that is not finite: " + Printable(line));
    }
  };
  jg.S_Init();
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  checkFrom(0);
  const int second = jg.t_MemN;
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  checkFrom(second);
  return 0;
}
