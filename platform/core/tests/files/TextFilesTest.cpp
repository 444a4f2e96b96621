// Line splitting of the suite's text files: every line break the files use,
// and what becomes of the text after the last one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextFiles.h"

namespace {

struct SplitCase {
  std::u16string text;
  std::vector<std::u16string> lines;  // the lines a break ends
  std::u16string rest;                // the text after the last break
};

std::vector<std::u16string> Texts(const std::vector<CString>& lines) {
  std::vector<std::u16string> out;
  for (const CString& l : lines) out.push_back(l.str());
  return out;
}

TEST(TextFilesSplit, CompleteLinesLeaveTheTextAfterTheLastBreak) {
  const SplitCase cases[] = {
      {u"", {}, u""},
      {u"A,1,\r\nB,2,\r\n", {u"A,1,", u"B,2,"}, u""},
      {u"A,1,\nB,2,\n", {u"A,1,", u"B,2,"}, u""},
      {u"A,1,\rB,2,\r", {u"A,1,", u"B,2,"}, u""},
      {u"A,1,\r\n\r\nB,2,", {u"A,1,", u""}, u"B,2,"},
      {u"A,1,\r\nCUT,1,2,3", {u"A,1,"}, u"CUT,1,2,3"},
      {u"CUT,1,2,3", {}, u"CUT,1,2,3"},
      // A CR ends a line only where no LF is left.
      {u"A\nB\rC", {u"A", u"B"}, u"C"},
      {u"A\rB\nC", {u"A"}, u"C"},
      {u"A\n\rB", {u"A", u""}, u"B"},
      {u"\r\n\r\n", {u"", u""}, u""},
      {u"线路,1,\r\n线", {u"线路,1,"}, u"线"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(CString(c.text).ToUtf8()));
    CString rest(u"stale");
    EXPECT_EQ(c.lines, Texts(platform::SplitCompleteLines(CString(c.text), &rest)));
    EXPECT_EQ(c.rest, rest.str());
    EXPECT_EQ(c.lines, Texts(platform::SplitCompleteLines(CString(c.text))));
    // The older splitter gives the same lines and the rest as one more.
    std::vector<std::u16string> all = c.lines;
    if (!c.rest.empty()) all.push_back(c.rest);
    EXPECT_EQ(all, Texts(platform::SplitTextLines(CString(c.text))));
  }
}

}  // namespace
