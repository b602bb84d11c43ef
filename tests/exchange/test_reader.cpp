// Tests of the exchange-file reader: lines in, fields and entities out, from
// real host files and from tables of single lines.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exchange/jgdata.h"
#include "exchange/reading_state.h"
#include "support/test_support.h"

namespace k524 {
namespace {

using test::TempDir;

// Drives the exchange-file reader of TJGdata with host files on disk, single lines, and raw bytes,
// then checks the entities, settings and attributes it stores. ReadLines joins lines with CR LF
// and reads them as text. Through ExpectBytesReadAsDecodedText it also reads them as the bytes of
// a UTF-8 file with a byte order mark, and both routes must leave the same ReadingState. The byte
// tests apply that comparison to fixed and randomly built files in Shift-JIS, UTF-8 and UTF-16.
// Table cases are traced with SCOPED_TRACE so a failure names its input.
std::string U8(const Text& t) { return platform::ToUtf8(t); }

// Renders bytes for failure messages: bytes below 0x20 and from 0x7F up become \xHH and the rest
// stay as characters, so "a\r" prints as a\x0D.
std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char buf[8];
    std::snprintf(buf, sizeof buf, (b < 0x20 || b >= 0x7F) ? "\\x%02X" : "%c", b);
    out += buf;
  }
  return out;
}

// Reading a file's bytes (plain lines straight, the others decoded in spans)
// stores exactly what reading the whole decoded text stores.
void ExpectBytesReadAsDecodedText(std::string_view bytes) {
  TJGdata fromBytes, fromText;
  fromBytes.ReadTempBytes(bytes);
  platform::TextEncoding encoding{};
  fromText.ReadTempText(platform::DecodeText(bytes, encoding));
  // The text route gets no encoding, so MojiCode is set here. The states then match only if the
  // byte route records true exactly for UTF-8 with its mark.
  fromText.MojiCode = encoding == platform::TextEncoding::Utf8Bom;
  EXPECT_EQ(test::ReadingState(fromBytes), test::ReadingState(fromText)) << Escaped(bytes);
}

// Reads `lines` (joined with CR LF) into a fresh object; the same lines as
// the bytes of a UTF-8 file must read alike.
std::unique_ptr<TJGdata> ReadLines(const std::vector<Text>& lines) {
  auto jg = std::make_unique<TJGdata>();
  Text text;
  // Every line, the last included, gets CR LF; a final line end adds no line, as the
  // line-splitting test shows.
  for (const Text& l : lines) text += l + u"\r\n";
  jg->ReadTempText(text);
  // Every table case built with ReadLines therefore also checks that the byte route reads alike.
  ExpectBytesReadAsDecodedText("\xEF\xBB\xBF" + U8(text));
  return jg;
}

// ---- the real host file ----

void ExpectHostLineFile(const TJGdata& jg) {
  // These expectations hold for the fixture in both encodings: one line entity with colour 2, all
  // sixteen scales 100, and the header's text sizes and area.
  ASSERT_EQ(jg.EntN, 1);
  ASSERT_EQ(jg.EntLineN, 1);
  const TJwwEntLine& l = jg.EntLine[0];
  EXPECT_EQ(l.x1, -5000.0);
  EXPECT_EQ(l.y1, 0.0);
  EXPECT_EQ(l.x2, 5000.0);
  EXPECT_EQ(l.y2, 0.0);
  EXPECT_EQ(l.CrvNo, 0);
  EXPECT_EQ(l.att, (TJwwEntAttr{0, 0, 0, 2, 1, 0, 0}));
  EXPECT_EQ(jg.CurCol, 2);
  EXPECT_EQ(jg.CurLtp, 1);
  EXPECT_EQ(jg.CurLGrp, 0);
  EXPECT_EQ(jg.CurLay, 0);
  for (double s : jg.LGrpScale) EXPECT_EQ(s, 100.0);
  EXPECT_EQ(jg.CurFont, u"<ＭＳ ゴシック>");
  EXPECT_EQ(jg.CurMjs, 2);
  EXPECT_EQ(jg.ZumenFile, u"");
  // hcw 2 2.5 3 ..., hcd 0 0 0.5 ..., hcc 1 1 2 2 3 3 4 4 5 5
  EXPECT_EQ(jg.Mojisyu[2].W, 2.5);
  EXPECT_EQ(jg.Mojisyu[10].H, 10.0);
  EXPECT_EQ(jg.Mojisyu[3].D, 0.5);
  EXPECT_EQ(jg.Mojisyu[5].C, 3);
  EXPECT_EQ(jg.AreaX1, 7306.10278372591);
  EXPECT_EQ(jg.AreaY2, -2989.07922912206);
  EXPECT_FALSE(jg.w_CrvFl);
  EXPECT_FALSE(jg.Zusun);
}

TEST(ReaderFile, HostFileInShiftJis) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::FixturePath("host-line-shift-jis.txt").u16string()));
  EXPECT_FALSE(jg.MojiCode);
  ExpectHostLineFile(jg);
}

// A UTF-8 copy of the fixture is written to a temporary directory. MojiCode then turns true while
// the entities and settings stay the same.
TEST(ReaderFile, HostFileInUtf8WithMark) {
  const std::string sjis = test::ReadBytes(test::FixturePath("host-line-shift-jis.txt"));
  const std::string utf8 = "\xEF\xBB\xBF" + platform::ToUtf8(platform::FromShiftJis(sjis));
  ASSERT_NE(utf8.find("\xEF\xBC\xAD"), std::string::npos);  // the full-width M survived
  TempDir dir;
  test::WriteBytes(dir / "JWC_TEMP.TXT", utf8);
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile((dir / "JWC_TEMP.TXT").u16string()));
  EXPECT_TRUE(jg.MojiCode);
  ExpectHostLineFile(jg);
}

TEST(ReaderFile, Utf16FileIsReadAndIsNotUtf8) {
  TempDir dir;
  std::string bytes = "\xFF\xFE";
  // Each ASCII byte followed by a zero byte makes the little-endian UTF-16 text that the FF FE
  // mark announces.
  for (char c : std::string("lc3\r\n1 2 3 4\r\n")) bytes += std::string{c, '\0'};
  test::WriteBytes(dir / "t.txt", bytes);
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile((dir / "t.txt").u16string()));
  // The file is decoded and its line keeps colour 3, yet MojiCode stays false because only UTF-8
  // with its mark sets it.
  EXPECT_FALSE(jg.MojiCode);
  ASSERT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntLine[0].att.Col, 3);
}

// A missing file and an empty name both return false and leave the defaults, such as CurCol 1,
// untouched.
TEST(ReaderFile, MissingFileOrEmptyNameReadsNothing) {
  TempDir dir;
  for (const Text& name : {(dir / "none.txt").u16string(), Text()}) {
    TJGdata jg;
    EXPECT_FALSE(jg.OpenTempFile(name));
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.CurCol, 1);
  }
}

// In both encodings the broken byte becomes U+FFFD at the end of the text, and the following line
// is still read as a line entity.
TEST(ReaderFile, UndecodableBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      // A Shift-JIS lead byte cut off by the line end must not swallow it.
      {"shift-jis", "ch 0 0 1 0 \"a\x81\r\n1 2 3 4\r\n"},
      {"utf-8",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"a\xFF\r\n1 2 3 4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    test::WriteBytes(dir / "t.txt", c.bytes);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile((dir / "t.txt").u16string()));
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].st, u"a\uFFFD");
    EXPECT_EQ(jg.EntLineN, 1);
  }
}

// ---- splitting the text into lines ----

TEST(ReaderLines, EveryLineEndSplitsAndAFinalOneAddsNothing) {
  struct Case {
    Text text;
    int lines;
  };
  // CR LF, LF and CR each end a line. An empty line, whether from "\n\r" or leading line ends,
  // stores nothing, and empty text gives no lines.
  const Case cases[] = {
      {u"1 2 3 4\r\n5 6 7 8\r\n", 2}, {u"1 2 3 4\n5 6 7 8", 2}, {u"1 2 3 4\r5 6 7 8\r", 2},
      {u"1 2 3 4\n\r5 6 7 8", 2},  // LF then a lone CR: an empty line between
      {u"\r\n\r\n1 2 3 4", 1},        {u"1 2 3 4", 1},          {u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    TJGdata jg;
    jg.ReadTempText(c.text);
    EXPECT_EQ(jg.EntLineN, c.lines);
  }
}

// ---- which line stores which kind of entity ----

TEST(ReaderKeys, EachLineStoresItsKindOrNothing) {
  struct Case {
    Text line;
    int kind;  // 0: nothing stored
  };
  // The field count picks the kind: ci has 3 numbers for a circle or 7 for an arc, pt has 2 or 5,
  // and sl has 4, 6 or 8. Any other count stores nothing, except that four fields of any kind read
  // as a line.
  const Case cases[] = {
      {u"1 2 3 4", kEntLine},
      {u"  1\t2 3 4", kEntLine},
      {u"1 2 3 4 ", 0},  // the trailing blank opens a fifth field
      {u"1 2 3", 0},
      {u"ci 1 2 3", kEntCircle},
      {u"ci 1 2 3 ", 0},
      {u"ci 1 2 3 4", 0},
      {u"ci 1 2 3 0 90 0.5 30", kEntArc},
      {u"ci 1 2 3 0 90 0.5", 0},
      {u"ch 1 2 3 4 \"a", kEntText},
      {u"c2 1 2 3 4 \"a", kEntText},
      {u"cs 1 2 3 4 \"a", kEntText},
      {u"ch 1 2 3", kEntLine},  // a known key with too few fields: four fields make a line
      {u"pt 1 2", kEntPnt},
      {u"pt 1 2 1 0 3", kEntMark},
      {u"pt 1 2 1 0", 0},
      {u"BL 1 2 blk", kEntBlk},
      {u"sl 0 0 1 1", kEntSld2},
      {u"sl 0 0 1 0 1 1", kEntSld3},
      {u"sl 0 0 1 0 1 1 0 1", kEntSld4},
      {u"sl 0 0 1 0 1 1 0", 0},
      {u"sc 0 0 5 1 0 0 90 0", kEntSldC},
      {u"se 0 0 5 1 0 0 90 0", kEntSldE},
      {u"so 0 0 5 1 0 0 90 2", kEntSldO},
      {u"sg 0 0 5 1 0 0 90 2", kEntSldG},
      {u"sg 0 0 5 1 0 0 90", 0},
      {u"hq", 0},
      {u"", 0},
      {u" \t ", 0},
      {u"#", 0},
      {u"unknown key", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.line));
    auto jg = ReadLines({c.line});
    if (c.kind == 0) {
      EXPECT_EQ(jg->EntN, 0);
      continue;
    }
    ASSERT_EQ(jg->EntN, 1);
    EXPECT_EQ(jg->EntNo[0].yn, c.kind);
    EXPECT_EQ(jg->EntNo[0].no, 0);
  }
}

TEST(ReaderKeys, EntityFieldsAreTakenInOrder) {
  // The BL name ends at the first blank, so 扉 is lost. The sc code comes from the eighth number,
  // and "abc 1 2 3" has four fields, so it becomes a line.
  auto jg = ReadLines({u"ci 1 2 3 10 200 0.5 30", u"pt 4 5 2 45 7", u"BL 6 7 門 扉",
                       u"sc 1 2 3 0.5 10 20 90 5", u"so 1 2 3 0.5 10 20 90 1.5", u"abc 1 2 3"});
  ASSERT_EQ(jg->EntArcN, 1);
  const TJwwEntArc& a = jg->EntArc[0];
  EXPECT_EQ(std::vector<double>({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
            std::vector<double>({1, 2, 3, 10, 200, 0.5, 30}));
  ASSERT_EQ(jg->EntMarkN, 1);
  const TJwwEntMark& m = jg->EntMark[0];
  EXPECT_EQ(std::vector<double>({m.px, m.py, m.bai, m.ang}), std::vector<double>({4, 5, 2, 45}));
  EXPECT_EQ(m.cod, 7);
  ASSERT_EQ(jg->EntBlkN, 1);
  EXPECT_EQ(jg->EntBlk[0].nam, u"門");
  ASSERT_EQ(jg->EntSldCN, 1);
  const TJwwEntSldC& c = jg->EntSldC[0];
  EXPECT_EQ(std::vector<double>({c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
            std::vector<double>({1, 2, 3, 0.5, 10, 20, 90}));
  EXPECT_EQ(c.fl, 5);
  ASSERT_EQ(jg->EntSldON, 1);
  EXPECT_EQ(jg->EntSldO[0].ri, 1.5);
  // A non-number first field of a four-field line reads as 0.
  ASSERT_EQ(jg->EntLineN, 1);
  EXPECT_EQ(jg->EntLine[0].x1, 0.0);
  EXPECT_EQ(jg->EntLine[0].y2, 3.0);
  // EntNo follows the file order across kinds.
  ASSERT_EQ(jg->EntN, 6);
  const int kinds[] = {kEntArc, kEntMark, kEntBlk, kEntSldC, kEntSldO, kEntLine};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(jg->EntNo[static_cast<size_t>(i)].yn, kinds[i]);
}

// ---- field splitting, seen through the text and name fields ----

TEST(ReaderFields, QuotesTabsAndWideCharacters) {
  struct Case {
    Text line;
    Text st;
    double x1, y1;
  };
  // After a double quote the text runs to the line end unchanged, with blanks, tabs, quotes and
  // "=" kept. Without the quote, a blank or tab ends the field, but U+3000 does not. A surrogate
  // pair stays whole.
  const Case cases[] = {
      {u"ch 1 2 3 4 \"ab cd", u"ab cd", 1, 2},
      {u"ch 1\t2 3 4 \"x", u"x", 1, 2},
      {u"ch   1  \t 2 3 4 \"x", u"x", 1, 2},
      {u"ch 1 2 3 4 \" lead and \"inner\" quotes ", u" lead and \"inner\" quotes ", 1, 2},
      {u"ch 1 2 3 4 \"a=b\tc", u"a=b\tc", 1, 2},
      {u"ch 1 2 3 4 ＡＢ　Ｃ", u"ＡＢ　Ｃ", 1, 2},  // the full-width blank is no separator
      {u"ch 1 2 3 4 ｱｲ ｳ", u"ｱｲ", 1, 2},            // half-width katakana is content
      {u"ch 1 2 3 4 \"𠮷野家", u"𠮷野家", 1, 2},
      {u"ch 1 2 3 4 𠮷 rest", u"𠮷", 1, 2},  // fields after the text are ignored
      {u"ch 1 2 3 4 \"", u"", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.line));
    auto jg = ReadLines({c.line});
    ASSERT_EQ(jg->EntTextN, 1);
    EXPECT_EQ(jg->EntText[0].st, c.st);
    EXPECT_EQ(jg->EntText[0].x1, c.x1);
    EXPECT_EQ(jg->EntText[0].y1, c.y1);
  }
}

TEST(ReaderFields, FontNamesAndFileNamesStayWhole) {
  struct Case {
    Text line;
    Text font, file;
  };
  // The $ after cn is dropped. With a quote before it the whole rest is the font; without one the
  // font ends at the first blank. The text after file= is kept whole, blanks included.
  const Case cases[] = {
      {u"cn\"$ＭＳ ゴシック", u"ＭＳ ゴシック", u""},
      {u"cn$ＭＳ ゴシック", u"ＭＳ", u""},
      {u"file=C:\\jww\\my plan.jww", u"", u"C:\\jww\\my plan.jww"},
      {u"file=", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.line));
    auto jg = ReadLines({c.line});
    EXPECT_EQ(jg->CurFont, c.font);
    if (!c.font.empty()) {
      EXPECT_EQ(jg->w_Font, c.font);
    }
    EXPECT_EQ(jg->ZumenFile, c.file);
  }
}

TEST(ReaderFields, LayerGroupAndLayerNames) {
  // A name is the rest of the key's field followed by each later field behind one blank. "lgn 壁"
  // therefore gives " 壁", and the double blank in the layer name shrinks to one. Group 2, layer 3
  // lands at index 2 * 16 + 3 = 35.
  auto jg = ReadLines({u"lgn 壁", u"lg2", u"lgn壁 A", u"ly3", u"lyn 1階  平面"});
  EXPECT_EQ(jg->LGrpName[0], u" 壁");
  EXPECT_EQ(jg->LGrpName[2], u"壁 A");
  EXPECT_EQ(jg->LayName[2 * 16 + 3], u" 1階 平面");
}

TEST(ReaderFields, ALineKeepsOnlyItsFirst400Fields) {
  // The key field counts among the 400, so 399 of the 600 " a" fields remain.
  Text name = u"lgn";
  Text expected;
  for (int i = 1; i <= 600; ++i) {
    name += u" a";
    if (i < 400) expected += u" a";
  }
  auto jg = ReadLines({name});
  EXPECT_EQ(jg->LGrpName[0], expected);

  // More values than RGB holds fill RGB and stop.
  Text rgb = u"hrgb";
  for (int i = 1; i <= 500; ++i) rgb += u" " + platform::FromUtf8(std::to_string(i));
  // The line after the overlong hrgb line is still read normally.
  jg = ReadLines({rgb, u"1 2 3 4"});
  EXPECT_EQ(jg->RGB[0], 1);
  EXPECT_EQ(jg->RGB[355], 356);
  EXPECT_EQ(jg->EntLineN, 1);
}

// ---- settings and attributes ----

TEST(ReaderSettings, HostSettingsLines) {
  // hcw and hcc give values to text types 1 to 10 in order, so the seventh width lands in
  // Mojisyu[7] and the first colour in Mojisyu[1]. hrgb fills RGB from index 0, leaving RGB[8] at
  // zero. No settings line stores an entity.
  auto jg =
      ReadLines({u"hk 12.5", u"hzs 420 297", u"bz", u"hn 1 2 3 4", u"hcw 1 2 3 4 5 6 7 8 9 10",
                 u"hcc 10 9 8 7 6 5 4 3 2 1", u"hrgb 1 2 3 4 5 6 7 8"});
  EXPECT_EQ(jg->Jikukaku, 12.5);
  EXPECT_EQ(jg->ZumenXsize, 420.0);
  EXPECT_EQ(jg->ZumenYsize, 297.0);
  EXPECT_TRUE(jg->Zusun);
  EXPECT_EQ(std::vector<double>({jg->AreaX1, jg->AreaY1, jg->AreaX2, jg->AreaY2}),
            std::vector<double>({1, 2, 3, 4}));
  EXPECT_EQ(jg->Mojisyu[7].W, 7.0);
  EXPECT_EQ(jg->Mojisyu[7].H, 3.0);  // untouched default
  EXPECT_EQ(jg->Mojisyu[1].C, 10);
  EXPECT_EQ(jg->RGB[7], 8);
  EXPECT_EQ(jg->RGB[8], 0);
  EXPECT_EQ(jg->EntN, 0);
}

TEST(ReaderSettings, ScalesNeedAllSixteenValues) {
  // With fifteen values hs changes nothing and every scale stays 1.0; the sixteenth value makes it
  // apply.
  Text fifteen = u"hs";
  for (int i = 1; i <= 15; ++i) fifteen += u" " + platform::FromUtf8(std::to_string(i * 10));
  auto jg = ReadLines({fifteen});
  EXPECT_EQ(jg->LGrpScale[0], 1.0);
  jg = ReadLines({fifteen + u" 160"});
  EXPECT_EQ(jg->LGrpScale[0], 10.0);
  EXPECT_EQ(jg->LGrpScale[15], 160.0);
}

TEST(ReaderAttributes, LayerGroupsAndLayers) {
  // The group comes from the hexadecimal digit after lg, so A gives 10, and a second number sets
  // the status. ly7 3 stores status 3 at LayStat[10 * 16 + 7]. The first lg and ly lines set
  // CurLGrp and CurLay, while entities take the latest values. lgZ falls back to group 0 but keeps
  // layer 7.
  auto jg = ReadLines({u"ly5", u"lgA 2", u"ly7 3", u"1 2 3 4", u"lgZ", u"1 2 3 4"});
  EXPECT_EQ(jg->CurLay, 5);
  EXPECT_EQ(jg->CurLGrp, 10);
  EXPECT_EQ(jg->LGrpStat[10], 2);
  EXPECT_EQ(jg->LayStat[10 * 16 + 7], 3);
  EXPECT_EQ(jg->EntLine[0].att.LGrp, 10);
  EXPECT_EQ(jg->EntLine[0].att.Lay, 7);
  EXPECT_EQ(jg->EntLine[1].att.LGrp, 0);  // "Z" is no hexadecimal digit
  EXPECT_EQ(jg->EntLine[1].att.Lay, 7);
  EXPECT_FALSE(jg->w_FlgLGrp);
  // A bare "lg" has no digit and selects group 0.
  jg = ReadLines({u"lg"});
  EXPECT_EQ(jg->CurLGrp, 0);
  EXPECT_FALSE(jg->w_FlgLGrp);
}

TEST(ReaderAttributes, FirstLineOfAKindGivesTheHostsCurrentValue) {
  // The first lc, lt and lw lines set CurCol, CurLtp, CurWid and WidF. Entities take the latest
  // values, here 5, 4 and 70.
  auto jg = ReadLines({u"lc3", u"lt2", u"lw50", u"lc5", u"lt4", u"lw70", u"1 2 3 4"});
  EXPECT_EQ(jg->CurCol, 3);
  EXPECT_EQ(jg->CurLtp, 2);
  EXPECT_EQ(jg->CurWid, 50);
  EXPECT_TRUE(jg->WidF);
  EXPECT_EQ(jg->EntLine[0].att, (TJwwEntAttr{0, 0, 0, 5, 4, 70, 0}));
}

TEST(ReaderAttributes, SolidColourComesFromColourTen) {
  // The second number of lc10 becomes the solid colour. It is kept for later solids while att.Col
  // follows each lc line.
  auto jg = ReadLines({u"lc10 255", u"sl 0 0 1 1", u"lc3", u"sl 0 0 2 2"});
  ASSERT_EQ(jg->EntSld2N, 2);
  EXPECT_EQ(jg->EntSld2[0].Color, 255);
  EXPECT_EQ(jg->EntSld2[0].att.Col, 10);
  EXPECT_EQ(jg->EntSld2[1].Color, 255);  // stays until the next "lc10"
  EXPECT_EQ(jg->EntSld2[1].att.Col, 3);
}

TEST(ReaderAttributes, TextTypeSizesAndColour) {
  // cn3 selects text type 3: its width and colour come from hcw and hcc, overriding lc6. "cn0"
  // carries width, height, spacing and colour itself. The cr key gives text number 3.
  auto jg =
      ReadLines({u"hcw 1 2 3 4 5 6 7 8 9 10", u"hcc 1 2 3 4 5 6 7 8 9 10", u"lc6", u"cn3", u"cc5",
                 u"ch 0 0 1 0 \"typed", u"cn0 2.5 3 0.5 4", u"cc9", u"cr 0 0 1 0 \"free"});
  EXPECT_EQ(jg->CurMjs, 3);
  ASSERT_EQ(jg->EntTextN, 2);
  const TJwwEntText& t = jg->EntText[0];
  EXPECT_EQ(t.cn, 3);
  EXPECT_EQ(t.mw, 3.0);
  EXPECT_EQ(t.att.Col, 3);  // the text type's colour, not "lc6"
  EXPECT_EQ(t.cc, 5);
  const TJwwEntText& u = jg->EntText[1];
  EXPECT_EQ(u.no, 3);
  EXPECT_EQ(u.cn, 0);
  EXPECT_EQ(std::vector<double>({u.mw, u.mh, u.md}), std::vector<double>({2.5, 3, 0.5}));
  EXPECT_EQ(u.att.Col, 4);
  EXPECT_EQ(u.cc, 0);  // "cc9" is out of range
  // Only the first "cn" line gave the current text type.
  EXPECT_EQ(jg->CurMjsW, 2.0);
}

TEST(ReaderAttributes, PerEntityAttributesLastOneEntity) {
  // z, hhp and pn lines apply only to the next entity, so the second plain line gets Attr and IPNo
  // 0 again.
  auto jg = ReadLines({u"z1", u"z3", u"z3", u"hhp5ch", u"1 2 3 4", u"1 2 3 4", u"pn4", u"hhp12",
                       u"pt 1 2", u"hhp7ln", u"z5", u"ci 0 0 1"});
  EXPECT_EQ(jg->EntLine[0].att.Attr, 5);
  EXPECT_EQ(jg->EntLine[0].att.IPNo, 5);
  EXPECT_EQ(jg->EntLine[1].att.Attr, 0);
  EXPECT_EQ(jg->EntLine[1].att.IPNo, 0);
  EXPECT_EQ(jg->EntPnt[0].att.Col, 4);
  EXPECT_EQ(jg->EntPnt[0].att.IPNo, 12);
  EXPECT_EQ(jg->EntCirc[0].att.IPNo, 7);
  EXPECT_EQ(jg->EntCirc[0].att.Attr, 16);
}

// ---- polyline and dimension context ----

TEST(ReaderContext, PolylinesNumberTheirLines) {
  auto jg = ReadLines({u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"2 2 3 3", u"pl", u"0 0 5 5", u"lc2",
                       u"5 5 6 6", u"pl", u"0 0 1 1", u"ci 0 0 1", u"1 1 2 2"});
  std::vector<int> crv;
  for (int i = 0; i < jg->EntLineN; ++i) crv.push_back(jg->EntLine[static_cast<size_t>(i)].CrvNo);
  EXPECT_EQ(crv, (std::vector<int>{1, 1, 0, 2, 0, 3, 0}));
}

TEST(ReaderContext, DimensionTakesTheLineAndTheCsText) {
  // msg makes the next line the dimension line and the cs text completes it. The z2 attribute goes
  // to that inner line, and the plain line afterwards is stored as an ordinary line.
  auto jg = ReadLines({u"z2", u"msg", u"0 0 10 0", u"cs 5 1 3 0 \"1000", u"1 1 2 2"});
  EXPECT_EQ(jg->EntLineN, 1);  // only the line after the dimension
  ASSERT_EQ(jg->EntDimN, 1);
  const TJwwEntDim& d = jg->EntDim[0];
  EXPECT_EQ(std::vector<double>({d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2}),
            std::vector<double>({0, 0, 10, 0}));
  EXPECT_EQ(d.lin.att.Attr, 2);
  EXPECT_EQ(d.att.Attr, 0);  // reset after the dimension line
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.st, u"1000");
  EXPECT_EQ(d.txt.x1, 5.0);
  EXPECT_EQ(jg->EntNo[0].yn, kEntDim);
  EXPECT_FALSE(jg->w_DimFl);
}

TEST(ReaderContext, WhatEndsAnOpenDimension) {
  struct Case {
    std::vector<Text> lines;
    int lines_stored, texts, dims;
  };
  // Each case gives lines, texts and dimensions stored. A non-cs text takes no dimension, and its
  // preceding line is lost. A second line is absorbed into the dimension, and so is any line after
  // lc3. #, pl and ci close the dimension, so the following line stands alone.
  const Case cases[] = {
      {{u"msg", u"0 0 1 0", u"ch 0 0 1 0 \"a"}, 0, 1, 0},
      {{u"msg", u"0 0 1 0", u"0 0 2 0", u"cs 0 0 1 0 \"a"}, 0, 0, 1},
      {{u"msg", u"#", u"0 0 1 0", u"cs 0 0 1 0 \"a"}, 1, 1, 0},
      {{u"msg", u"pl", u"0 0 1 0", u"cs 0 0 1 0 \"a"}, 1, 1, 0},
      {{u"msg", u"ci 0 0 1", u"0 0 1 0"}, 1, 0, 0},
      {{u"msg", u"lc3", u"0 0 1 0", u"cs 0 0 1 0 \"a"}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.lines[1]));
    auto jg = ReadLines(c.lines);
    EXPECT_EQ(jg->EntLineN, c.lines_stored);
    EXPECT_EQ(jg->EntTextN, c.texts);
    EXPECT_EQ(jg->EntDimN, c.dims);
  }
}

// ---- indicated points ----

TEST(ReaderPoints, IndicatedPointsByNumberAndMarker) {
  struct Case {
    Text line;
    int k, sta;  // k 0: ignored
  };
  // The number 1 to 99 after hp picks the slot. No suffix gives sta 0, "-" gives 1, "ln" 2, "ci" 3
  // and "ch" 4. Number 0, number 100, a single coordinate, and a non-number are all ignored.
  const Case cases[] = {
      {u"hp3 10 20", 3, 0},   {u"hp3- 10 20", 3, 1},  {u"hp12ln 10 20", 12, 2},
      {u"hp7ci 10 20", 7, 3}, {u"hp8ch 10 20", 8, 4}, {u"hp99 10 20", 99, 0},
      {u"hp0 10 20", 0, 0},   {u"hp100 10 20", 0, 0}, {u"hp3 10", 0, 0},
      {u"hpx 10 20", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.line));
    auto jg = ReadLines({c.line});
    EXPECT_EQ(jg->IPointN, c.k ? 1 : 0);
    int given = 0;
    for (const auto& p : jg->IPoints) given += p.flg ? 1 : 0;
    EXPECT_EQ(given, c.k ? 1 : 0);
    if (c.k == 0) continue;
    const TJwwIndPoint& p = jg->IPoints[static_cast<size_t>(c.k)];
    EXPECT_TRUE(p.flg);
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(p.y, 20.0);
    EXPECT_EQ(p.sta, c.sta);
  }
  // A repeated number overwrites its slot, yet IPointN counts both lines, and indicated points
  // store no entity.
  auto jg = ReadLines({u"hp3 10 20", u"hp3 30 40"});
  EXPECT_EQ(jg->IPoints[3].x, 30.0);
  EXPECT_EQ(jg->IPoints[3].y, 40.0);
  EXPECT_EQ(jg->IPointN, 2);
  EXPECT_EQ(jg->EntN, 0);
}

// ---- solids with coinciding corners ----

TEST(ReaderSolids, CoincidingCornersReduceTheSolid) {
  struct Case {
    Text line;
    int kind;
    std::vector<double> xy;
  };
  // Repeated corners are removed, keeping the first of each in order, and the distinct points left
  // choose Sld2, Sld3 or Sld4. 1e-12 counts as coinciding but 2e-12 does not. Fields after the
  // eighth are ignored.
  const Case cases[] = {
      {u"sl 0 0 5 5", kEntSld2, {0, 0, 5, 5}},
      {u"sl 0 0 0 0 5 5", kEntSld2, {0, 0, 5, 5}},
      {u"sl 0 0 5 5 5 5", kEntSld2, {0, 0, 5, 5}},
      {u"sl 0 0 5 0 5 5", kEntSld3, {0, 0, 5, 0, 5, 5}},
      {u"sl 0 0 1e-12 0 5 5", kEntSld2, {0, 0, 5, 5}},
      {u"sl 0 0 2e-12 0 5 5", kEntSld3, {0, 0, 2e-12, 0, 5, 5}},
      {u"sl 0 0 0 0 0 0 7 7", kEntSld2, {0, 0, 7, 7}},
      {u"sl 0 0 5 5 5 5 5 5", kEntSld2, {0, 0, 5, 5}},
      {u"sl 0 0 0 0 5 5 5 5", kEntSld2, {0, 0, 5, 5}},
      {u"sl 0 0 5 0 5 5 0 0", kEntSld3, {0, 0, 5, 0, 5, 5}},
      {u"sl 0 0 5 0 5 5 5 0", kEntSld3, {0, 0, 5, 0, 5, 5}},
      {u"sl 0 0 5 0 5 5 5 5", kEntSld3, {0, 0, 5, 0, 5, 5}},
      {u"sl 0 0 5 0 0 0 0 5", kEntSld3, {0, 0, 5, 0, 0, 5}},
      {u"sl 0 0 5 0 5 0 0 5", kEntSld3, {0, 0, 5, 0, 0, 5}},
      {u"sl 0 0 0 0 5 0 5 5", kEntSld3, {0, 0, 5, 0, 5, 5}},
      {u"sl 0 0 5 0 5 5 0 5", kEntSld4, {0, 0, 5, 0, 5, 5, 0, 5}},
      {u"sl 0 0 5 0 5 5 0 5 extra", kEntSld4, {0, 0, 5, 0, 5, 5, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.line));
    // The lc10 line gives each reduced solid the colour 99.
    auto jg = ReadLines({u"lc10 99", c.line});
    ASSERT_EQ(jg->EntN, 1);
    ASSERT_EQ(jg->EntNo[0].yn, c.kind);
    std::vector<double> xy;
    int color = 0;
    if (c.kind == kEntSld2) {
      const auto& s = jg->EntSld2[0];
      xy = {s.x1, s.y1, s.x2, s.y2};
      color = s.Color;
    } else if (c.kind == kEntSld3) {
      const auto& s = jg->EntSld3[0];
      xy = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
      color = s.Color;
    } else {
      const auto& s = jg->EntSld4[0];
      xy = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
      color = s.Color;
    }
    EXPECT_EQ(xy, c.xy);
    EXPECT_EQ(color, 99);
  }
}

// ---- the file's bytes: plain lines read straight, the others decoded ----

TEST(ReaderBytes, ReadAsTheirDecodedText) {
  // Plain lines with signed, fractional and exponent numbers, tabs, and trailing blanks that add a
  // field.
  const std::string lines =
      "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc2\r\n"
      "1 2 3 4\r\n-1.5e3 +.5 5. 1E-3\r\nci 1 2 3\r\nci 1 2 3 90 180 1 0\r\n"
      "ci 1 2 3 90 180 1 0 \r\nci 1 2 3 \r\nci 1 2 3 4\r\n\t 1\t2  3 4 \r\n";
  // Each string is a whole file's bytes, checked by both routes.
  const std::string cases[] = {
      "",
      lines,
      "\xEF\xBB\xBF" + lines,
      // every line end, a last line without one, empty lines
      "1 2 3 4\n5 6 7 8\r9 9 9 9\r\n\r\n\n\r1 1 2 2",
      "1 2 3 4\r",
      // four fields that are not all numbers, a key that looks numeric
      "1 2 3 x\r\ne 1 2 3\r\n- - - -\r\n1 2 3\r\n1 2 3 4 5\r\nx 1 2 3\r\n",
      // a quote or "=" sends the line the general way
      "ci 1 2 \"3\r\n1 2 3 =4\r\n1 2 \"3 4 5\r\nfile=c:\\a b\r\n",
      // more fields than a plain line has
      "ci 1 2 3 4 5 6 7 8 9 10 11\r\n1 2 3 4 5 6 7 8 9 10\r\n",
      // polyline and dimension context across plain lines
      "pl\r\n0 0 1 1\r\n1 1 2 2\r\n#\r\nmsg\r\n0 0 9 0\r\ncs 0 0 9 0 \"9\r\n3 3 4 4\r\n",
      "hhp5\r\nz1\r\n0 0 1 1\r\nci 0 0 1\r\n",
      // Shift-JIS: a name, lead bytes before a line end, a lead byte whose
      // second byte is ASCII, bytes that decode to nothing
      "lg1\r\nlgn\x95\xC7\r\n0 0 1 1\r\nlyn\x81\r\n2 2 3 3\r\n",
      "lgn\x81\r\n\r\n1 1 2 2\r\nlgn\x81\n1 1 2 2\rch 0 0 1 1 \"\x83\x41\r\n4 4 5 5",
      "\x80\xA0\xFD 1 2 3\r\n\xFF\r\n1 2 3 4\r\n\x81",
      // UTF-8 with its mark: a text, a sequence cut by a line end, a stray byte
      "\xEF\xBB\xBF"
      "ch 0 0 1 1 \"\xE5\xA3\x81\r\n1 2 3 4\r\n",
      "\xEF\xBB\xBFlgn\xE5\xA3\r\n1 2 3 4\r\nlyn\xE5\n\n5 6 7 8\r\n\xBF 1 2 3\r\n",
      // UTF-16 in either order is decoded whole
      std::string("\xFF\xFE"
                  "1\0 \0"
                  "2\0 \0"
                  "3\0 \0"
                  "4\0\r\0\n\0",
                  20),
      std::string("\xFE\xFF"
                  "\0"
                  "1\0 \0"
                  "2\0 \0"
                  "3\0 \0"
                  "4\0\n",
                  18),
  };
  for (const std::string& c : cases) ExpectBytesReadAsDecodedText(c);
}

// Random files made of figure lines, keys, blanks, quotes, bytes of every
// range and every line end, in both 8-bit encodings.
TEST(ReaderBytes, RandomFilesReadAsTheirDecodedText) {
  static const char* const kPieces[] = {
      "1",    "-2.5", "3e2",         "+.5",  "7.",       "1e",       "ci",           "pl",   "#",
      "msg",  "cs",   "lg1",         "lc",   "hp1",      "z2",       "\"",           "=",    "x",
      " ",    " ",    "\t",          "\x81", "\x81\x40", "\x95\xC7", "\xE5\xA3\x81", "\xE5", "\xA0",
      "\xFF", "\x80", "\xEF\xBB\xBF"};
  static const char* const kEnds[] = {"\r\n", "\n", "\r", "\n\r", ""};
  // The fixed seed makes the 3000 files the same on every run; every second file starts with the
  // UTF-8 mark.
  std::mt19937 rng(524);
  auto pick = [&rng](auto& list) {
    return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)];
  };
  for (int file = 0; file < 3000; ++file) {
    std::string bytes = (file % 2 == 0) ? "\xEF\xBB\xBF" : "";
    const int lines = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int l = 0; l < lines; ++l) {
      // One line in three is the plain "1 2 3 4", so the direct path meets every kind of
      // neighbouring line.
      if (rng() % 3 == 0) {
        bytes += "1 2 3 4";
      } else {
        const int pieces = std::uniform_int_distribution<int>(0, 10)(rng);
        for (int p = 0; p < pieces; ++p) bytes += pick(kPieces);
      }
      bytes += pick(kEnds);
    }
    ExpectBytesReadAsDecodedText(bytes);
    // Stops at the first failing file so only its bytes are reported.
    if (HasFailure()) break;
  }
}

// ---- volume ----

TEST(ReaderVolume, ManyEntitiesGrowTheListsInBlocks) {
  Text text;
  // Each repetition adds two lines in polyline group i + 1 and one circle. That gives 5000 lines
  // and 2500 circles, so the last line has CrvNo 2500 and EntNo[7499] names circle 2499.
  for (int i = 0; i < 2500; ++i) text += u"pl\r\n0 0 1 1\r\n1 1 2 2\r\n#\r\nci 0 0 1\r\n";
  TJGdata jg;
  jg.ReadTempText(text);
  EXPECT_EQ(jg.EntLineN, 5000);
  EXPECT_EQ(jg.EntCircN, 2500);
  EXPECT_EQ(jg.EntN, 7500);
  EXPECT_EQ(jg.EntLine[4999].CrvNo, 2500);
  EXPECT_EQ(jg.EntNo[7499].yn, kEntCircle);
  EXPECT_EQ(jg.EntNo[7499].no, 2499);
}

}  // namespace
}  // namespace k524
