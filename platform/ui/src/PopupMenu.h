// The pop-up a menu shows on the controller's screen: rows of the screen's
// size in the system font, in one column. A pop-up taller than the room it
// has shows a ▲ row above its items and a ▼ row below them, each of which
// scrolls it by a row per tap (and on while held). A tap outside it closes
// it and reaches nothing under it.
#pragma once

#include <QMenu>
#include <QRect>

#include "platform/Types.h"

class QWidgetAction;

namespace platform {

class PopupMenu : public QMenu {
 public:
  explicit PopupMenu(QWidget* parent = nullptr);

  // Where TrackPopupMenu puts it: at a screen point, aligned by its TPM_
  // flags, on the asked side of the point when the whole menu fits there,
  // else on the other side when it fits there, else on the side with more
  // room, scrolled. Returns its top-left corner.
  QPoint Place(QPoint at, UINT flags);
  // The sub-menu a row of this menu opens, made as this one is.
  PopupMenu* AddSubMenu(const QString& title);
  // Scrolls by rows (negative: up); false when it was already at that end.
  bool ScrollBy(int rows);

 protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The menu's own rows (separators too), without the arrow rows.
  QList<QAction*> Rows() const;
  int RowHeight(const QAction* a) const;
  // Shows every row and measures what Qt lays around them.
  int Chrome();
  int WidestRow();
  // The screen, within Qt's own screen where that is smaller.
  QRect Area(QPoint near) const;
  void PlaceSubMenu();
  // Settles the rows shown for a room of `room` pixels: all of them, or as
  // many as fit between the arrow rows.
  void Fit(int room);
  // The last row shown when the window starts at `first`.
  int LastFitting(int first) const;
  void ShowWindow();
  // Keeps the anchored edge where it is as the shown rows change.
  void Reanchor();
  void EnsureShown(int row);

  QList<QAction*> rows_;
  QList<bool> selectable_;  // rows the keys stop at
  QWidgetAction* up_ = nullptr;
  QWidgetAction* down_ = nullptr;
  bool placed_ = false;
  bool scrolling_ = false;
  int first_ = 0, last_ = -1;
  int room_ = 0, chrome_ = 0, width_ = 0;
  // The edge that stays where it is while the menu scrolls: its top, or
  // its bottom for a menu above its point.
  bool keepBottom_ = false;
  int anchor_ = 0;
  QRect target_;
  QAction* pressed_ = nullptr;
  bool pressedInside_ = false;
};

}  // namespace platform
