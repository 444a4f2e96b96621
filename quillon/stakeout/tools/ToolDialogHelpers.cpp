/*
 * Shared steps of the calculation tool dialogs: the caption-less frame and point buttons, picking
 * a point through the coordinate entry dialog and showing it on its button, azimuths, message
 * boxes and the path into the point library. A computed point goes from OfferResultPoint or
 * UseOrOfferPoint to StoreCalculatedPoint, which fills the geodetic triple from the main frame's
 * converter, then to StorePoint, which validates with CheckConverted, optionally lets the user
 * review it, and adds it through the frame's point manager.
 */
#include "stakeout/tools/ToolDialogHelpers.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/ColorButton.h"
#include "coordsys/InputCoordinateDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "project/PointManage.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace tools {

void SetUpToolFrame(CDialog& dlg, CIconButton& ok, CIconButton& cancel) {
  // The caption style is removed and SWP_FRAMECHANGED makes the frame redraw at once without it.
  dlg.ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(dlg.GetSafeHwnd(), 2);
  ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

void SetUpPointTool(CDialog& dlg, CIconButton& ok, CIconButton& cancel, std::initializer_list<CIconButton*> points) {
  SetUpToolFrame(dlg, ok, cancel);
  for (CIconButton* b : points) ShowUnsetPoint(*b);
  // OK stays disabled until PickPointOfSlot finds every slot set.
  ok.EnableWindow(FALSE);
}

void ShowUnsetPoint(CIconButton& button) {
  button.SetWindowText(u"请设置");
  button.SetIcon(185, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

namespace {

BOOL PickPoint(CDialog& dlg, int type, double& a, double& b, double& c, CString& name, BOOL& set) {
  // The fields are read first so that the UpdateData(FALSE) callers run afterwards writes back
  // what the user typed, not older member values.
  dlg.UpdateData(TRUE);
  CInputCoordinateDlg entry;
  entry.SetCoordinateType(type);
  // A point already set opens for editing; an unset one opens blank.
  if (set) entry.SetCoordinate(name, a, b, c);
  // On Cancel nothing is touched: coordinates, name and flag keep their previous values.
  if (entry.DoModal() != IDOK) return FALSE;
  const InputCoordinate p = entry.GetCoordinate();
  name = p.Name;
  a = p.x;
  b = p.y;
  c = p.h;
  set = TRUE;
  return TRUE;
}

void ShowSetPoint(CIconButton& button, const CString& text) {
  button.SetWindowText(text);
  button.SetIcon(184, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Invalidate makes the button repaint with its new text and icon at once.
  button.Invalidate();
}

}  // namespace

BOOL PickPlanePoint(CDialog& dlg, SurveyCoord& point, BOOL& set, CIconButton& button) {
  if (!PickPoint(dlg, 0, point.Coord.x, point.Coord.y, point.Coord.h, point.Name, set)) return FALSE;
  CString text;
  text.Format(u"(%.4f, %.4f)", point.Coord.x, point.Coord.y);
  ShowSetPoint(button, text);
  return TRUE;
}

BOOL PickGeodeticPoint(CDialog& dlg, SurveyCoord& point, BLHCoord& blh, BOOL& set, CIconButton& button) {
  if (!PickPoint(dlg, 1, blh.B, blh.L, blh.H, point.Name, set)) return FALSE;
  CString text;
  text.Format(u"(%s, %s)", AngleToString(blh.B, 0, 6), AngleToString(blh.L, 0, 6));
  ShowSetPoint(button, text);
  return TRUE;
}

BOOL PickColorPoint(CDialog& dlg, SurveyCoord& point, BOOL& set, CColorButton& button) {
  if (!PickPoint(dlg, 0, point.Coord.x, point.Coord.y, point.Coord.h, point.Name, set)) return FALSE;
  button.SetWindowText(point.Name);
  button.SetFaceColor(RGB(0, 255, 0));
  return TRUE;
}

void ShowUnsetColorPoint(CColorButton& button) {
  button.SetWindowText(u"设置坐标");
  button.SetFaceColor(RGB(255, 0, 0));
}

void PickPointOfSlot(CDialog& dlg, UINT id, PointSlot* slots, size_t count, CIconButton& ok) {
  for (size_t i = 0; i < count; ++i) {
    if (slots[i].id != id) continue;
    // Only the slot with the matching id is picked, but every slot is checked for OK: with three
    // slots of which two are set, OK stays disabled after this pick.
    if (PickPlanePoint(dlg, *slots[i].point, *slots[i].set, *slots[i].button)) {
      BOOL all = TRUE;
      for (size_t k = 0; k < count; ++k) all = all && *slots[k].set;
      ok.EnableWindow(all);
    }
    // Runs after Cancel too, writing back the fields PickPoint read at its start.
    dlg.UpdateData(FALSE);
  }
}

double Azimuth(double dx, double dy) {
  double a = std::atan2(dy, dx) * 57.29577951308232;
  // atan2 gives (-180, 180]; negatives move up by 360, and 0 (due north, or dx = dy = 0) becomes
  // 360. E.g. dx = 0, dy = -1 gives -90, returned as 270.
  if (a < 1e-9) a += 360.0;
  return a;
}

CString AzimuthText(double degrees) { return AngleToString(degrees, 0, 6); }

int ShowResult(CWnd* parent, const CString& text) {
  return parent->MessageBox(text, u"Prompt", MB_OK | MB_ICONINFORMATION);
}

int Warn(CWnd* parent, const CString& text) { return parent->MessageBox(text, u"Warning", MB_OK | MB_ICONWARNING); }

BOOL OfferResultPoint(CWnd* parent, double x, double y, double h, const CString& firstName, const char16_t* suffix,
                      const char16_t* code) {
  CString question;
  question.Format(u"计算结果:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n坐标h:%.4f\r\n\r\n是否将该坐标加入坐标点库？", x, y, h);
  if (parent->MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
  PointData point;
  // The suffix is appended directly to the first name, with no separator.
  point.NAME = firstName + suffix;
  point.CODE = code;
  point.North = x;
  point.East = y;
  point.Height = h;
  return StoreCalculatedPoint(parent, point);
}

void UseOrOfferPoint(CDialog& dlg, BOOL usePointMode, double x, double y, double h, const CString& firstName,
                     const char16_t* suffix, const char16_t* code) {
  if (!usePointMode) {
    OfferResultPoint(&dlg, x, y, h, firstName, suffix, code);
    return;
  }
  CString question;
  question.Format(u"计算结果:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n坐标h:%.4f\r\n\r\n是否使用该点？", x, y, h);
  // EndDialog(IDOK) closes the tool so its caller can take the result; Cancel leaves the tool
  // open.
  if (dlg.MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) dlg.EndDialog(IDOK);
}

BOOL CheckConverted(CWnd* parent, double x, double y, double h, double latitude, double longitude, double height) {
  // The converter reports no failure of its own: a value it cannot give
  // comes back as a non-number or out of range.
  const bool ok = std::isfinite(x) && std::isfinite(y) && std::isfinite(h) && std::isfinite(latitude) &&
                  std::isfinite(longitude) && std::isfinite(height) && std::fabs(latitude) <= 90.0 &&
                  std::fabs(longitude) <= 180.0;
  if (!ok) Warn(parent, u"坐标转换错误，请检查！");
  return ok ? TRUE : FALSE;
}

BOOL StoreCalculatedPoint(CWnd* parent, PointData& point, BOOL review) {
  // The plane triple is the source; without a main frame the geodetic fields stay as the caller
  // left them, and CheckConverted judges them as they are.
  point.CoordinateType = 0;
  if (g_pMainFrame) {
    BLHCoord blh;
    g_pMainFrame->m_CoordinateConvert.xyhToBLH(xyhCoord{point.North, point.East, point.Height}, blh);
    point.Latitude = blh.B;
    point.Longitude = blh.L;
    point.Altitude = blh.H;
  }
  return StorePoint(parent, point, review);
}

BOOL StorePoint(CWnd* parent, PointData& point, BOOL review) {
  // Every stored point gets type 4 and is marked not deleted, overwriting whatever the caller set.
  point.PointType = 4;
  point.DeleteSign = 0;
  if (!CheckConverted(parent, point.North, point.East, point.Height, point.Latitude, point.Longitude, point.Altitude))
    return FALSE;
  if (review) {
    CInputCoordinateLibNewDlg dlg;
    dlg.m_Point = point;
    dlg.m_bFixedType = TRUE;
    // Only the half matching CoordinateType is editable in the review.
    dlg.m_bAllowPlane = point.CoordinateType == 0;
    dlg.m_bAllowGeodetic = point.CoordinateType == 1;
    if (dlg.DoModal() != IDOK) return FALSE;
    // The reviewed point replaces the caller's copy, so the caller sees what was actually stored.
    point = dlg.m_Point;
  }
  // A missing main frame counts as a failed store and gets the same warning.
  if (g_pMainFrame && g_pMainFrame->m_PointManage.AddPoint(point)) {
    parent->MessageBox(u"存入坐标点库成功！", u"Prompt", MB_OK | MB_ICONINFORMATION);
    return TRUE;
  }
  Warn(parent, u"存入坐标点库失败！");
  return FALSE;
}

}  // namespace tools
