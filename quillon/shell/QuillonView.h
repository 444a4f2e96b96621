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

  // ---- Pen input, view and stakeout commands, targets (QuillonView_Commands.cpp, QuillonView_Targets.cpp)
 public:
  // Commands of the view and stakeout menus that the view handles.
  enum ViewCommandId : UINT {
    CMD_ADD_STAKE = 32787,
    CMD_PERIMETER_AREA = 32790,
    CMD_FARTHEST_TARGET = 32801,
    CMD_NEAREST_TARGET = 32802,
    CMD_ZOOM_IN = 32883,
    CMD_ZOOM_OUT = 32884,
    CMD_ZOOM_FULL = 32885,
    CMD_PAN = 32886,
    CMD_JUMP_TO_CURRENT = 32888,
    CMD_STAKEOUT_TARGET = 32893,
    CMD_STAKEOUT_PREVIOUS = 32894,
    CMD_STAKEOUT_NEXT = 32895,
    CMD_STAKEOUT_OPTION = 32896,
    CMD_PROPERTY_VIEW = 32910,
    CMD_SELECT_POINT_STAKEOUT = 32921,
  };
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomFull();
  void OnPan();
  void OnJumpToCurrent();
  void OnPerimeterArea();
  void OnPropertyView();
  void OnSelectPointStakeout();
  void OnStakeoutOption();
  void OnNearestTarget();
  void OnFarthestTarget();
  void OnStakeoutTarget();
  void OnStakeoutPrevious();
  void OnStakeoutNext();
  void OnAddStake();
  // Centre the map on the task's target; 1 when there was one.
  int CenterOnTarget_Point();
  int CenterOnTarget_ScreenPoint();
  int CenterOnTarget_MapFeaturePoint();
  int CenterOnTarget_GeologyPoint();
  int CenterOnTarget_Curve();
  int CenterOnTarget_RoadPoint();
  // Fit the task's target line into the view; 1 when there was one.
  int FitTargetLine_Computed();
  int FitTargetLine_MapFeature();
  int FitTargetLine_Line();
  int FitTargetLine_Geology();
  int FitTargetLine_Electric();
  int FitTargetLine_Road();
  int FitRoad();
  // The road stakeout's previous (0) or next (1) peg; 1 when it moved.
  int StepRoadPeg(int next);
  int StepTargetBackTen();
  int StepTargetForwardTen();
  void ContinueLineToLastPoint();
  void SetPerpendicularAuxiliaryLine();
  // Pen tools 72, 73, 74 and 77: the mode is the action code.
  void SetPenMode(int action);

 private:
  int FitLine(const struct LineLibraryItem& line);
  int StepPointTarget(BOOL back);
  void RunPointOptionDialog(class CStakeoutTask_Point& from);
  void RunLineOptionDialog(class CStakeoutTask_Line& from, BOOL computedLineToo);
  void SelectListener(int subKey);
  // Targets
  void TargetPoints();
  void TargetLines(class CStakeoutTask_Line& task);
  void TargetCurve();
  void TargetRoad();
  void TargetTower();
  void TargetGeology();
  // The road's pegs into the roadway task's point (sub-mode 2) or line (3)
  // part by its settings, the first the target; FALSE after a warning.
  BOOL FillRoadPegs(int subMode);
  // The peg of the road at a mileage (key point name when given) as the
  // roadway task's only point or cross-section; FALSE when the road cannot place it.
  BOOL SetRoadPeg(int subMode, double mileage, const CString& keyName, double offset);
  void AddStakeOnLine(class CStakeoutTask_Line& task);
  void AddStakeOnRoad();
  void AddStakeOnCurve();
  // Steps 4 to 6 of a computed add-stake point: the prompts, storing and
  // the switch to screen-point stakeout.
  void StoreAddedStake(double x, double y, double mileage, double offset, const CString& angleText);
};
