// TJGdata: everything the host hands over in JWC_TEMP.TXT, the entity lists,
// the command buffer and the sent-attribute state. Its members are defined
// across this folder by concern (model, reader, writer, attributes, figures,
// re-emission, accumulation).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace k524 {

struct TJwwIndPoint {
  bool flg = false;
  double x = 0.0, y = 0.0;
  int sta = 0;  // 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

struct TJwwEntNo {
  int yn = 0;  // entity kind code 1..15
  int no = 0;  // index in the list of that kind
};

// Entity kind codes.
enum : int {
  kEntLine = 1,
  kEntCircle = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15
};

struct TJwwEntAttr {
  int IPNo = 0, LGrp = 0, Lay = 0, Col = 0, Ltp = 0, Wid = 0, Attr = 0;
  bool operator==(const TJwwEntAttr&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};
struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};
struct TJwwEntText {
  TJwwEntAttr att;
  int no = 0, cc = 0, cn = 0;
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Text fo, st;
};
struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};
struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0, bai = 0, ang = 0;
  int cod = 0;
};
struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};
struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  Text nam;
};
struct TJwwEntSld2 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct TJwwEntSld3 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};
struct TJwwEntSld4 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};
struct TJwwEntSldC {
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int fl = 0;
};
struct TJwwEntSldD {
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwMojisyu {
  double W = 3.0, H = 3.0, D = 0.0;
  int C = 2;
};

// Growable lists keep a count beside an array whose length grows in blocks
// of 1000; only elements below the count are valid.
inline constexpr int kListBlock = 1000;

template <class T>
T& AppendToList(std::vector<T>& list, int& count) {
  ++count;
  if (count % kListBlock == 1 || static_cast<int>(list.size()) < count) {
    list.resize(static_cast<size_t>(count) + kListBlock - 1);
  }
  return list[static_cast<size_t>(count) - 1];
}

// The widest line width the host takes; attribute commands send a wider one
// as 0 and the settings keep -1 (the host's current width) instead.
inline constexpr int kMaxLineWidth = 30000;

class TJGdata {
 public:
  TJGdata();           // Create: calls DataInit
  virtual ~TJGdata();  // Destroy: calls DataFree
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // ---- housekeeping (model.cpp) ----
  void DataInit();
  void DataFree();
  void StopJwwGaibu();
  void SetEntNo(int a_yn, int a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // ---- reader (reader.cpp) ----
  bool OpenTempFile(const Text& fn);
  // Reads the file's bytes as OpenTempFile does: the mark picks the encoding
  // and sets MojiCode.
  void ReadTempBytes(std::string_view bytes);
  // Reads already decoded text line by line.
  void ReadTempText(const Text& text);

  // ---- buffer and writer (writer.cpp) ----
  void S_Init();
  void SendMem(const Text& s);
  // The same for a line already in UTF-8 (the figure commands build theirs
  // as ASCII, straight into the buffer).
  void SendMemUtf8(std::string_view line);
  // From now on the buffer goes out in pieces, as it fills, to a temporary
  // file beside `fn` that SaveTempFile(fn) renames over `fn`. Without this
  // call the whole buffer stays in memory until SaveTempFile.
  void SetOutputFile(const Text& fn);
  bool SaveTempFile(const Text& fn);
  // The buffered lines still in memory, decoded: every line sent unless
  // pieces went out through SetOutputFile. A line holding CR LF itself reads
  // as two. For tests and checks.
  std::vector<Text> MemLines() const;

  // ---- attribute commands (attributes.cpp) ----
  void S_LGrp(int lgrp);
  void S_Lay(int lay);
  void S_Col(int col, int mode);
  void S_Ltp(int ltp, int mode);
  void S_Wid(int wid);
  void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void S_Mbs(int mbs);
  void S_Font(const Text& fnt);
  void S_PCol(int col, int mode);
  void S_SCol(int col);
  void S_SColRGB(int r, int g, int b);
  void S_Attr(int att);
  void S_Attr(bool a1, bool a2, bool a3, bool a4, bool a5);
  void S_Attr(int a1, int a2, int a3, int a4, int a5);
  int GetColorItems(int col) const;
  // What a width or text kind argument comes to, for the commands that write
  // it (S_) and those that only remember it (A_): -1 is the host's current
  // width, and a width outside 0..kMaxLineWidth is 0. A text kind takes its
  // colour through the colour list in mode 1; a kind outside 0..10 is the
  // host's current one, with the host's sizes and colour when that is 0.
  struct TTextKind {
    int mjs;
    double mw, mh, md;
    int col;
  };
  int WidthFor(int wid) const;
  TTextKind TextKindFor(int mjs, double mw, double mh, double md, int col, int mode) const;
  int GetLtypeItems(int ltp) const;
  static int GetColorDisp(int col);

  // ---- figure commands (figures.cpp) ----
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int no, double x1, double y1, double x2, double y2, const Text& m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const Text& m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_Comment(const Text& s);
  void S_Area();

  // ---- entity re-emission (reemit.cpp) ----
  // BEGIN re-emission declarations
  // Overrides: a layer group or layer of 0..15 replaces the entity's own,
  // any other value keeps it; every other override keeps the entity's own
  // value only when it is exactly -1. An index outside its list writes nothing.
  void S_EntLine(int i, int a1, int a2, int a3, int a4, int a5);
  // Group form: `j` is the EntNo position whose successor decides whether the
  // polyline group stays open; `cn` is the curve number of the open group.
  void S_EntLine(int i, int j, int& cn, int a1, int a2, int a3, int a4, int a5);
  void S_EntCircle(int i, int a1, int a2, int a3, int a4, int a5);
  void S_EntArc(int i, int a1, int a2, int a3, int a4, int a5);
  void S_EntTen(int i, int a1, int a2, int a3, int a5);
  void S_EntMark(int i, int a1, int a2, int a3, int a5);
  void S_EntText(int i, int a1, int a2, int a3, int a4);
  void S_EntDim(int i, int a1, int a2, int a3, int a4, int a5, int a6, int a7);
  void S_EntSolid2(int i, int a1, int a2, int a3, int a4, int a5);
  void S_EntSolid3(int i, int a1, int a2, int a3, int a4);
  void S_EntSolid4(int i, int a1, int a2, int a3, int a4);
  void S_EntSolidC(int i, int a1, int a2, int a3, int a4);
  void S_EntSolidD(int i, int a1, int a2, int a3, int a4, int a5);
  void S_EntSolidO(int i, int a1, int a2, int a3, int a4);
  void S_EntSolidG(int i, int a1, int a2, int a3, int a4);
  // Every entity in EntNo order: a1 layer group, a2 layer, a3 colour, a4 line
  // type, a5 width, a6 text colour, a7 "cc" code, a8 RGB value of solids.
  void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
  // As S_EntAll, but the lines of each polyline are written last, together,
  // between "pl" and "#", in the order of their curve numbers.
  void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
  // END re-emission declarations

  // ---- entity accumulation (accumulate.cpp) ----
  // BEGIN accumulation declarations
  // Attribute setters: change what the next appended figures receive (and
  // the last-sent values of the attribute commands, never their flags).
  void A_LGrp(int lgrp);
  void A_Lay(int lay);
  void A_Col(int col, int mode);
  void A_Ltp(int ltp, int mode);
  void A_Wid(int wid);
  void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void A_Mbs(int mbs);
  void A_Font(const Text& fnt);
  void A_PCol(int col, int mode);
  void A_SCol(int col);
  void A_SColRGB(int r, int g, int b);
  void A_Attr(int att);

  // Figures: appended to their entity list and to EntNo unless degenerate.
  // The overloads taking `at` stamp the new figure with those attributes.
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const Text& am);
  void A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
              const Text& am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const Text& m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, const Text& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  // END accumulation declarations

  // ---- writer and reading state (private in spirit; public for the tests) ----
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int w_IPNo = 0;
  int w_LGrp = 0, w_Lay = 0;
  int w_Col = 1, w_Ltp = 1, w_Wid = 0;
  int w_Mjs = 1;
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
  int w_MjsC = 1;
  int w_Mbs = 0;
  Text w_Font = u"<ＭＳ ゴシック>";
  int w_Attr = 0;
  int w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int w_PtCol = 1;
  int w_SlCol = 0;

  // ---- drawing settings handed over by the host ----
  bool MojiCode = false;
  double Jikukaku = 0.0;
  Text ZumenFile;
  std::array<double, 16> LGrpScale{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  double ZumenXsize = 1189.0, ZumenYsize = 841.0;
  std::array<TJwwMojisyu, 11> Mojisyu{};  // entries 1..10 are used
  std::array<int, 356> RGB{};
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;

  // ---- current attributes in the drawing ----
  int CurLGrp = 0, CurLay = 0;
  int CurCol = 1, CurLtp = 1, CurWid = 0;
  int CurMjs = 1;
  double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
  int CurMjsC = 1;
  Text CurFont;

  // ---- indicated points and layer tables ----
  std::vector<TJwwIndPoint> IPoints;  // exactly 100 entries
  int IPointN = 0;
  bool WidF = false;
  std::vector<int> LGrpStat;   // 16
  std::vector<Text> LGrpName;  // 16
  std::vector<int> LayStat;    // 256, index group * 16 + layer
  std::vector<Text> LayName;   // 256

  // ---- entity lists: count + array growing in blocks of 1000 ----
  int EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;
  int EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  // ---- output buffers and display colours ----
  int t_MemN = 0;     // lines sent, those already written out included
  std::string t_Mem;  // lines not yet written out: UTF-8, each ending in CR LF
  int t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;
  int aCol = 0, aSCol = 0;

 private:
  void ParseTempLine(const Text& s);

  // The temporary file the buffer goes out to (writer.cpp).
  struct OutputSpool;
  struct SpoolDeleter {
    void operator()(OutputSpool* spool) const;
  };
  std::unique_ptr<OutputSpool, SpoolDeleter> t_Spool;
  void SpillMem();
  void DiscardMem();
  bool WriteTempFile(const Text& fn);
};

}  // namespace k524
