// A message box shows its whole text at both screens: the lines it shows
// hold the text, each fits the label, the label holds the lines and lies in
// the box, and the box lies in the work area. A project name of 120
// characters is one word wider than either screen; a text of more lines
// than the work area holds scrolls, every line within reach.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>

#include "platform/App.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

struct BoxText {
  const char* name;
  QString text;
};

QString LongName() {
  QString name;
  for (int i = 0; i < 12; ++i) name += QStringLiteral("abcdefghij");
  return name;
}

class MessageBoxFit : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
  void TearDown() override { platform::SetScreenSize(480, 640); }
};

TEST_P(MessageBoxFit, TheWholeTextShowsWithinTheScreen) {
  const auto [width, height] = GetParam();
  platform::SetScreenSize(width, height);
  const RECT r = platform::GetWorkArea();
  const QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
  const BoxText texts[] = {
      {"long_name", QStringLiteral("确认删除工程") + LongName() + QStringLiteral("？\r\n（该操作将不可恢复）")},
      {"long_sentence", QStringLiteral("The data file cannot be opened because another program is still writing to it; "
                                       "close that program and try again.")},
      {"short", QStringLiteral("确认退出软件?")},
  };
  for (const BoxText& t : texts) {
    SCOPED_TRACE(t.name);
    platform::MessageBoxRequest req{nullptr, CString::FromUtf8(t.text.toStdString()), CString(u"Warning"),
                                    MB_OKCANCEL | MB_ICONQUESTION};
    std::unique_ptr<QWidget> w(platform::CreateMessageBoxWidget(req));
    auto* box = qobject_cast<QMessageBox*>(w.get());
    ASSERT_NE(box, nullptr);
    box->show();
    ASSERT_TRUE(uitest::PumpUntil([&] { return box->isVisible(); }));
    uitest::Pump(30);
    QLabel* label = platform::MessageBoxTextLabel(box);
    ASSERT_NE(label, nullptr) << "the box has no text label";
    EXPECT_TRUE(label->isVisible());
    // No other label shows the text beside it (the icon's has none).
    for (QLabel* other : box->findChildren<QLabel*>())
      EXPECT_TRUE(other == label || !other->isVisible() || other->text().isEmpty())
          << "a second label shows \"" << other->text().toStdString() << "\"";

    // The lines shown hold the whole text, in order.
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QString joined = lines.join(QString());
    QString whole = t.text;
    whole.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    joined.remove(QLatin1Char(' '));
    whole.remove(QLatin1Char(' '));
    EXPECT_EQ(joined, whole);
    // Each line fits the label's width, and all of them its height.
    const QFontMetrics fm = label->fontMetrics();
    const QRect inside = label->contentsRect();
    for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), inside.width()) << line.toStdString();
    EXPECT_LE(fm.lineSpacing() * (lines.size() - 1) + fm.height(), inside.height());
    // The label within the box, the box within the work area.
    EXPECT_TRUE(box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())))
        << "the label leaves the box";
    const QRect frame = box->geometry();
    EXPECT_TRUE(area.contains(frame)) << "the box leaves the work area: " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
    uitest::SaveScreenshot(box, std::string("message_box_") + t.name + "_" + std::to_string(width));
    box->hide();
  }
}

// Sixty numbered lines: the box takes the work area at most, its buttons
// within it, and the text scrolls so that each line comes into the part
// of the label the box shows.
TEST_P(MessageBoxFit, ATextTallerThanTheWorkAreaScrollsEveryLineIntoSight) {
  const auto [width, height] = GetParam();
  platform::SetScreenSize(width, height);
  const RECT r = platform::GetWorkArea();
  const QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
  QStringList written;
  for (int i = 1; i <= 60; ++i) written << QStringLiteral("第%1行：点号 P%1").arg(i);
  platform::MessageBoxRequest req{nullptr, CString::FromUtf8(written.join(QStringLiteral("\r\n")).toStdString()),
                                  CString(u"提示"), MB_OKCANCEL | MB_ICONEXCLAMATION};
  std::unique_ptr<QWidget> w(platform::CreateMessageBoxWidget(req));
  auto* box = qobject_cast<QMessageBox*>(w.get());
  ASSERT_NE(box, nullptr);
  box->show();
  ASSERT_TRUE(uitest::PumpUntil([&] { return box->isVisible(); }));
  QLabel* label = platform::MessageBoxTextLabel(box);
  ASSERT_NE(label, nullptr) << "the box has no text label";
  ASSERT_TRUE(label->isVisible());
  const QRect frame = box->geometry();
  EXPECT_TRUE(area.contains(frame)) << "the box leaves the work area: " << frame.x() << "," << frame.y() << " "
                                    << frame.width() << "x" << frame.height();
  for (QAbstractButton* b : box->buttons())
    EXPECT_TRUE(b->isVisible() && box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())))
        << b->text().toStdString() << " is not within the box";
  const QStringList lines = label->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines, written) << "the label does not hold the lines as written";

  QAbstractScrollArea* scroll = nullptr;
  for (QWidget* p = label->parentWidget(); p && p != box && !scroll; p = p->parentWidget())
    scroll = qobject_cast<QAbstractScrollArea*>(p);
  ASSERT_NE(scroll, nullptr) << "the text cannot scroll: it is cut at " << label->height() << " pixels";
  QScrollBar* bar = scroll->verticalScrollBar();
  // The bar shows once the scroll area has its range (Qt settles that in
  // its loop).
  EXPECT_TRUE(uitest::PumpUntil([&] { return bar->isVisible(); })) << "no scroll bar to drag";
  EXPECT_TRUE(box->rect().contains(QRect(bar->mapTo(box, QPoint(0, 0)), bar->size()))) << "the bar leaves the box";
  QWidget* viewport = scroll->viewport();
  EXPECT_TRUE(box->rect().contains(QRect(viewport->mapTo(box, QPoint(0, 0)), viewport->size())));
  const QFontMetrics fm = label->fontMetrics();
  const int top = label->contentsRect().top();
  for (int i = 0; i < lines.size(); ++i) {
    const int y = top + i * fm.lineSpacing();
    bar->setValue(std::clamp(y, bar->minimum(), bar->maximum()));
    const QRect line(label->mapTo(viewport, QPoint(0, y)), QSize(fm.horizontalAdvance(lines[i]), fm.height()));
    EXPECT_TRUE(viewport->rect().contains(line)) << "line " << i + 1 << " cannot be scrolled into sight";
  }
  bar->setValue(bar->minimum());
  uitest::SaveScreenshot(box, "message_box_scrolls_" + std::to_string(width));
  box->hide();
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageBoxFit, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
