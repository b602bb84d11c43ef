// TJGdata housekeeping: defaults, list growth, the ordered index, attribute
// stamping and discarding the buffer.
#include <gtest/gtest.h>

#include "buffer_lines.h"
#include "exchange/jgdata.h"

namespace k524 {
namespace {

using test::BufferLines;
using test::ExpectWriterDefaults;

// Checks TJGdata housekeeping. ExpectDefaults lists the values a fresh object holds and is checked
// both after construction and after DataInit; DataInit must also keep RGB. The other tests show
// the entity lists and the EntNo index growing in blocks of 1000 through SetEntNo and
// AppendToList. They also cover SetEntAttr stamping the w_ fields into an attribute, and
// StopJwwGaibu discarding the buffer while still remembering what was sent. DataFree must empty
// storage and counts together.
void ExpectDefaults(const TJGdata& d) {
  ExpectWriterDefaults(d);
  EXPECT_EQ(d.w_IPNo, 0);
  EXPECT_EQ(d.w_Attr, 0);
  EXPECT_EQ(d.w_CrvNo, 0);
  EXPECT_FALSE(d.w_CrvFl);
  EXPECT_FALSE(d.w_DimFl);

  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.Jikukaku, 0.0);
  EXPECT_TRUE(d.ZumenFile.empty());
  for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(d.ZumenXsize, 1189.0);
  EXPECT_EQ(d.ZumenYsize, 841.0);
  // Mojisyu is checked from index 1 to 10, one entry per text type.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(d.Mojisyu[i].W, 3.0) << i;
    EXPECT_EQ(d.Mojisyu[i].H, 3.0) << i;
    EXPECT_EQ(d.Mojisyu[i].D, 0.0) << i;
    EXPECT_EQ(d.Mojisyu[i].C, 2) << i;
  }
  EXPECT_FALSE(d.Zusun);
  EXPECT_EQ(d.AreaX1, 0.0);
  EXPECT_EQ(d.AreaY2, 0.0);

  EXPECT_EQ(d.CurLGrp, 0);
  EXPECT_EQ(d.CurLay, 0);
  EXPECT_EQ(d.CurCol, 1);
  EXPECT_EQ(d.CurLtp, 1);
  EXPECT_EQ(d.CurWid, 0);
  EXPECT_EQ(d.CurMjs, 1);
  EXPECT_EQ(d.CurMjsW, 2.0);
  EXPECT_EQ(d.CurMjsH, 2.0);
  EXPECT_EQ(d.CurMjsD, 0.0);
  EXPECT_EQ(d.CurMjsC, 1);
  EXPECT_TRUE(d.CurFont.empty());

  // IPoints keeps 100 slots; the reader tests accept indicated-point numbers 1 to 99 into it.
  ASSERT_EQ(d.IPoints.size(), 100u);
  for (const auto& p : d.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  EXPECT_EQ(d.IPointN, 0);
  EXPECT_FALSE(d.WidF);
  // 16 layer groups of 16 layers give the 256 layer entries, which the reader indexes as group *
  // 16 + layer.
  EXPECT_EQ(d.LGrpStat, std::vector<int>(16, 0));
  EXPECT_EQ(d.LGrpName, std::vector<Text>(16));
  EXPECT_EQ(d.LayStat, std::vector<int>(256, 0));
  EXPECT_EQ(d.LayName, std::vector<Text>(256));

  // Attribute fields run IPNo, LGrp, Lay, Col, Ltp, Wid, Attr, so the default line from (0,0) to
  // (1,0) has colour 1 and line type 1.
  const TJwwEntAttr sunAttr{0, 0, 0, 1, 1, 0, 0};
  EXPECT_EQ(d.EntSunLine.att, sunAttr);
  EXPECT_EQ(d.EntSunLine.CrvNo, 0);
  EXPECT_EQ(d.EntSunLine.x1, 0.0);
  EXPECT_EQ(d.EntSunLine.y1, 0.0);
  EXPECT_EQ(d.EntSunLine.x2, 1.0);
  EXPECT_EQ(d.EntSunLine.y2, 0.0);

  for (int n : {d.EntN,     d.EntLineN, d.EntCircN, d.EntArcN,  d.EntTextN, d.EntPntN,  d.EntMarkN,
                d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N, d.EntSldCN, d.EntSldEN,
                d.EntSldON, d.EntSldGN, d.t_MemN,   d.t_PLineN, d.aCol,     d.aSCol}) {
    EXPECT_EQ(n, 0);
  }
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_TRUE(d.EntLine.empty());
  EXPECT_TRUE(d.EntText.empty());
  EXPECT_TRUE(d.EntSldG.empty());
  EXPECT_TRUE(d.t_Mem.empty());
  EXPECT_TRUE(d.t_PLine.empty());
}

TEST(Model, CreateSetsEveryDefault) {
  TJGdata d;
  SCOPED_TRACE("after construction");
  ExpectDefaults(d);
}

TEST(Model, DataInitRestoresDefaultsButKeepsRgb) {
  TJGdata d;
  d.w_FlgCol = d.w_FlgSCol = false;
  d.w_IPNo = 3;
  d.w_Col = 8;
  d.w_Font = u"x";
  d.w_Attr = 16;
  d.w_CrvFl = d.w_DimFl = true;
  d.MojiCode = d.Zusun = d.WidF = true;
  d.LGrpScale[15] = 50;
  d.Mojisyu[10] = TJwwMojisyu{7, 8, 9, 4};
  d.ZumenXsize = 420;
  d.CurCol = 6;
  d.CurFont = u"f";
  // IPoints is shrunk to 3 so that DataInit has to rebuild the 100 slots rather than only clear
  // them.
  d.IPoints.resize(3);
  d.IPoints[1] = TJwwIndPoint{true, 1, 2, 4};
  d.IPointN = 2;
  d.LayName[255] = u"壁";
  d.EntSunLine = TJwwEntLine{};
  d.RGB[355] = 0x123456;
  d.SetEntNo(kEntLine, 0);
  AppendToList(d.EntLine, d.EntLineN);
  AppendToList(d.EntSldG, d.EntSldGN);
  d.SendMem(u"lc1");
  d.S_PLineSet(0, 0, 1, 1);
  d.aCol = 5;

  // DataInit must undo every change above except RGB, which the check after ExpectDefaults shows
  // is kept.
  d.DataInit();
  SCOPED_TRACE("after DataInit");
  ExpectDefaults(d);
  EXPECT_EQ(d.RGB[355], 0x123456);
}

TEST(Model, ListsGrowInBlocksOfAThousand) {
  TJGdata d;
  // Each pair gives an element count and the storage expected at that count. Storage grows by 1000
  // only when the count passes a multiple of 1000, so 1001 elements need 2000 slots.
  const std::vector<std::pair<int, size_t>> steps = {
      {1, 1000}, {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
  int appended = 0;
  for (auto [count, allocated] : steps) {
    while (appended < count) {
      // SetEntNo runs before AppendToList, so it records the current EntCircN, which is the index
      // the append is about to fill.
      d.SetEntNo(kEntCircle, d.EntCircN);
      AppendToList(d.EntCirc, d.EntCircN).cr = appended + 1;
      ++appended;
    }
    EXPECT_EQ(d.EntN, count);
    EXPECT_EQ(d.EntCircN, count);
    EXPECT_EQ(d.EntNo.size(), allocated) << "count " << count;
    EXPECT_EQ(d.EntCirc.size(), allocated) << "count " << count;
  }
  // Every index entry names the circle appended right after it, and growing
  // kept the earlier elements.
  for (int i = 0; i < d.EntN; ++i) {
    ASSERT_EQ(d.EntNo[i].yn, kEntCircle);
    ASSERT_EQ(d.EntNo[i].no, i);
    ASSERT_EQ(d.EntCirc[d.EntNo[i].no].cr, i + 1);
  }
  // With 2001 entries in 3000 slots, EntNo[2001] lies in the spare capacity.
  EXPECT_EQ(d.EntNo[d.EntN].yn, 0);  // spare slots stay zero
}

TEST(Model, SetEntNoIndexesMixedKinds) {
  TJGdata d;
  // Positions are counted per kind: the second line gets no 1 while the arc between them gets no
  // 0, and EntNo keeps the call order.
  d.SetEntNo(kEntLine, d.EntLineN);
  AppendToList(d.EntLine, d.EntLineN);
  d.SetEntNo(kEntArc, d.EntArcN);
  AppendToList(d.EntArc, d.EntArcN);
  d.SetEntNo(kEntLine, d.EntLineN);
  AppendToList(d.EntLine, d.EntLineN);
  ASSERT_EQ(d.EntN, 3);
  EXPECT_EQ(d.EntNo[0].yn, kEntLine);
  EXPECT_EQ(d.EntNo[0].no, 0);
  EXPECT_EQ(d.EntNo[1].yn, kEntArc);
  EXPECT_EQ(d.EntNo[1].no, 0);
  EXPECT_EQ(d.EntNo[2].yn, kEntLine);
  EXPECT_EQ(d.EntNo[2].no, 1);
}

TEST(Model, AttributeStampingAndCopying) {
  TJGdata d;
  d.w_IPNo = 3;
  d.w_LGrp = 15;
  d.w_Lay = 9;
  d.w_Col = 104;
  d.w_Ltp = 33;
  d.w_Wid = 250;
  d.w_Attr = 17;
  TJwwEntAttr at{-1, -1, -1, -1, -1, -1, -1};
  // SetEntAttr overwrites all seven fields from the matching w_ fields, so none of the -1 values
  // survives.
  d.SetEntAttr(at);
  EXPECT_EQ(at, (TJwwEntAttr{3, 15, 9, 104, 33, 250, 17}));

  TJwwEntAttr copy{};
  TJGdata::CopyEntAttr(copy, TJwwEntAttr{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(copy, (TJwwEntAttr{1, 2, 3, 4, 5, 6, 7}));
}

TEST(Model, StopDiscardsTheBufferButNotTheSentState) {
  TJGdata d;
  d.StopJwwGaibu();
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.t_Mem.empty());

  d.S_Init();
  d.S_Col(5, 0);
  d.S_LGrp(2);
  // The stop discards lc5 and lg2 from the buffer, but they still count as sent, so the repeated
  // calls below write nothing.
  d.StopJwwGaibu();
  EXPECT_EQ(d.t_MemN, 0);
  d.S_Col(5, 0);  // still known to the host: nothing
  d.S_LGrp(2);    // likewise
  d.S_Lay(0);     // forced by the group line before the stop
  d.S_Line(0, 0, 1, 0);
  EXPECT_EQ(BufferLines(d), (std::vector<Text>{u"ly0", u"0 0 1 0"}));
}

TEST(Model, DataFreeLeavesNoCountBeyondTheStorage) {
  TJGdata d;
  d.SetEntNo(kEntText, d.EntTextN);
  AppendToList(d.EntText, d.EntTextN).st = u"a";
  d.SendMem(u"x");
  d.S_PLineSet(0, 0, 1, 0);
  // Unlike DataInit, DataFree also empties IPoints and LayName, and it zeroes the counts so that
  // none exceeds the emptied vectors.
  d.DataFree();
  EXPECT_TRUE(d.EntText.empty());
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_TRUE(d.t_Mem.empty());
  EXPECT_TRUE(d.IPoints.empty());
  EXPECT_TRUE(d.LayName.empty());
  EXPECT_EQ(d.EntN, 0);
  EXPECT_EQ(d.EntTextN, 0);
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_EQ(d.t_PLineN, 0);
}

}  // namespace
}  // namespace k524
