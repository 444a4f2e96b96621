/*
 * Maps the test view's paint, background-erase and left-mouse messages to its handlers.
 */
#include "map_support/MapView.h"

namespace maptest {
BEGIN_MESSAGE_MAP(CMapTestView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
}  // namespace maptest
