// The map view: the map the map manager renders in the background with the
// program's own overlays on it (stakeout guidance, survey points, features),
// the receiver pointer and its marks drawn on every position update, and the
// routing of pen input and view commands. The view owns no survey data: the
// map manager, the tasks, the coordinate system and the data file are the
// frame's, reached through g_pMainFrame at each call.
#pragma once

#include <vector>

#include "cartwell/SurveyCoord.h"
#include "common/ViewSettingParameter.h"
#include "gis/EntityMapLayer.h"
#include "gis/PointMapLayer.h"
#include "gis/StakeoutMapLayer.h"
#include "platform/ui.h"
#include "satwire/GPSPositionData.h"
#include "shell/FrameRecords.h"

struct Config_GPSParameter;
struct Config_WorkingMode;
struct Config_DataLink_UHF;
struct MapPointItem;

class CQuillonView : public CView {
  DECLARE_DYNCREATE(CQuillonView)
 public:
  CQuillonView();
  ~CQuillonView() override;
  CQuillonView(const CQuillonView&) = delete;
  CQuillonView& operator=(const CQuillonView&) = delete;

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

  // ---- Display settings ("View_Point.cfg" in the program folder)
  // The file's path; empty without a frame.
  static CString ViewSettingPath();
  BOOL SaveViewSetting();
  // 1 when the file has HEAD/View_Config (fields it holds replace ours).
  int LoadViewSetting();
  void OnDisplaySetting();

  // ---- Loading, deferred until the client area is usable
  // 1 when done, 0 when the client area is too small.
  int LoadMapLayers();
  int LoadSurveyData();

  // ---- Position update marks
  // The correction-age bars at the top left; blink clear draws the empty box.
  void DrawDiffAgeIndicator(CDC* dc, double age, int blink);

  // ---- Painting
  // The correction-link icon by receiver make and link (0: none drawn).
  static UINT LinkIconId(const Config_GPSParameter& receiver, const Config_WorkingMode& mode);
  // "channel frequency" of the radio link, "channel ?" off the table.
  static CString RadioChannelText(const Config_DataLink_UHF& radio);
  // Draws the icon at (2, 2); the rectangle of the radio text, else empty.
  CRect DrawLinkIcon(CDC* dc);

  // ---- Pen tools on picks from the map (pen modes 72, 73, 74, 77)
  void PickTwoPointDistance(CPoint point);
  void PickPointToLineDistance(CPoint point);
  void PickOffsetPoint(CPoint point);
  void PickLineDeviation(CPoint point);
  // The bisector of the corner of the first three tool points, staked as a
  // computed line on OK.
  void StakeAngleBisector();

  // ---- Message handlers
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnViewCommand(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonUp(UINT flags, CPoint point);

  // ---- Members, in declaration order
  CPoint m_ptLButtonDown;
  CGPSPositionData m_Position;
  ViewSettingParameter m_ViewSetting;
  int m_bFollowPosition = 1;
  double m_AddStakeLastValues[2] = {0.0, 0.0};  // mileage, offset
  CString m_strAddStakeLastText;                // angle text, "90" at start
  int m_bBlink = 0;
  CStakeoutMapLayer m_StakeoutLayer;
  CPointMapLayer m_PointLayer;
  CEntityMapLayer m_EntityLayer;
  int m_nPenMode = -1;
  CArray<SurveyCoord, const SurveyCoord&> m_arrToolPoints;
  int m_bMapLoadPending = 0;
  int m_bSurveyLoadPending = 0;

  // How many times OnDraw ran past its size check, for tests of the paint
  // that follows a dropped measurement.
  int m_nPaintCount = 0;

 protected:
  // Screen-point stakeout of pen mode 13 at the pen point.
  void StakeScreenPoint(CPoint point);
  // What the map and overlay layers catch at the point, in layer order.
  std::vector<CatchPointData> CatchCandidates(CPoint point);
  // A stored point onto the screen and into the cached map picture.
  void AddRecordedPoint(const MapPointItem& recorded);
  DECLARE_MESSAGE_MAP()
};
