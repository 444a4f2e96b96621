// The view's life, its settings file, the deferred loading and the position
// update. Painting, the view command message and pen-up are in
// QuillonView_Draw.cpp.
#include "shell/QuillonView.h"

#include <algorithm>
#include <cstdlib>

#include "cartwell/MapManage.h"
#include "common/ViewSettingDlg.h"
#include "gis/MapProgressDlg.h"
#include "platform/Markup.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/WorkRange.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

IMPLEMENT_DYNCREATE(CQuillonView, CView)

BEGIN_MESSAGE_MAP(CQuillonView, CView)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_MESSAGE(WM_VIEW_COMMAND, OnViewCommand)
ON_WM_SIZE()
ON_WM_LBUTTONUP()
ON_COMMAND(ID_DISPLAY_SETTING, OnDisplaySetting)
// Pen-down, pen-move, the view menu and the stakeout target commands:
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_COMMAND(CMD_ZOOM_IN, OnZoomIn)
ON_COMMAND(CMD_ZOOM_OUT, OnZoomOut)
ON_COMMAND(CMD_ZOOM_FULL, OnZoomFull)
ON_COMMAND(CMD_PAN, OnPan)
ON_COMMAND(CMD_JUMP_TO_CURRENT, OnJumpToCurrent)
ON_COMMAND(CMD_PERIMETER_AREA, OnPerimeterArea)
ON_COMMAND(CMD_PROPERTY_VIEW, OnPropertyView)
ON_COMMAND(CMD_SELECT_POINT_STAKEOUT, OnSelectPointStakeout)
ON_COMMAND(CMD_STAKEOUT_OPTION, OnStakeoutOption)
ON_COMMAND(CMD_NEAREST_TARGET, OnNearestTarget)
ON_COMMAND(CMD_FARTHEST_TARGET, OnFarthestTarget)
ON_COMMAND(CMD_STAKEOUT_TARGET, OnStakeoutTarget)
ON_COMMAND(CMD_STAKEOUT_PREVIOUS, OnStakeoutPrevious)
ON_COMMAND(CMD_STAKEOUT_NEXT, OnStakeoutNext)
ON_COMMAND(CMD_ADD_STAKE, OnAddStake)
END_MESSAGE_MAP()

namespace {

// The display factor of the view's marks: 2 on the large screen, else 1.
int DisplayFactor() { return g_ScreenMetrics[1] >= 2 ? 2 : 1; }

// The stakeout task that receives fixes in this work type, or null; the
// map-feature task draws its guidance but never frames the view.
CStakeoutTask* FollowingTask(CMainFrame& f, int workType) {
  // Each work-type code picks the frame task that OnPositionUpdate asks to frame the view and to
  // draw its guide; unlisted codes get no task, so the view simply recentres on the fix.
  switch (workType) {
    case 11: return &f.m_ScreenPointStakeout;
    case 12: return &f.m_PointStakeout;
    case 13: return &f.m_LineStakeout;
    case 14: return &f.m_CurveStakeout;
    case 15: return &f.m_RoadwayStakeout;
    case 16: return &f.m_ElectricLine;
    case 21: return &f.m_GeologyStakeout;
    case 22: return &f.m_ComputedLineStakeout;
    default: return nullptr;
  }
}

// The decimal number at the start of the text, 0 when there is none.
int TextToInt(const CString& text) { return static_cast<int>(std::strtol(text.ToUtf8().c_str(), nullptr, 10)); }

}  // namespace

// The angle text starts at "90", and the two add-stake values start at zero from their
// initialisers.
CQuillonView::CQuillonView() : m_strAddStakeLastText(u"90") {
  CMainFrame* frame = g_pMainFrame;
  // Without a frame nothing is wired up, and LoadViewSetting is not run, so the settings keep
  // their defaults.
  if (!frame) return;
  CMapManage& map = frame->m_MapManage;
  map.SetOwnerView(this);
  // Reads the saved display settings before any drawing; a missing or malformed file leaves
  // m_ViewSetting at its defaults.
  LoadViewSetting();
  // Every stakeout task, the work range and the three overlays get the map manager's single
  // converter, so all of them turn world coordinates into the same client pixels as the map.
  CMapConvert* convert = &map.m_MapConvert;
  frame->m_PointStakeout.SetMapConvert(convert);
  frame->m_ScreenPointStakeout.SetMapConvert(convert);
  frame->m_LineStakeout.SetMapConvert(convert);
  frame->m_ComputedLineStakeout.SetMapConvert(convert);
  frame->m_GeologyStakeout.SetMapConvert(convert);
  frame->m_ElectricLine.SetMapConvert(convert);
  frame->m_CurveStakeout.SetMapConvert(convert);
  frame->m_RoadwayStakeout.SetMapConvert(convert);
  frame->m_MapFeatureStakeout.SetMapConvert(convert);
  frame->m_WorkRange.SetMapConvert(convert);
  m_StakeoutLayer.SetConvert(convert);
  m_EntityLayer.SetConvert(convert);
  m_PointLayer.SetConvert(convert);
  // The lock lasts until the constructor returns, so the drawing thread never sees the overlay
  // array while it is being extended.
  auto lock = CMapManage::LockDrawing();
  map.m_OverlayLayerArray.Add(&m_StakeoutLayer);
  map.m_OverlayLayerArray.Add(&m_EntityLayer);
  map.m_OverlayLayerArray.Add(&m_PointLayer);
}

CQuillonView::~CQuillonView() {
  // The frame's map manager outlives the view: its drawing thread must not
  // reach the overlays or the window of a view that is gone.
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  CMapManage& map = frame->m_MapManage;
  auto lock = CMapManage::LockDrawing();
  // Walks backwards so that RemoveAt shifts only entries already visited, and any duplicate
  // entries of this view's layers are removed as well.
  for (INT_PTR i = map.m_OverlayLayerArray.GetSize() - 1; i >= 0; --i) {
    CMapLayer* layer = map.m_OverlayLayerArray[i];
    if (layer == &m_StakeoutLayer || layer == &m_EntityLayer || layer == &m_PointLayer)
      map.m_OverlayLayerArray.RemoveAt(i);
  }
  // Clears the owner only if it is still this view, so a newer owner is left in place.
  if (map.m_pOwnerView == this) map.m_pOwnerView = nullptr;
}

void CQuillonView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // The base call runs first, then the frame keeps the view's window handle.
  if (g_pMainFrame) g_pMainFrame->m_hWndView = GetSafeHwnd();
}

// ---------------------------------------------------------------- settings

CString CQuillonView::ViewSettingPath() {
  // Without a frame the path is empty, so Save and Load get an empty file name.
  if (!g_pMainFrame) return CString();
  return g_pMainFrame->m_strProgramFolder + u"\\View_Point.cfg";
}

// Writes HEAD, View_Config, Ver and then Display with the four fields, which is the nesting
// LoadViewSetting walks; the result is Save's success.
BOOL CQuillonView::SaveViewSetting() {
  CMarkup xml;
  xml.SetDoc(_T("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  xml.AddElem(_T("HEAD"));
  xml.IntoElem();
  xml.AddElem(_T("View_Config"));
  xml.IntoElem();
  xml.AddElem(_T("Ver"), _T("1.0.1.1"));
  xml.AddElem(_T("Display"));
  xml.IntoElem();
  xml.AddElem(_T("Content"), m_ViewSetting.Content);
  xml.AddElem(_T("Type"), m_ViewSetting.Type);
  xml.AddElem(_T("Code"), m_ViewSetting.Code);
  xml.AddElem(_T("LastPtCount"), m_ViewSetting.LastPtCount);
  // The file is rewritten in full each time; FALSE only when the save fails.
  return xml.Save(ViewSettingPath()) ? TRUE : FALSE;
}

int CQuillonView::LoadViewSetting() {
  CMarkup xml;
  // A missing file, or one without HEAD or View_Config, returns 0 before any field is touched.
  if (!xml.Load(ViewSettingPath())) return 0;
  if (!xml.FindElem(_T("HEAD"))) return 0;
  xml.IntoElem();
  if (!xml.FindElem(_T("View_Config"))) return 0;
  xml.IntoElem();
  if (xml.FindElem(_T("Ver"))) xml.GetData();  // kept, never compared
  // Rewinds so that Display is found whether it comes before or after Ver.
  xml.ResetMainPos();
  if (xml.FindElem(_T("Display"))) {
    xml.IntoElem();
    ViewSettingParameter& s = m_ViewSetting;
    // Each read rewinds first, so the order of the four elements in the file does not matter; a
    // missing element leaves its field unchanged.
    auto read = [&xml](LPCTSTR name, auto apply) {
      xml.ResetMainPos();
      if (xml.FindElem(name)) apply(xml.GetData());
    };
    // Numbers go through TextToInt, so "12px" reads as 12 and "abc" as 0; Code is kept as text.
    read(_T("Content"), [&s](const CString& t) { s.Content = TextToInt(t); });
    read(_T("Type"), [&s](const CString& t) { s.Type = TextToInt(t); });
    read(_T("Code"), [&s](const CString& t) { s.Code = t; });
    read(_T("LastPtCount"), [&s](const CString& t) { s.LastPtCount = TextToInt(t); });
  }
  // Returns 1 even when Display is absent, in which case nothing is replaced.
  return 1;
}

void CQuillonView::OnDisplaySetting() {
  // The dialog edits a copy; Cancel leaves the view's settings, the file and the layer unchanged.
  CViewSettingDlg dlg(this);
  dlg.m_par = m_ViewSetting;
  if (dlg.DoModal() != IDOK) return;
  m_ViewSetting = dlg.m_par;
  // On OK the file is saved before the point layer gets the new options, whatever the save
  // returns.
  SaveViewSetting();
  m_PointLayer.SetDisplayOption(m_ViewSetting);
  if (!g_pMainFrame) return;
  CMapManage& map = g_pMainFrame->m_MapManage;
  // Setting the current start and scale again redraws the map in place with the new point display.
  map.SetStartCorAndScale(map.m_MapConvert.GetStartCor(), map.m_MapConvert.GetScale(), 1);
}

// ---------------------------------------------------------------- loading

void CQuillonView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  CMainFrame* frame = g_pMainFrame;
  // Loading waits for an open project.
  if (!frame || !frame->m_Project.IsOpen()) return;
  CRect client;
  GetClientRect(&client);
  // It also waits for a client area more than 50 pixels tall, so that partial layouts during
  // start-up are ignored.
  if (client.Height() <= 50) return;
  // The first usable layout loads everything once and clears both pending flags; later resizes
  // only retry the loads whose flags are still set.
  if (frame->m_bViewFirstLayout) {
    frame->m_bViewFirstLayout = FALSE;
    m_bMapLoadPending = 0;
    m_bSurveyLoadPending = 0;
    // SendMessage runs OnViewCommand synchronously, so loading has finished before OnSize returns.
    SendMessage(WM_VIEW_COMMAND, 0, VIEW_LOAD_ALL);
    return;
  }
  if (m_bMapLoadPending) SendMessage(WM_VIEW_COMMAND, 0, VIEW_LOAD_MAP);
  if (m_bSurveyLoadPending) SendMessage(WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
}

int CQuillonView::LoadMapLayers() {
  CRect client;
  GetClientRect(&client);
  // Returns 0 when the client is 4 pixels or less in either direction, so the caller can retry
  // after a later resize.
  if (client.Width() <= 4 || client.Height() <= 4) return 0;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return 0;
  CMapManage& map = frame->m_MapManage;
  // The client rectangle is set even when there are no layers, so later conversions use the
  // current size.
  map.SetClientRect(client);
  // With no map layers this counts as done, with no repaint.
  if (map.m_MapLayerArray.GetSize() == 0) return 1;
  const CoordinateSystem_Parameter par = frame->m_CoordinateSystem.GetCoordinateSystemPar();
  // The ellipsoid, projection, four- and seven-parameter sets and correction come from the frame's
  // coordinate system and are given to the map manager before Load reads the layers.
  map.SetSurveyDestinationEllipsoid(par.EllipsoidPar);
  map.SetSurveyProjection(par.ProjectPar);
  map.SetFourParameter(par.FourPar);
  map.SetSevenParameter(par.SevenPar);
  map.SetCorrectPar(par.CorrectPar);
  if (map.IsHavingValidLayer()) {
    // The progress dialog is shown only when there is a valid layer; the map manager gets its
    // handle for the Load and loses it again before the dialog is destroyed.
    auto* progress = new CMapProgressDlg;
    progress->Create(nullptr);
    progress->SetRange(0, 100);
    progress->ShowWindow(SW_SHOW);
    progress->UpdateWindow();
    map.SetHWND(progress->GetSafeHwnd());
    map.Load(progress->GetSafeHwnd());
    map.SetHWND(nullptr);
    progress->DestroyWindow();
    delete progress;
  }
  // Erases and repaints the whole view after the load.
  Invalidate(TRUE);
  return 1;
}

int CQuillonView::LoadSurveyData() {
  CRect client;
  GetClientRect(&client);
  // Same size guard as LoadMapLayers: 0 means the load can be retried later.
  if (client.Width() <= 4 || client.Height() <= 4) return 0;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return 0;
  CMapManage& map = frame->m_MapManage;
  map.SetClientRect(client);
  // Both survey layers are emptied first, so a project without an open data file ends with empty
  // overlays.
  m_PointLayer.Clear();
  m_EntityLayer.Clear();
  {
    // The point stakeout's list is cleared under the drawing lock because the drawing thread may
    // be reading it.
    auto lock = CMapManage::LockDrawing();
    frame->m_PointStakeout.m_PointList.clear();
    frame->m_PointStakeout.ResetTarget();
  }
  auto* progress = new CMapProgressDlg;
  progress->Create(this);
  progress->SetRange(0, 100);
  progress->ShowWindow(SW_SHOW);
  progress->UpdateWindow();
  // Guarded by the null check, so the second call after the data branch does nothing when the
  // first has already closed the dialog.
  auto endProgress = [&progress] {
    if (!progress) return;
    progress->DestroyWindow();
    delete progress;
    progress = nullptr;
  };
  CPointManage& points = frame->m_PointManage;
  if (points.IsOpen()) {
    MapConfigItem item;
    item.FullPathName = points.GetFilePath();
    item.Visible = 1;
    item.Search = 1;
    item.Select = 1;
    item.SemiTransparence = 1;
    item.Size = 1;
    item.DisplayField = 0;
    item.Reload = 0;
    item.clrOutLine = 0xFF0000;
    item.clrText = 0xFF0000;
    item.clrFill = 0x00FF00;
    // Data mode 2 loads the data file as features into the entity layer (name "GD", format 9); any
    // other mode loads points into the point layer ("PD", format 8).
    const BOOL features = frame->m_Project.GetDataOption().Mode == 2;
    item.LayerName = features ? u"GD" : u"PD";
    item.Format = features ? 9 : 8;
    // One base reference serves the calls common to both layers; LoadData is then called on the
    // concrete layer.
    CMapLayer& layer = features ? static_cast<CMapLayer&>(m_EntityLayer) : static_cast<CMapLayer&>(m_PointLayer);
    {
      auto lock = CMapManage::LockDrawing();
      layer.SetMapItem(item);
    }
    // The layer reports progress to the dialog only for the length of its LoadData.
    layer.SetHWND(progress->GetSafeHwnd());
    const BOOL loaded = features ? m_EntityLayer.LoadData(&points) : m_PointLayer.LoadData(&points);
    layer.SetHWND(nullptr);
    // After a successful load the layer is drawn once into a client DC, and the map is redrawn at
    // its current start and scale.
    if (loaded) {
      CClientDC dc(this);
      layer.DrawAll(&dc, 0);
      map.SetStartCorAndScale(map.m_MapConvert.GetStartCor(), map.m_MapConvert.GetScale(), 1);
    }
    // The dialog closes before the calculated points below are added, so no progress is shown for
    // them.
    endProgress();
    // In electric survey the calculated points are added as well, if they load.
    if (frame->m_nWorkType == WORK_ELECTRIC_SURVEY && points.LoadPoints(POINTTYPE_CALCULATE)) {
      for (INT_PTR i = 0; i < points.m_PointList.GetSize(); ++i) {
        const PointData& p = points.m_PointList[i];
        // Points with a nonzero delete mark are skipped.
        if (p.DeleteSign != 0) continue;
        MapPointItem mp;
        mp.ID = p.ID;
        mp.Name = p.NAME;
        mp.Code = p.CODE;
        // North becomes the map x and East the map y; the client pixel comes from the shared
        // converter at its current start and scale.
        mp.x = p.North;
        mp.y = p.East;
        mp.h = p.Height;
        long px = 0, py = 0;
        map.m_MapConvert.WorldToClient(mp.x, mp.y, px, py);
        mp.ClientX = static_cast<int>(px);
        mp.ClientY = static_cast<int>(py);
        m_PointLayer.AddPoint(mp, nullptr);
      }
      CClientDC dc(this);
      m_PointLayer.DrawAll(&dc, 0);
      map.SetStartCorAndScale(map.m_MapConvert.GetStartCor(), map.m_MapConvert.GetScale(), 1);
      // Ends by framing the work's extent, which also stops position following.
      OnZoomFull();
    }
  }
  endProgress();
  Invalidate(TRUE);
  return 1;
}

// ---------------------------------------------------------------- position

LRESULT CQuillonView::OnPositionUpdate(WPARAM wParam, LPARAM) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return 0;
  // A nonzero wParam points to a new fix, which is copied; zero repaints the marks from the last
  // fix held.
  if (wParam) m_Position = *reinterpret_cast<const CGPSPositionData*>(wParam);
  CMapManage& map = frame->m_MapManage;
  CRect client;
  GetClientRect(&client);
  // The map is given the current client size before any framing or drawing.
  map.SetClientRect(client);
  const int workType = frame->m_nWorkType;
  CStakeoutTask* task = FollowingTask(*frame, workType);
  const xyhCoord fix = m_Position.Grid;

  // Framing follows only while following is on and the fix has a nonzero position type.
  if (m_bFollowPosition && m_Position.PosType != 0) {
    xyhCoord start = map.m_MapConvert.GetStartCor();
    double scale = map.m_MapConvert.GetScale();
    // The task may supply its own start and scale; if there is no task, or it declines, the map
    // manager adjusts the start from the fix.
    if (task && task->CalcAutoView(fix, start, scale)) {
      map.SetStartCorAndScale(start, scale, 1);
    } else {
      int moved = 0;
      map.ComputeStartCor(fix, moved);
    }
  }

  // The marks are drawn straight onto the window rather than through OnDraw; the DC is released at
  // the end.
  CDC* dc = GetDC();
  if (!dc) return 0;
  map.DrawNorthPointer(dc);
  map.DrawScale(dc);

  const int k = DisplayFactor();
  // The clock is drawn only when the fix carries a UTC date of 2012 or later.
  if (m_Position.UTCDate.Year >= 2012) {
    CString clock;
    clock.Format(u"%02d:%02d:%02.0f", m_Position.LocalTime.Hour, m_Position.LocalTime.Minute,
                 m_Position.LocalTime.Second);
    CFont font;
    // The clock font is 13 pixels tall, scaled by the display factor.
    font.CreateFont(13 * k, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"system");
    CFont* oldFont = dc->SelectObject(&font);
    // The box starts 50k from the right edge; where the font's digits are
    // wider than that (the small screen), it starts further left so that
    // the seconds are not cut at the view's edge.
    const int width = dc->GetTextExtent(clock).cx + 2 * k;
    // With k = 1 and a 44-pixel clock text, the width is 46 and the box starts 50 from the right;
    // with a 60-pixel text it starts 62 from the right.
    CRect box(client.right - std::max(50 * k, width), client.bottom - 14 * k, client.right, client.bottom - 2 * k);
    dc->DrawText(clock, &box, DT_LEFT | DT_TOP);
    dc->SelectObject(oldFont);
  }

  // The pointer, the guide and the age bars are drawn only for a nonzero position type.
  if (m_Position.PosType != 0) {
    map.DrawPointer(dc, fix, 0);
    if (task) task->DrawGuide(dc, m_Position);
    // The blink state flips on each update, so the age bars appear on every second update.
    m_bBlink = !m_bBlink;
    // In road sub-mode 4, every second update also marks the view for a repaint without erasing.
    if (m_bBlink && workType == WORK_ROAD_STAKEOUT && frame->m_RoadwayStakeout.GetSubMode() == 4)
      Invalidate(FALSE);
    const int quality = m_Position.PosType;
    // The correction-age bars are drawn only for position types 2, 4 and 5.
    if (quality == 2 || quality == 4 || quality == 5) DrawDiffAgeIndicator(dc, m_Position.PosDelay, m_bBlink);
  }
  ReleaseDC(dc);
  return 0;
}

void CQuillonView::DrawDiffAgeIndicator(CDC* dc, double age, int blink) {
  // A null DC draws nothing.
  if (!dc) return;
  const int k = DisplayFactor();
  int count = 0;
  if (blink) {
    // The bar count falls as the age grows: age 1 gives (10 - 1 + 1) * 0.5 = 5 bars, age 2 gives
    // 4.5, truncated to 4, and any age above 11 gives a negative count, clamped to 0.
    count = static_cast<int>((10 - age + 1) * 0.5);
    if (count < 0) count = 0;
  }
  CPen nullPen(PS_NULL, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&nullPen);
  // The box is drawn with a null pen before the bar brush is selected, so it is filled with
  // whatever brush the DC already holds.
  dc->Rectangle(18 * k, k, 38 * k, 16 * k);
  // The bars are green for an age of 3 or less and red above that.
  CBrush bars(age <= 3 ? RGB(0, 255, 0) : RGB(255, 0, 0));
  CBrush* oldBrush = dc->SelectObject(&bars);
  // The bar heights grow by s = 1.5 k² per bar: at k = 1 the first bar spans rows 15 to 16 and the
  // fifth rows 9 to 16, and at k = 2 each bar is 6 pixels taller than the one before.
  const double s = 0.1 * 15 * k * k;
  int x = 18 * k;
  // Each bar fills its whole rectangle: drawn as a pen-less shape, which
  // leaves out the last row and column, the first bar at k = 1 would vanish.
  for (int i = 1; i <= count; ++i) {
    // Bars are 2k + 1 wide and start 4k apart, all standing on row 16k.
    const CRect bar(x, static_cast<int>(16 * k - i * s + 0.5), x + 2 * k + 1, 16 * k);
    dc->FillRect(&bar, &bars);
    x += 4 * k;
  }
  // The old brush and pen are selected back in before the CBrush and CPen objects go out of scope.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}
