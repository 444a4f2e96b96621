// The up-down control: two arrow halves that move a position within a
// range. Its buddy is the window it works for: with UDS_AUTOBUDDY the
// control before it, with UDS_SETBUDDYINT the window that shows the
// position as a whole number, with UDS_ARROWKEYS the one whose Up and Down
// keys step it, and with UDS_ALIGNRIGHT/UDS_ALIGNLEFT the one it sits
// beside.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/Types.h"

namespace platform {

class UpDownWidget : public QWidget {
 public:
  UpDownWidget(QWidget* parent, bool horizontal);

  int lower = 0, upper = 100, pos = 0;

  // The window created just before this one in the same parent becomes the
  // buddy when the style asks for it (called once the control is bridged).
  void TakeAutoBuddy();
  void SetBuddy(HWND buddy);
  HWND Buddy() const { return buddy_; }
  // The buddy's text read as a whole number within the range; false (and
  // the position kept) when it is none.
  bool ReadBuddy();
  // Sets the position within the range, written into the buddy as a whole
  // number with UDS_SETBUDDYINT.
  void SetPos(int value);
  // One step up (+1) or down (-1), as a tap on an arrow does.
  void Step(int delta);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  DWORD Style() const;
  void WriteBuddy();
  void AlignToBuddy();
  void Scrolled(int code);
  void Repeat();
  // Which half a point lies in: +1 the up (right) arrow, -1 the other.
  int HalfAt(const QPoint& p) const;
  QRect HalfRect(int half) const;

  bool horizontal_;
  HWND buddy_ = nullptr;
  QPointer<QWidget> buddyWidget_;
  int held_ = 0;  // the half held down by the pen, 0 for none
  QTimer repeat_;
};

}  // namespace platform
