// What the calculation tool dialogs share: the caption-less frame, the
// point-pick step, azimuths, the result boxes and the store of a computed
// point as a calculated point of the open data file.
#pragma once

#include <initializer_list>

#include "cartwell/CoordinateRecord.h"
#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

struct PointData;
class CColorButton;

namespace tools {

// The tool fills the screen without a title bar; "计算" and "关闭" get
// their icons.
void SetUpToolFrame(CDialog& dlg, CIconButton& ok, CIconButton& cancel);
// The same for a tool of point buttons: each shows "请设置", and "计算"
// waits until every point is set.
void SetUpPointTool(CDialog& dlg, CIconButton& ok, CIconButton& cancel, std::initializer_list<CIconButton*> points);

// Asks for a plane point in the point entry dialog (preset when set); on
// OK the point, its flag and its button ("(%.4f, %.4f)", icon 184).
BOOL PickPlanePoint(CDialog& dlg, SurveyCoord& point, BOOL& set, CIconButton& button);
// The same for a geodetic point: the name goes to `point`, latitude,
// longitude (degrees) and height to `blh`.
BOOL PickGeodeticPoint(CDialog& dlg, SurveyCoord& point, BLHCoord& blh, BOOL& set, CIconButton& button);
// The same for the colour point buttons of the offset tools: on OK the
// button shows the point's name on a green face.
BOOL PickColorPoint(CDialog& dlg, SurveyCoord& point, BOOL& set, CColorButton& button);
// "设置坐标" on a red face.
void ShowUnsetColorPoint(CColorButton& button);
// One input point of a tool: its button id, the point, its flag, its button.
struct PointSlot {
  UINT id;
  SurveyCoord* point;
  BOOL* set;
  CIconButton* button;
};
// The point-pick step for the slot of button `id`; "计算" is enabled once
// every slot is set.
void PickPointOfSlot(CDialog& dlg, UINT id, PointSlot* slots, size_t count, CIconButton& ok);
template <size_t N>
void PickPointOfSlot(CDialog& dlg, UINT id, PointSlot (&slots)[N], CIconButton& ok) {
  PickPointOfSlot(dlg, id, slots, N, ok);
}

// "请设置" and icon 185 until set.
void ShowUnsetPoint(CIconButton& button);

// Azimuth of (dx north, dy east) in degrees; due north (and no direction at
// all) is 360, never 0.
double Azimuth(double dx, double dy);
CString AzimuthText(double degrees);

int ShowResult(CWnd* parent, const CString& text);
int Warn(CWnd* parent, const CString& text);

// Asks "是否将该坐标加入坐标点库？" for the computed point and stores it as
// "<name><suffix>" with the tool's code; TRUE when stored.
BOOL OfferResultPoint(CWnd* parent, double x, double y, double h, const CString& firstName, const char16_t* suffix,
                      const char16_t* code);
// In use-point mode asks "是否使用该点？" and ends the dialog with IDOK on
// OK; otherwise offers the point for storing as OfferResultPoint does.
void UseOrOfferPoint(CDialog& dlg, BOOL usePointMode, double x, double y, double h, const CString& firstName,
                     const char16_t* suffix, const char16_t* code);
// Fills the geodetic values from the frame's converter and adds the
// calculated point to the frame's data file, telling the user the outcome.
// A point the converter cannot place is not stored.
BOOL StoreCalculatedPoint(CWnd* parent, PointData& point, BOOL review = TRUE);
// Adds a point whose plane and geodetic values are both filled, telling the
// user the outcome; values the converter could not give are refused. With
// review the user first sees the point in the library point editor, its
// types and coordinates fixed, and may rename it; Cancel stores nothing.
BOOL StorePoint(CWnd* parent, PointData& point, BOOL review = TRUE);
// FALSE (after "坐标转换错误，请检查！") for a latitude, longitude or height
// that is not finite or out of range, or plane values that are not finite.
BOOL CheckConverted(CWnd* parent, double x, double y, double h, double latitude, double longitude, double height);

}  // namespace tools
