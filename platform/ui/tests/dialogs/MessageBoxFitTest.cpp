// A message box shows its whole text at both screens: the lines it shows
// hold the text, each fits the label, the label holds the lines and lies in
// the box, and the box lies in the work area. A project name of 120
// characters is one word wider than either screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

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
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);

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
    EXPECT_TRUE(box->rect().contains(label->geometry())) << "the label leaves the box";
    const QRect frame = box->geometry();
    EXPECT_TRUE(area.contains(frame)) << "the box leaves the work area: " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
    uitest::SaveScreenshot(box, std::string("message_box_") + t.name + "_" + std::to_string(width));
    box->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageBoxFit, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
