// The general bar's readout cells show their texts whole, left of the drop
// arrow each cell draws at its right end, at both screens: the solution
// with its satellites ("GPS:单点解(9/12)") is the longest a cell shows in
// the field.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "BarTestSupport.h"
#include "platform/Ink.h"
#include "shell/FrameBars.h"

namespace {

using bartest::BarTest;
using platform::testing::Ink;

class SolutionCellTextTest : public BarTest {};

// The cell as it is drawn, its caption's ink and, with no caption, the ink
// of its arrow alone.
struct CellPicture {
  QImage picture;
  Ink text;
  Ink arrow;
};

CellPicture Draw(CWnd& cell) {
  CellPicture shown;
  shown.text = platform::testing::ControlCaptionInk(cell, &shown.picture);
  CString caption;
  cell.GetWindowText(caption);
  cell.SetWindowText(u"");
  shown.arrow = platform::testing::MeasureInk(cell.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32));
  cell.SetWindowText(caption);
  return shown;
}

TEST_F(SolutionCellTextTest, TheSolutionCellShowsItsWholeTextLeftOfItsArrowAtBothScreens) {
  // The solutions a receiver reports, with two-digit satellite counts.
  const char16_t* const solutions[] = {u"单点解(9/12)",  u"固定解(12/24)",   u"浮点解(12/24)",    u"无效解",
                                       u"差分3D(12/24)", u"L1浮点解(12/24)", u"SBAS差分解(12/24)"};
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    bartest::RecordingFrame& f = Open(w, h);
    CWnd* cell = f.m_wndGeneralBar.GetDlgItem(1112);
    ASSERT_NE(cell, nullptr);
    QWidget* widget = cell->GetWidget();
    ASSERT_NE(widget, nullptr);
    // The line height of the font the bar handed to its cells.
    const auto given = reinterpret_cast<HFONT>(cell->SendMessage(WM_GETFONT, 0, 0));
    ASSERT_NE(given, nullptr);
    const QFont font = CFont::FromHandle(given)->GetQFont();
    const int lineHeight = QFontMetrics(font).height();
    for (const char16_t* solution : solutions) {
      const CString expected = CString(u"GPS:") + solution;
      SCOPED_TRACE(testing::Message() << w << "x" << h << " "
                                      << QString::fromUtf16(expected.GetString()).toStdString());
      f.m_StatusText[PositionStatusText::Solution] = solution;
      f.m_wndGeneralBar.SendMessage(WM_POSITION_UPDATE, 0, 0);
      ASSERT_EQ(Text(&f.m_wndGeneralBar, 1112), expected);

      const CellPicture shown = Draw(*cell);
      // The commonest and the longest, for the eye.
      if (solution == solutions[0]) Shot(&f.m_wndGeneralBar, "bar_cell_solution_" + std::to_string(w));
      if (solution == std::end(solutions)[-1])
        Shot(&f.m_wndGeneralBar, "bar_cell_solution_longest_" + std::to_string(w));
      ASSERT_GT(shown.arrow.pixels, 0);
      ASSERT_GT(shown.text.pixels, 0);
      EXPECT_LT(shown.text.box.right(), shown.arrow.box.left() - 1)
          << "the text's ink ends at " << shown.text.box.right() << ", the arrow starts at " << shown.arrow.box.left();
      EXPECT_LE(shown.text.box.height(), lineHeight) << "the text is wrapped onto a second line";
      EXPECT_LT(shown.text.box.bottom(), shown.picture.height());
      // The large screen's cells have room for each of these in the cell's
      // own font: about every pixel of it (within a few of the edge
      // pixels the two paintings differ in), as that font writes the text
      // alone; a character short would lack tens of them.
      if (w == 480) {
        const int whole = platform::testing::TextInkPixels(QString::fromUtf16(expected.GetString()), font);
        EXPECT_NEAR(shown.text.pixels, whole, whole / 50);
      }

      // The same cell three times as tall shows whatever would go onto a
      // second line, which its own height would cut off: the text keeps to
      // one line, and writes as much as at the cell's height.
      const QSize size = widget->size();
      widget->resize(size.width(), size.height() * 3);
      const CellPicture tall = Draw(*cell);
      widget->resize(size);
      EXPECT_LE(tall.text.box.height(), lineHeight) << "the text runs on below the cell";
      EXPECT_EQ(tall.text.pixels, shown.text.pixels);
      EXPECT_EQ(tall.text.box.width(), shown.text.box.width());
    }
  }
}

}  // namespace
