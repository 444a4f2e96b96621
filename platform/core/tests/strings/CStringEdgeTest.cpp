/*
 * Pins down how the platform CString clips, searches, trims, edits, tokenizes and hands out its
 * buffer at out-of-range and empty arguments. It also covers the text-to-number functions and
 * UTF-16 conversion to and from GBK and GB2312 bytes. Each test builds values from literals and
 * compares them with fixed results, which shows the rules callers rely on. Indexes are clipped to
 * the string, negative counts give an empty string, parsers stop at the first character they
 * cannot use, and unconvertible characters turn into '?'.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/afx.h"

TEST(CString, MidLeftRightClipLikeMfc) {
  CString s(_T("ABCDEF"));
  EXPECT_EQ(s.Mid(2), CString(_T("CDEF")));
  EXPECT_EQ(s.Mid(2, 100), CString(_T("CDEF")));
  // A negative start is clipped to 0 while the count of 2 still applies, giving the first two
  // characters.
  EXPECT_EQ(s.Mid(-3, 2), CString(_T("AB")));
  EXPECT_EQ(s.Mid(6), CString());
  EXPECT_EQ(s.Mid(99, 2), CString());
  EXPECT_EQ(s.Mid(1, -1), CString());
  EXPECT_EQ(s.Left(0), CString());
  EXPECT_EQ(s.Left(-5), CString());
  EXPECT_EQ(s.Left(10), s);
  EXPECT_EQ(s.Right(2), CString(_T("EF")));
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Right(-1), CString());
}

TEST(CString, FindFromAnIndex) {
  CString s(_T("a,b,c"));
  EXPECT_EQ(s.Find(_T(','), 0), 1);
  EXPECT_EQ(s.Find(_T(','), 2), 3);
  // Searching from the last index or past the end returns -1 rather than failing.
  EXPECT_EQ(s.Find(_T(','), 4), -1);
  EXPECT_EQ(s.Find(_T(','), 5), -1);
  EXPECT_EQ(s.Find(_T(','), 500), -1);
  EXPECT_EQ(s.Find(_T("b,"), 0), 2);
  // Starting at index 3 skips the only "b,".
  EXPECT_EQ(s.Find(_T("b,"), 3), -1);
  EXPECT_EQ(s.Find(_T("x"), 99), -1);
  EXPECT_EQ(s.ReverseFind(_T(',')), 3);
  // FindOneOf gives the first position holding any listed character: 'b' at 2 comes before 'c' at
  // 4.
  EXPECT_EQ(s.FindOneOf(_T("cb")), 2);
  EXPECT_EQ(CString().Find(_T('a')), -1);
}

TEST(CString, TrimWhiteSpaceAndGivenCharacters) {
  CString s(_T("\t \r\n value \r\n\t"));
  s.Trim();
  EXPECT_EQ(s, CString(_T("value")));
  CString line(_T("12.5,\r\n"));
  line.TrimRight(_T("\r\n"));
  EXPECT_EQ(line, CString(_T("12.5,")));
  line.TrimRight(_T(','));
  EXPECT_EQ(line, CString(_T("12.5")));
  CString z(_T("000120"));
  // A single trim character strips every leading copy of it, so all three zeros go.
  z.TrimLeft(_T('0'));
  EXPECT_EQ(z, CString(_T("120")));
  CString all(_T("\r\n\t "));
  all.Trim();
  EXPECT_TRUE(all.IsEmpty());
}

TEST(CString, EditingMembers) {
  CString s(_T("a-b-c"));
  // Replace returns the number of replacements: each of the two hyphens becomes two.
  EXPECT_EQ(s.Replace(_T("-"), _T("--")), 2);
  EXPECT_EQ(s, CString(_T("a--b--c")));
  // Remove returns how many characters it removed, 4 hyphens, leaving "abc".
  EXPECT_EQ(s.Remove(_T('-')), 4);
  // Insert returns the new length: 'X' at index 1 of "abc" gives 4.
  EXPECT_EQ(s.Insert(1, _T('X')), 4);
  EXPECT_EQ(s, CString(_T("aXbc")));
  // An index past the end appends, so the length becomes 5.
  EXPECT_EQ(s.Insert(99, _T("!")), 5);
  // The count is clipped to the end of the string and the new length is returned: "aXbc!" shrinks
  // to "a".
  EXPECT_EQ(s.Delete(1, 100), 1);
  EXPECT_EQ(s, CString(_T("a")));
  // A start past the end deletes nothing, and the length stays 1.
  EXPECT_EQ(s.Delete(5, 1), 1);
  CString t(_T("Point.Gsw"));
  EXPECT_EQ(t.CompareNoCase(_T("POINT.GSW")), 0);
  EXPECT_LT(t.Compare(_T("Q")), 0);
  t.MakeUpper();
  EXPECT_EQ(t, CString(_T("POINT.GSW")));
}

TEST(CString, TokenizeAndSpans) {
  CString s(_T("A,,B,C"));
  int pos = 0;
  std::vector<CString> parts;
  // Empty fields between delimiters are skipped. pos becomes -1 only on the call after the last
  // token, so the loop tests pos before storing: "A,,B,C" gives A, B and C.
  for (CString t = s.Tokenize(_T(","), pos); pos != -1; t = s.Tokenize(_T(","), pos)) parts.push_back(t);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], CString(_T("B")));
  EXPECT_EQ(CString(_T("123abc")).SpanIncluding(_T("0123456789")), CString(_T("123")));
  EXPECT_EQ(CString(_T("abc;d")).SpanExcluding(_T(";")), CString(_T("abc")));
}

TEST(CString, BufferAccess) {
  CString s;
  // The terminator written into the buffer lets ReleaseBuffer, called with no length, find the new
  // length of 2.
  char16_t* p = s.GetBuffer(10);
  p[0] = u'h';
  p[1] = u'i';
  p[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, CString(_T("hi")));
  EXPECT_EQ(s.GetLength(), 2);
}

TEST(Numbers, ParseLikeTheOldRuntime) {
  struct Case {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"  12.5abc", 12.5}, {u"", 0.0},     {u"inf", 0.0},      {u"nan", 0.0},   {u"-0.0", 0.0},
      {u"1e5", 1e5},        {u"5s", 5.0},   {u"0x1A", 0.0},     {u"\t-3.25", -3.25}, {u"+7", 7.0},
      {u"1e", 1.0},         {u"1e+", 1.0},  {u".5", 0.5},       {u"5.", 5.0},    {u"-", 0.0},
      {u"1,5", 1.0},        {u"2E-3x", 2e-3}, {u"  ", 0.0},     {u"12 34", 12.0},
  };
  // Parsing stops at the first character that cannot extend a number. "5s" gives 5, "1e" and "1e+"
  // keep 1 because the exponent has no digits, "0x1A" stops at 'x', "1,5" stops at the comma, and
  // "inf" and "nan" are not recognised. Failing text is printed as UTF-8.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(_tstof(c.text), c.value) << CString(c.text).ToUtf8();
  // EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so the sign is checked separately.
  EXPECT_TRUE(std::signbit(_tstof(u"-0.0")));
  EXPECT_DOUBLE_EQ(_tstof(nullptr), 0.0);

  struct IntCase {
    const char16_t* text;
    int value;
  } ints[] = {{u"  42x", 42}, {u"", 0}, {u"abc", 0}, {u"-17", -17}, {u"5s", 5}, {u"0x10", 0},
              {u"3.9", 3},    {u"+8", 8}, {u"99999999999", 2147483647}, {u"-99999999999", -2147483647 - 1}};
  // Out-of-range input clamps to the int limits, as the 11-digit cases show. "3.9" stops at the
  // dot, giving 3.
  for (const auto& c : ints) EXPECT_EQ(_ttoi(c.text), c.value) << CString(c.text).ToUtf8();

  char16_t* end = nullptr;
  const char16_t* text = u" 3.5e2m";
  EXPECT_DOUBLE_EQ(_tcstod(text, &end), 350.0);
  // end points at 'm', 6 characters in: the leading space plus the five characters of "3.5e2".
  EXPECT_EQ(end - text, 6);
  // AtoF takes narrow text and stops at the comma.
  EXPECT_DOUBLE_EQ(platform::AtoF("  -1.25,"), -1.25);
  EXPECT_EQ(platform::AtoI("12abc"), 12);
}

TEST(CodePage, GbkRoundTripOfMixedText) {
  const char16_t* text = u"点名Point_01,高程";
  // The byte checks below rely on CP_ACP producing GBK bytes.
  std::string gbk = platform::ToMultiByte(text, CP_ACP);
  // 4 Chinese characters of 2 bytes each plus 9 ASCII bytes.
  EXPECT_EQ(gbk.size(), 4u * 2 + 9);
  EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xB5u);  // 点 = B5 E3
  EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xE3u);
  EXPECT_EQ(platform::FromMultiByte(gbk, CP_ACP), std::u16string(text));
  // A CString built from narrow text decodes it with the same code page.
  EXPECT_EQ(CString(gbk.c_str()), CString(text));

  // Windows size queries count after conversion, with the terminator for -1.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr), 18);
  std::vector<char> buf(18);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, buf.data(), 18, nullptr, nullptr), 18);
  EXPECT_EQ(std::string(buf.data()), gbk);
  // A 5-byte buffer is too small, so the call returns 0 and sets ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, buf.data(), 5, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Converting back gives 13 UTF-16 units plus the terminator, 14 in all.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, nullptr, 0), 14);
  // In UTF-8 the same character takes 3 bytes. With an explicit length of 1, no terminator is
  // counted.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"点", 1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(CodePage, UnconvertibleCharactersBecomeTheDefault) {
  BOOL used = FALSE;
  char out[16] = {};
  // The euro sign and an emoji have no GB2312 form.
  const char16_t text[] = u"a\u20AC\U0001F600b";
  int n = WideCharToMultiByte(CP_GB2312, 0, text, -1, out, sizeof out, nullptr, &used);
  EXPECT_GT(n, 0);
  EXPECT_TRUE(used);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(std::string(out).back(), 'b');
  // Only the presence of '?' is checked, not how many the emoji's surrogate pair produces.
  EXPECT_NE(std::string(out).find('?'), std::string::npos);
  // Broken GBK input: the lone lead byte becomes '?', the rest survives.
  EXPECT_EQ(platform::FromMultiByte(std::string("A\xB5", 2), CP_ACP), std::u16string(u"A?"));
}
