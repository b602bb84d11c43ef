// The command buffer and its one write to the exchange file: writer-state
// reset, appending lines, and the framing and encoding of the output.
#include <exception>

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = u"<ＭＳ ゴシック>";
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::SendMem(const Text& s) { AppendToList(t_Mem, t_MemN) = s; }

bool TJGdata::SaveTempFile(const Text& fn) {
  try {
    Text text;
    if (t_MemN <= 0) {
      // The host needs a line to read even when nothing was drawn.
      text = u"hq\r\n";
    } else {
      for (int i = 0; i < t_MemN; ++i) {
        text += t_Mem[static_cast<size_t>(i)];
        text += u"\r\n";
      }
    }
    if (platform::WriteFileBytes(fn, platform::EncodeText(text, MojiCode))) return true;
  } catch (const std::exception&) {
    // Falls through to the clean-up below.
  }
  // The host reads the file back: a half-written one must not survive.
  if (FileExistsSafe(fn)) DeleteFileSafe(fn);
  return false;
}

}  // namespace k524
