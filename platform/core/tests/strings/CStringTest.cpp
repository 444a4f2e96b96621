/*
 * Checks that Format accepts an int, a double and a CString passed for %s.
 */
#include <gtest/gtest.h>

#include "platform/afx.h"

TEST(CString, BasicsCompile) {
  CString s(_T("abc"));
  s.Format(_T("%d-%.2f-%s"), 5, 1.5, CString(_T("x")));
  EXPECT_EQ(s, CString(_T("5-1.50-x")));
}
