// Coordinate-system files: plain XML checked by xmllint and a Python
// element-order check, every field round-tripped, and the protected form
// for every password combination.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cartwell/CoordinateSystem.h"
#include "cartwell/DES.h"
#include "geodesy_support/Peers.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"

using platform::testing::TempDir;

namespace {

// Builds the CString from the path's UTF-16 form, so paths reach the class as wide text whatever
// the platform's native path encoding is.
CString Str(const std::filesystem::path& p) { return CString(p.u16string()); }

// Sets every group to values that differ from the defaults the other tests rely on (name
// Beijing54, Use flags 0). A group read with the wrong field or left unread therefore shows up in
// ExpectSame.
CoordinateSystem_Parameter Sample() {
  CoordinateSystem_Parameter p;
  // The name mixes non-ASCII text with &, <, > and double quotes, so a plain round trip only
  // passes if the writer escapes them and the reader unescapes them.
  p.Name = u"西安80 & <test> \"zone\" 39";
  p.EllipsoidPar = {u"Xian80", 6378140.0, 298.257};
  p.ProjectPar = {7, 1.9198621771937625, -12.5, 500000.25, 0.9996, 123.456, 0.1, 0.6, 0.55, 0.7};
  p.SevenPar = {1, 1, -112.5, 134.25, 96.125, 1.0181e-5, -1.6484e-5, 2.5210e-5, 4.5e-6};
  p.FourPar = {1, 12.5, -7.25, 0.0012, 1.000015, 4000000.0, 500000.0};
  p.VerticalPar = {1, 3, 4400000.0, 510000.0, 0.25, 1.5, -2.5};
  p.HeightFittingPar = {1, 1.5, 2e-6, -3e-6, 1e-11, -2e-11, 3e-11, 4400000.0, 520000.0};
  p.CorrectPar = {1, 0.05, -0.03, 0.12};
  // The geoid path has backslashes, a space and non-ASCII characters, and must come back byte for
  // byte.
  p.GeoidPar = {1, 2, u"\\Geoid\\中国 CQG2000.ggf"};
  return p;
}

// Doubles come back as parsed from 16 decimals.
double Rounded(double v) {
  // Rounded mirrors the file's number form of 16 fractional digits (see the Axis check below), so
  // read-back doubles can be compared exactly. For example, 6378140.0 prints as
  // 6378140.0000000000000000 and parses back unchanged. A value below about 1e-16 in magnitude
  // would come back as 0.
  char b[64];
  std::snprintf(b, sizeof b, "%.16f", v);
  return std::strtod(b, nullptr);
}

// The first argument is the object read from disk and the second is the expected one. Only the
// expected doubles go through Rounded, while integers and strings must match exactly.
void ExpectSame(const CoordinateSystem_Parameter& a, const CoordinateSystem_Parameter& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.EllipsoidPar.Name, b.EllipsoidPar.Name);
  EXPECT_EQ(a.EllipsoidPar.Axis, Rounded(b.EllipsoidPar.Axis));
  EXPECT_EQ(a.EllipsoidPar.ReciprocalofFlatRate, Rounded(b.EllipsoidPar.ReciprocalofFlatRate));
  const auto &pa = a.ProjectPar, &pb = b.ProjectPar;
  EXPECT_EQ(pa.Type, pb.Type);
  // Each pair holds copies of the two fields, and the braced list fixes the comparison order, so a
  // failure message points at the first differing field.
  for (auto [x, y] : {std::pair{pa.CentralMeridian, pb.CentralMeridian}, {pa.Tx, pb.Tx}, {pa.Ty, pb.Ty},
                      {pa.TK, pb.TK}, {pa.ProjectionHeight, pb.ProjectionHeight},
                      {pa.ReferenceLongitude, pb.ReferenceLongitude},
                      {pa.ReferenceLatitude, pb.ReferenceLatitude}, {pa.Parallel1, pb.Parallel1},
                      {pa.Parallel2, pb.Parallel2}})
    EXPECT_EQ(x, Rounded(y));
  const auto &sa = a.SevenPar, &sb = b.SevenPar;
  EXPECT_EQ(sa.Use, sb.Use);
  EXPECT_EQ(sa.Mode, sb.Mode);
  for (auto [x, y] : {std::pair{sa.DX, sb.DX}, {sa.DY, sb.DY}, {sa.DZ, sb.DZ}, {sa.RX, sb.RX},
                      {sa.RY, sb.RY}, {sa.RZ, sb.RZ}, {sa.K, sb.K}})
    EXPECT_EQ(x, Rounded(y));
  const auto &fa = a.FourPar, &fb = b.FourPar;
  EXPECT_EQ(fa.Use, fb.Use);
  for (auto [x, y] : {std::pair{fa.Cx, fb.Cx}, {fa.Cy, fb.Cy}, {fa.Ca, fb.Ca}, {fa.Ck, fb.Ck},
                      {fa.Orgx, fb.Orgx}, {fa.Orgy, fb.Orgy}})
    EXPECT_EQ(x, Rounded(y));
  const auto &va = a.VerticalPar, &vb = b.VerticalPar;
  EXPECT_EQ(va.Use, vb.Use);
  EXPECT_EQ(va.Mode, vb.Mode);
  for (auto [x, y] : {std::pair{va.Orgx, vb.Orgx}, {va.Orgy, vb.Orgy}, {va.DH, vb.DH},
                      {va.NorthSlope, vb.NorthSlope}, {va.EastSlope, vb.EastSlope}})
    EXPECT_EQ(x, Rounded(y));
  const auto &ha = a.HeightFittingPar, &hb = b.HeightFittingPar;
  EXPECT_EQ(ha.Use, hb.Use);
  for (auto [x, y] : {std::pair{ha.a0, hb.a0}, {ha.a1, hb.a1}, {ha.a2, hb.a2}, {ha.a3, hb.a3},
                      {ha.a4, hb.a4}, {ha.a5, hb.a5}, {ha.x0, hb.x0}, {ha.y0, hb.y0}})
    EXPECT_EQ(x, Rounded(y));
  EXPECT_EQ(a.CorrectPar.Use, b.CorrectPar.Use);
  EXPECT_EQ(a.CorrectPar.Dx, Rounded(b.CorrectPar.Dx));
  EXPECT_EQ(a.CorrectPar.Dy, Rounded(b.CorrectPar.Dy));
  EXPECT_EQ(a.CorrectPar.Dh, Rounded(b.CorrectPar.Dh));
  EXPECT_EQ(a.GeoidPar.Use, b.GeoidPar.Use);
  EXPECT_EQ(a.GeoidPar.Mode, b.GeoidPar.Mode);
  EXPECT_EQ(a.GeoidPar.GeoidFile, b.GeoidPar.GeoidFile);
}

// Only year, month and day are set; every other SYSTEMTIME field stays zero.
SYSTEMTIME Date(int y, int m, int d) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  return t;
}

// Binary mode keeps the bytes exactly as written. Protected files and the UTF-8 text checks need
// that.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement, before any reader opens
// the file.
void WriteAll(const std::filesystem::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary).write(s.data(), static_cast<std::streamsize>(s.size()));
}

}  // namespace

TEST(CoordinateSystemFile, PlainFileIsWellFormedInOrderAndRoundTrips) {
  GEO_REQUIRE_PEER("xmllint");
  // A missing python3 makes the test fail fatally here, rather than letting it pass without the
  // order check.
  if (!geotest::HaveNumpy()) FAIL() << "python3 is missing: run scripts/install-deps.sh";
  TempDir dir;
  CCoordinateSystem cs;
  cs.SetCoordinateSystemPar(Sample());
  cs.SetLimitDate(Date(2031, 12, 24));
  // The .SP extension selects the plain XML form when Save picks the format from the file name.
  cs.SetFileName(Str(dir / "cs.SP"));
  ASSERT_EQ(cs.Save(), 1);
  int st = -1;
  // xmllint --noout prints nothing for a well-formed file, so the exit status written into st is
  // the verdict.
  platform::testing::RunCommand("xmllint --noout '" + (dir / "cs.SP").string() + "'", &st);
  EXPECT_EQ(st, 0);
  const std::string text = ReadAll(dir / "cs.SP");
  // rfind with start position 0 can only match at offset 0, so this checks that the file begins
  // with the declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // The declaration says UTF-8, and no byte-order mark may appear anywhere in the file.
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
  // The axis is written with 16 fractional digits, which is the form Rounded reproduces.
  EXPECT_NE(text.find("<Axis>6378140.0000000000000000</Axis>"), std::string::npos);
  EXPECT_NE(text.find("<Type>7</Type>"), std::string::npos);
  // Element order, as a separate reader sees it.
  const auto order = geotest::RunPython(
      "import xml.etree.ElementTree as ET\n"
      "r = ET.parse('" + (dir / "cs.SP").string() + "').getroot()\n"
      "want = {'HEAD': ['LimitDate', 'CoordinateSystem'],\n"
      " 'LimitDate': ['Limit_Year', 'Limit_Month', 'Limit_Day'],\n"
      " 'CoordinateSystem': ['Ver', 'Name', 'CoordinateSystem_EllipsoidParameter', 'CoordinateSystem_ProjectParameter',"
      " 'CoordinateSystem_SevenParameter', 'CoordinateSystem_FourParameter', 'CoordinateSystem_HeightFittingParameter',"
      " 'CoordinateSystem_CorrectParameter', 'VerticalParameter', 'GeoidPar'],\n"
      " 'CoordinateSystem_EllipsoidParameter': ['Name', 'Axis', 'ReciprocalofFlatRate'],\n"
      " 'CoordinateSystem_ProjectParameter': ['Type', 'CentralMeridian', 'Tx', 'Ty', 'TK', 'ProjectionHeight',"
      " 'ReferenceLongitude', 'ReferenceLatitude', 'Parallel1', 'Parallel2'],\n"
      " 'CoordinateSystem_SevenParameter': ['Use', 'Mode', 'DX', 'DY', 'DZ', 'RX', 'RY', 'RZ', 'K'],\n"
      " 'CoordinateSystem_FourParameter': ['Use', 'Cx', 'Cy', 'Ca', 'Ck', 'Orgx', 'Orgy'],\n"
      " 'CoordinateSystem_HeightFittingParameter': ['Use', 'a0', 'a1', 'a2', 'a3', 'a4', 'a5', 'x0', 'y0'],\n"
      " 'CoordinateSystem_CorrectParameter': ['Use', 'Dx', 'Dy', 'Dh'],\n"
      " 'VerticalParameter': ['Use', 'Mode', 'Orgx', 'Orgy', 'DH', 'NorthSlope', 'EastSlope'],\n"
      " 'GeoidPar': ['Use', 'Mode', 'GeoidFile']}\n"
      "bad = 0\n"
      "def walk(e):\n"
      "    global bad\n"
      "    kids = [c.tag for c in e]\n"
      "    if e.tag in want and e.tag != 'Name' and kids != want[e.tag]: bad += 1; print('#', e.tag, kids)\n"
      "    if e.attrib: bad += 1\n"
      "    for c in e: walk(c)\n"
      "walk(r)\n"
      "print(1 if r.tag == 'HEAD' else 0, bad)\n");
  // The script's last printed row is the root flag and the mismatch count; the earlier lines
  // starting with # only describe the mismatches.
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back()[0], 1.0);
  EXPECT_EQ(order.back()[1], 0.0);

  CCoordinateSystem back;
  back.SetFileName(Str(dir / "cs.SP"));
  // Setting the flag before reading shows that Read takes the protection state from the file, not
  // from the object.
  back.SetEncrypt(1);
  ASSERT_EQ(back.Read(), 1);
  EXPECT_EQ(back.IsEncrypt(), 0);
  ExpectSame(back.GetCoordinateSystemPar(), Sample());
  EXPECT_EQ(back.GetLimitDate().wYear, 2031);
  EXPECT_EQ(back.GetLimitDate().wMonth, 12);
  EXPECT_EQ(back.GetLimitDate().wDay, 24);
}

TEST(CoordinateSystemFile, ForwardOnlyReadingAndMissingParts) {
  TempDir dir;
  CCoordinateSystem cs;
  cs.SetCoordinateSystemPar(Sample());
  // Save_SP writes plain XML whatever the extension, which gives the cut helper text to work on.
  ASSERT_EQ(cs.Save_SP(Str(dir / "a.sp")), 1);
  std::string text = ReadAll(dir / "a.sp");
  auto cut = [](std::string s, const std::string& tag) {
    const size_t b = s.find("<" + tag + ">"), e = s.find("</" + tag + ">");
    // Both results come from one copy of s, and a braced list is evaluated left to right, so
    // substr sees the text before erase removes it. The length adds 3 for the "</" and ">" of the
    // closing tag; for Ver that covers the 6 characters of "</Ver>". Because the search includes
    // ">", a search for "<CoordinateSystem>" never matches "<CoordinateSystem_SevenParameter>".
    return std::pair{s.substr(b, e + tag.size() + 3 - b), s.erase(b, e + tag.size() + 3 - b)};
  };
  // Four-parameter group moved before the seven-parameter one: it is passed
  // over and keeps its defaults; the seven-parameter group is read.
  auto [four, without] = cut(text, "CoordinateSystem_FourParameter");
  std::string moved = without;
  // The four-parameter group is placed just before the seven-parameter one, so it is now out of
  // the order the reader walks.
  moved.insert(moved.find("<CoordinateSystem_SevenParameter>"), four);
  WriteAll(dir / "moved.sp", moved);
  CCoordinateSystem r;
  ASSERT_EQ(r.Read_SP(Str(dir / "moved.sp")), 1);
  EXPECT_EQ(r.GetCoordinateSystemPar().FourPar.Use, 0);
  EXPECT_EQ(r.GetCoordinateSystemPar().FourPar.Ck, 0.0);
  EXPECT_EQ(r.GetCoordinateSystemPar().SevenPar.DX, -112.5);
  // The height-fitting group, which comes after the moved one, is still read, so the reader goes
  // on past the skipped group.
  EXPECT_EQ(r.GetCoordinateSystemPar().HeightFittingPar.Use, 1);
  // Missing LimitDate: the date stays; missing Ver reads the same.
  auto [date, noDate] = cut(text, "LimitDate");
  auto [ver, noVer] = cut(noDate, "Ver");
  // The file now lacks both LimitDate and Ver, and it must still read successfully.
  WriteAll(dir / "nodate.sp", noVer);
  CCoordinateSystem d;
  d.SetLimitDate(Date(2040, 2, 3));
  ASSERT_EQ(d.Read_SP(Str(dir / "nodate.sp")), 1);
  EXPECT_EQ(d.GetLimitDate().wYear, 2040);
  EXPECT_EQ(d.GetCoordinateSystemPar().SevenPar.DZ, 96.125);
  // No CoordinateSystem: failure, and nothing changed (the date neither).
  auto [csys, noCs] = cut(text, "CoordinateSystem");
  WriteAll(dir / "nocs.sp", noCs);
  CCoordinateSystem f;
  f.SetLimitDate(Date(2040, 2, 3));
  EXPECT_EQ(f.Read_SP(Str(dir / "nocs.sp")), 0);
  EXPECT_EQ(f.GetLimitDate().wYear, 2040);
  EXPECT_EQ(f.GetCoordinateSystemPar().Name, CString(u"Beijing54"));
  // A name made only of spaces is refused, just as a nonexistent file and an empty save name are.
  EXPECT_EQ(f.Read_SP(CString(u"   ")), 0);
  EXPECT_EQ(f.Read_SP(Str(dir / "missing.sp")), 0);
  EXPECT_EQ(f.Save_SP(CString(u"")), 0);
}

TEST(CoordinateSystemFile, ProtectedPathsAndDefaults) {
  TempDir dir;
  CCoordinateSystem cs;
  // These are the constructor's defaults, which the failure checks later compare against.
  EXPECT_EQ(cs.GetLimitDate().wYear, 2012);
  EXPECT_EQ(cs.GetCoordinateSystemPar().ProjectPar.Ty, 500000.0);
  EXPECT_EQ(cs.GetCoordinateSystemPar().VerticalPar.Mode, 1);
  cs.SetPassword(u"pw");
  // ".ep" in any case is protected; ".EPX" is plain.
  for (const char* name : {"a.ep", "b.Ep", "c.EP"}) {
    cs.SetFileName(Str(dir / name));
    ASSERT_EQ(cs.Save(), 1);
    // This check is weak: it only requires that "HEAD" does not start at offset 0. The next line
    // carries the real check.
    EXPECT_NE(ReadAll(dir / name).find("HEAD"), 0u);
    EXPECT_EQ(ReadAll(dir / name).find("<HEAD>"), std::string::npos) << name;
  }
  // Only the exact extension ep, in any letter case, selects protection, so EPX is written as
  // plain XML.
  cs.SetFileName(Str(dir / "d.EPX"));
  ASSERT_EQ(cs.Save(), 1);
  EXPECT_NE(ReadAll(dir / "d.EPX").find("<HEAD>"), std::string::npos);
}

TEST(CoordinateSystemFile, ProtectedRoundTripsForEveryPasswordCombination) {
  TempDir dir;
  // The recorder captures message boxes, so the warning shown on a failed decryption can be
  // counted and read.
  platform::testing::MessageBoxRecorder boxes;
  struct Case {
    const char16_t* ordinary;
    const char16_t* advanced;
  } cases[] = {{u"secret", u""},          {u"", u"admin"},          {u"secret", u"admin"},
               {u"测量密码", u"高级"},     {u"12345678", u"87654321"}, {u"123456789", u"abcdefghi"},
               {u"0123456789abcdef", u"ADV-0123456789ab"},      {u"0123456789abcdefg", u"x"},
               {u"", u""}};
  // i is incremented while the path is built, so the << i in the messages below shows the case
  // index plus one.
  int i = 0;
  for (const Case& c : cases) {
    // The upper-case EP extension makes Save write the protected form.
    const auto path = dir / ("cs" + std::to_string(i++) + ".EP");
    CCoordinateSystem w;
    w.SetCoordinateSystemPar(Sample());
    w.SetLimitDate(Date(2030, 6, 7));
    w.SetPassword(c.ordinary);
    w.SetPassword_Advance(c.advanced);
    w.SetFileName(Str(path));
    ASSERT_EQ(w.Save(), 1);
    const std::string bytes = ReadAll(path);
    // Head of 100 bytes (zeros without an advanced password), body of the
    // document plus 100 bytes.
    ASSERT_GT(bytes.size(), 200u);
    if (std::u16string(c.advanced).empty()) {
      EXPECT_EQ(bytes.substr(0, 100), std::string(100, '\0'));
    }

    // With the ordinary password: locked.
    CCoordinateSystem r1;
    r1.SetFileName(Str(path));
    r1.SetPassword(c.ordinary);
    // A wrong advanced password must not stop a read that has the right ordinary password.
    r1.SetPassword_Advance(u"wrong advanced");
    ASSERT_EQ(r1.Read(), 1) << i;
    EXPECT_EQ(r1.IsEncrypt(), 1);
    ExpectSame(r1.GetCoordinateSystemPar(), Sample());
    EXPECT_EQ(r1.GetLimitDate().wDay, 7);

    // With the advanced password only: the head gives the key, not locked.
    if (!std::u16string(c.advanced).empty() && !std::u16string(c.ordinary).empty()) {
      CCoordinateSystem r2;
      r2.SetFileName(Str(path));
      r2.SetPassword(u"not the password");
      r2.SetPassword_Advance(c.advanced);
      ASSERT_EQ(r2.Read(), 1) << i;
      EXPECT_EQ(r2.IsEncrypt(), 0);
      // The key recovered from the head is used for the read but not stored, so the password the
      // caller set stays as it was.
      EXPECT_TRUE(r2.GetPassword() == CString(u"not the password"));
      ExpectSame(r2.GetCoordinateSystemPar(), Sample());
    }

    // Neither: the warning and a failure, nothing changed.
    boxes.Clear();
    CCoordinateSystem r3;
    r3.SetFileName(Str(path));
    r3.SetPassword(u"wrong");
    r3.SetPassword_Advance(u"wrong too");
    // This guard keeps the failure checks away from a case whose ordinary password happens to be
    // the wrong one used here.
    if (std::u16string(c.ordinary) != u"wrong") {
      EXPECT_EQ(r3.Read(), 0) << i;
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].text, CString(u"参数文件解密失败，请检查密码是否正确！"));
      EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
      // After the failure the object still has its constructor defaults.
      EXPECT_EQ(r3.GetLimitDate().wYear, 2012);
      EXPECT_EQ(r3.GetCoordinateSystemPar().Name, CString(u"Beijing54"));
    }
  }
  // Nothing deciphered is left on disk.
  EXPECT_FALSE(std::filesystem::exists(dir / "C_S.tmp"));
}

TEST(CoordinateSystemFile, ProtectedLayoutUnderAKnownKey) {
  TempDir dir;
  CCoordinateSystem w;
  w.SetPassword(u"密码Ab");  // 4 characters: the key is the first 4 GBK bytes
  w.SetPassword_Advance(u"advanced-key-17ch");
  ASSERT_EQ(w.Save_SP(Str(dir / "plain.sp")), 1);
  // The same object writes both forms, so the plain file is exactly the document that the
  // protected file enciphers.
  ASSERT_EQ(w.Save_EP(Str(dir / "p.EP")), 1);
  const std::string plain = ReadAll(dir / "plain.sp"), file = ReadAll(dir / "p.EP");
  // The layout is a 100-byte head, the document, then 100 more bytes.
  ASSERT_EQ(file.size(), 100 + plain.size() + 100);
  // The key is the password's bytes in the ANSI code page, cut to 4 bytes.
  const std::string key = platform::ToMultiByte(u"密码Ab", CP_ACP).substr(0, 4);
  std::vector<char> body(plain.begin(), plain.end());
  // The document plus 100 zero bytes is rounded up to whole 8-byte blocks. For example, a
  // 1000-byte document gives (1100 + 7) / 8 * 8 = 1104.
  body.resize((plain.size() + 100 + 7) / 8 * 8, '\0');
  CDES des;
  // A 4-byte key is at most 8 bytes, so this is single mode, enciphering in place.
  ASSERT_TRUE(des.Des_Go(body.data(), body.data(), static_cast<long>(body.size()), key.data(), 4, false));
  // Only the first plain.size() + 100 enciphered bytes are compared with the stored body.
  EXPECT_EQ(file.substr(100), std::string(body.data(), plain.size() + 100));
  // The head: marker and the ordinary password's ANSI bytes under the
  // advanced password (17 characters: triple mode, 16 key bytes).
  std::vector<char> head(104, '\0');
  // The head's plaintext is the marker followed directly by the ordinary password's ANSI bytes,
  // with zeros after that.
  const std::string ht = std::string(CCoordinateSystem::kHeadMarker) + platform::ToMultiByte(u"密码Ab", CP_ACP);
  std::copy(ht.begin(), ht.end(), head.begin());
  const std::string adv = "advanced-key-17ch";
  ASSERT_TRUE(des.Des_Go(head.data(), head.data(), 104, adv.data(), 17, false));
  EXPECT_EQ(file.substr(0, 100), std::string(head.data(), 100));
}

TEST(CoordinateSystemFile, ShortProtectedFiles) {
  TempDir dir;
  platform::testing::MessageBoxRecorder boxes;
  // A file of 99 bytes cannot hold the 100-byte head; a file of 100 bytes holds the head and no
  // body.
  WriteAll(dir / "99.EP", std::string(99, 'x'));
  WriteAll(dir / "100.EP", std::string(100, 'x'));
  CCoordinateSystem r;
  EXPECT_EQ(r.Read_EP(Str(dir / "99.EP")), 0);
  // The too-short file fails without showing any warning.
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(r.Read_EP(Str(dir / "100.EP")), 0);
  // The 100-byte file gets far enough to show the decryption warning once.
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(r.Read_EP(Str(dir / "none.EP")), 0);
  // A missing file fails without showing a further box.
  EXPECT_EQ(boxes.Shown().size(), 1u);
}
