/*
 * Runs the attribute sheet for one feature that is being updated (mode 1) or newly collected (any
 * other mode). OnInitDialog builds the child part dialog holding the attribute rows, plus a
 * position averager. OnPositionUpdate feeds receiver fixes through ProcessPosition, which spaces
 * and averages them into vertices. OnMap hands the feature and averager to the main frame for
 * collecting on the map. OnSave checks the rows, stores the feature through the frame's point
 * manager and tells the view, while OnCancelCollect frees the vertices. While open the dialog
 * turns frame hotkeys off and takes position messages; the destructor gives both back.
 */
#include "gis/Entity_AttributeDlg.h"

#include "common/GeometryHelpers.h"
#include "common/SoundPlayer.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"
#include "gis/EntityStore.h"
#include "gis/Entity_PointsDlg.h"
#include "gis/Entity_PositionReadout.h"
#include "gis/Entity_PromptDlg.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "res/EntityDialogs.h"
#include "satwire/SocketClient.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/InfoBarEntitySaveDlg.h"
#include "shell/MainFrame.h"

namespace {
enum AutoMode { BY_TIME = 0, BY_DISTANCE = 1, MANUAL = 2 };
constexpr UINT kMapMenuBar = 202;
constexpr UINT kFeatureMenuBar = 229;
}  // namespace

BEGIN_MESSAGE_MAP(CEntity_AttributeDlg, CDialog)
ON_WM_VSCROLL()
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_STATE, OnState)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_POSITION, OnPosition)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_MAP, OnMap)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_SAVE, OnSave)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_CANCEL, OnCancelCollect)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_FINISH, OnSave)
ON_COMMAND(ID_ENTITY_ATTRIBUTE_REPOSITION, OnReposition)
END_MESSAGE_MAP()

CEntity_AttributeDlg::CEntity_AttributeDlg(CWnd* parent) : CDialog(IDD_ENTITY_ATTRIBUTE, parent) {
  RegisterEntityDialogs();
}

// The averager is freed here unless OnMap passed it to the frame.
CEntity_AttributeDlg::~CEntity_AttributeDlg() {
  if (m_pPartDlg) {
    if (m_pPartDlg->GetSafeHwnd()) m_pPartDlg->DestroyWindow();
    delete m_pPartDlg;
  }
  if (!m_bHandedOver) delete m_pSmooth;
  if (!g_pMainFrame) return;
  g_pMainFrame->m_bHotkeyEnable = TRUE;
  g_pMainFrame->m_hWndPosition = nullptr;
}

void CEntity_AttributeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1014, m_scrollBar);
}

BOOL CEntity_AttributeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A caller's averager is replaced; it was handed here, so it goes.
  delete m_pSmooth;
  m_pSmooth = new CPositionSmooth;
  CMainFrame* frame = g_pMainFrame;
  frame->m_bHotkeyEnable = FALSE;
  frame->m_hWndPosition = GetSafeHwnd();
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  // Without a feature the dialog closes at once; hotkeys stay off until the destructor runs.
  if (!m_pEntity) {
    MessageBox(u"要素指针为空，不能采集！", u"Warning", MB_OK | MB_ICONSTOP);
    OnCancel();
    return TRUE;
  }
  m_pEntity->m_nUpdateMode = m_nMode;
  if (!m_pPartDlg) {
    m_pPartDlg = new CEntity_Attribute_PartDlg(this);
    m_pPartDlg->m_pEntity = m_pEntity;
    m_pPartDlg->m_nUpdateMode = m_nMode;
    m_pPartDlg->Create(IDD_ENTITY_ATTRIBUTE_PART, this);
    CRect box, dialog;
    // The part dialog is laid over control 1019, offset from the dialog window's corner and
    // narrowed by 15 * g_ScreenMetrics[2] pixels.
    GetDlgItem(1019)->GetWindowRect(&box);
    GetWindowRect(&dialog);
    const int f = g_ScreenMetrics[2];
    m_pPartDlg->SetWindowPos(nullptr, box.left - dialog.left + 1, box.top - dialog.top + 2, box.Width() - 15 * f,
                             box.Height() - 2, SWP_NOZORDER);
    m_pPartDlg->ShowWindow(SW_SHOW);
  }
  InitRows();
  m_AntennaPar = frame->m_GPSConfig.GetAntenna();
  m_pSmooth->SetStoreCondition(frame->m_RecordConfig.GetStoreCondition_GIS());
  // Only mode 0 starts averaging at once; in other modes it starts when OnPosition runs.
  if (m_nMode == 0) m_pSmooth->Start(1);

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  // Mode 1 gets the update menu, any other mode the new-feature menu.
  bar.nToolBarId = m_nMode == 1 ? IDR_MENU_ENTITY_ATTRIBUTE_UPDATE : IDR_MENU_ENTITY_ATTRIBUTE_NEW;
  bar.clrBk = 0;
  if (!SHCreateMenuBar(&bar)) return FALSE;
  m_hWndMenuBar = bar.hwndMB;
  UpdateData(FALSE);
  return TRUE;
}

void CEntity_AttributeDlg::InitRows() {
  if (!m_pPartDlg || !m_pPartDlg->m_pEntity || m_pEntity->m_Attributes.GetSize() == 0) return;
  m_pPartDlg->BuildRows();
  m_pPartDlg->LayoutRows(0);
  CRect client;
  GetClientRect(&client);
  const int n = static_cast<int>(m_pEntity->m_Attributes.GetSize());
  // k: the trailing rows that fit together, counted from the last one.
  int k = 0, sum = 0;
  for (int i = n - 1; i >= 0; --i) {
    const CEntityAttribute* a = m_pEntity->m_Attributes[i];
    sum += a ? a->m_nRowHeight : 0;
    if (sum >= client.Height()) break;
    ++k;
  }
  // Example: 10 rows of 40 pixels in a 150-pixel client. The sums 40, 80 and 120 give k = 3, and
  // 160 stops the count, so positions run 0..7 and position 7 lays out the last rows.
  m_scrollBar.SetScrollRange(0, n > k ? n - k : 0);
  m_scrollBar.SetScrollPos(0);
}

void CEntity_AttributeDlg::ScrollTo(int position) {
  m_scrollBar.SetScrollPos(position);
  if (m_pPartDlg) m_pPartDlg->LayoutRows(position);
}

void CEntity_AttributeDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  int low = 0, high = 0;
  m_scrollBar.GetScrollRange(&low, &high);
  // An inverted range falls back to 0..100.
  if (high < low) {
    low = 0;
    high = 100;
  }
  const int old = m_scrollBar.GetScrollPos();
  int now = old;
  switch (code) {
    case SB_LINEUP:
      if (now > low) --now;
      break;
    case SB_LINEDOWN:
      if (now < high) ++now;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb position is used as given, without clamping.
      now = static_cast<int>(pos);
      break;
    default:
      break;
  }
  if (now != old) {
    m_scrollBar.SetScrollPos(now);
    if (m_pPartDlg) m_pPartDlg->LayoutRows(now);
  }
  CDialog::OnVScroll(code, pos, bar);
}

// Satellite updates hand over the same fix again: only new fixes count.
LRESULT CEntity_AttributeDlg::OnPositionUpdate(WPARAM wParam, LPARAM lParam) {
  // wParam points at the fix, which is copied before use.
  if (!wParam || lParam == POSITION_NEW_SATELLITES) return 0;
  if (!m_pSmooth || !m_pSmooth->IsCollecting() || !m_pEntity) return 0;
  const CGPSPositionData fix = *reinterpret_cast<const CGPSPositionData*>(wParam);
  ProcessPosition(fix);
  return 0;
}

// A point feature takes only one vertex. For lines and areas, each new fix is first checked for
// spacing against the last stored vertex that has a GPS record.
void CEntity_AttributeDlg::ProcessPosition(const CGPSPositionData& fix) {
  CEntity& e = *m_pEntity;
  if (e.m_Head.Type == 0 && e.m_Vertices.GetSize() > 0) return;
  if (e.m_Vertices.GetSize() > 0) {
    const StoreCondition c = m_pSmooth->GetStoreCondition();
    // Manual mode adds no further vertex from incoming fixes.
    if (c.AutoMode == MANUAL) return;
    const GPSCoordinateData* last = nullptr;
    // Searches backwards for the newest vertex with a GPS record; if there is none, no spacing
    // test is made.
    for (INT_PTR i = e.m_Vertices.GetSize() - 1; i >= 0 && !last; --i)
      if (e.m_Vertices[i]) last = e.m_Vertices[i]->pGPSCoordinate;
    if (last) {
      const CGPSPositionData& ref = last->Position;
      if (c.AutoMode == BY_TIME && CalcTimeSpan(ref.UTCTime, fix.UTCTime) < c.StepLength) return;
      if (c.AutoMode == BY_DISTANCE) {
        const double d = CalcSpatialDistanceBLH(ref.Position.B, ref.Position.L, ref.Position.H, fix.Position.B,
                                                fix.Position.L, fix.Position.H, TRUE);
        // Distance test with a small tolerance: with a 5 m step, fixes 4.9 m apart give 0.1 >
        // 0.000001 and are skipped, while fixes 5.0 m apart are added.
        if (c.StepLength - d > 0.000001) return;
      }
    }
  }
  // A vertex is added only when the averager has enough fixes and the average is valid.
  if (!m_pSmooth->AddPosition(fix, 1) || !m_pSmooth->IsEnough()) return;
  const CGPSPositionData average = m_pSmooth->GetAveragePosition();
  if (!average.Valid) return;
  e.m_Vertices.Add(entitypos::MakeAveragedVertex(average, m_AntennaPar));
  CVoicePrompt().Play(1, SND_ASYNC);
  // Lines and areas restart averaging so that the next vertex starts from fresh fixes.
  if (e.m_Head.Type == 1 || e.m_Head.Type == 2) m_pSmooth->Start(1);
}

void CEntity_AttributeDlg::OnState() { RunGPSInfoDlg(); }

void CEntity_AttributeDlg::OnPosition() {
  if (!m_pEntity) return;
  // Only non-null vertices go to the position dialog; on IDOK its list replaces the feature's,
  // which also drops any null entries.
  CArray<PointGPSData*, PointGPSData*> vertices;
  for (INT_PTR i = 0; i < m_pEntity->m_Vertices.GetSize(); ++i)
    if (m_pEntity->m_Vertices[i]) vertices.Add(m_pEntity->m_Vertices[i]);
  if (!m_pSmooth->IsCollecting()) m_pSmooth->Start(1);
  INT_PTR result;
  if (m_pEntity->m_Head.Type == 0) {
    result = RunEntityPositionPointDlg(vertices, m_pSmooth);
  } else {
    Config_Antenna antenna;
    result = RunEntityPositionLinePlaneDlg(m_pEntity->m_Head, vertices, m_pSmooth, antenna);
    // The antenna chosen for a line or area is saved only on OK.
    if (result == IDOK) g_pMainFrame->m_GPSConfig.SetAntenna(antenna);
  }
  if (result == IDOK) m_pEntity->m_Vertices.Copy(vertices);
  // Points position messages back at this dialog once the child dialog has returned.
  g_pMainFrame->m_hWndPosition = GetSafeHwnd();
}

// TRUE when every row's value was taken; texts for missing values are gathered in m_PromptTexts
// for OnSave. With no feature on the part dialog, nothing is checked.
BOOL CEntity_AttributeDlg::TakeValues() {
  if (!m_pPartDlg || !m_pPartDlg->m_pEntity) return TRUE;
  for (INT_PTR i = 0; i < m_pEntity->m_Attributes.GetSize(); ++i) {
    CEntityAttribute* a = m_pEntity->m_Attributes[i];
    if (!a) continue;
    if (!a->UpdateValue()) {
      // A row whose value was refused keeps the feature here, shown at that
      // row; an attribute without a row has nothing to take.
      if (!a->GetEditor()) continue;
      m_pEntity->m_PromptTexts.RemoveAll();
      int high = 0, low = 0;
      m_scrollBar.GetScrollRange(&low, &high);
      // Scrolls to the refused row, clamped to the scroll maximum.
      ScrollTo(static_cast<int>(i) < high ? static_cast<int>(i) : high);
      return FALSE;
    }
    const CString missing = a->GetMissingText(m_nMode);
    if (!missing.IsEmpty()) m_pEntity->m_PromptTexts.Add(missing);
  }
  return TRUE;
}

void CEntity_AttributeDlg::OnMap() {
  if (!m_pEntity) {
    MessageBox(u"要素为空，不能切换！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!TakeValues()) return;
  CMainFrame* frame = g_pMainFrame;
  frame->m_pCollectEntity = m_pEntity;
  frame->m_pCollectSmooth = m_pSmooth;
  // Marks the averager as the frame's, so the destructor leaves it alone.
  m_bHandedOver = TRUE;
  // The work type is set only when the top menu bar is not already the feature menu bar.
  if (frame->m_arrMenuBar.GetSize() == 0 ||
      frame->m_arrMenuBar[frame->m_arrMenuBar.GetSize() - 1].nMenuId != kFeatureMenuBar)
    frame->SetWorkType(WORK_ATTRIBUTE_COLLECT, 0);
  frame->CreateMenuBar(kMapMenuBar);
  // Only lines and areas get the save bar on the map.
  if (m_pEntity->m_Head.Type == 1 || m_pEntity->m_Head.Type == 2)
    frame->ShowControlBar(&frame->m_wndEntitySaveBar, TRUE, FALSE);
  EndDialog(IDOK);
}

void CEntity_AttributeDlg::OnCancelCollect() {
  // The vertices of a feature given up are nobody else's.
  if (m_pEntity) {
    // Each vertex is released through entitypos::DeleteVertex before the list is emptied.
    for (INT_PTR i = 0; i < m_pEntity->m_Vertices.GetSize(); ++i) entitypos::DeleteVertex(m_pEntity->m_Vertices[i]);
    m_pEntity->m_Vertices.RemoveAll();
  }
  EndDialog(IDCANCEL);
}

void CEntity_AttributeDlg::OnReposition() {
  if (!m_pEntity) return;
  CEntity_PointsDlg points(this);
  points.m_pEntity = m_pEntity;
  points.m_nMode = 1;
  const INT_PTR result = points.DoModal();
  // The vertices taken out of the list were the feature's.
  for (INT_PTR i = 0; i < points.m_arrRemoved.GetSize(); ++i) entitypos::DeleteVertex(points.m_arrRemoved[i]);
  if (result != IDOK) return;
  PointGPSData* kept = nullptr;
  // For a point, the last vertex is set aside and the list emptied so that OnPosition starts with
  // no vertex. If OnPosition yields none, the kept vertex is restored; otherwise it is freed.
  if (m_pEntity->m_Head.Type == 0 && m_pEntity->m_Vertices.GetSize() > 0) {
    kept = m_pEntity->m_Vertices[m_pEntity->m_Vertices.GetSize() - 1];
    m_pEntity->m_Vertices.RemoveAll();
  }
  OnPosition();
  if (!kept) return;
  if (m_pEntity->m_Vertices.GetSize() == 0) {
    m_pEntity->m_Vertices.Add(kept);
  } else {
    entitypos::DeleteVertex(kept);
  }
}

void CEntity_AttributeDlg::SendDataCallback() {
  CMainFrame* frame = g_pMainFrame;
  // Sends only while the GGA link is connected and data call-back is turned on.
  if (!frame->m_SocketClientGGA.IsConnected() || !frame->m_GPSConfig.GetCallbackPar().bDataCallback) return;
  const INT_PTR n = m_pEntity->m_Vertices.GetSize();
  // Uses the last vertex, and only when it has a GPS record; both are copied before formatting.
  if (n == 0 || !m_pEntity->m_Vertices[n - 1] || !m_pEntity->m_Vertices[n - 1]->pGPSCoordinate) return;
  const PointGPSData vertex = *m_pEntity->m_Vertices[n - 1];
  const GPSCoordinateData record = *vertex.pGPSCoordinate;
  const std::string bytes = DataCallbackBytes(vertex, record);
  frame->m_SocketClientGGA.SendData(bytes.data(), static_cast<int>(bytes.size()));
}

void CEntity_AttributeDlg::OnSave() {
  UpdateData(TRUE);
  if (!m_pEntity) {
    MessageBox(u"要素为空，不能存储！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // With no vertex, Yes keeps the dialog open to wait; No goes on and stores the feature without a
  // position.
  if (m_pEntity->m_Vertices.GetSize() == 0 &&
      MessageBox(u"要素位置没有采集，是否继续等待？", u"Warning", MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
    return;
  // Without a part dialog nothing happens; a part dialog without a feature closes as OK without
  // storing.
  if (!m_pPartDlg) return;
  if (!m_pPartDlg->m_pEntity) {
    EndDialog(IDOK);
    return;
  }
  if (!TakeValues()) return;
  // The prompts are cleared so the next save rebuilds them. IDOK from the prompt dialog returns to
  // editing; any other result stores the feature anyway.
  if (m_pEntity->m_PromptTexts.GetSize() > 0) {
    CStringArray texts;
    texts.Copy(m_pEntity->m_PromptTexts);
    m_pEntity->m_PromptTexts.RemoveAll();
    if (RunEntityPromptDlg(texts) == IDOK) return;
  }
  CMainFrame* frame = g_pMainFrame;
  // A feature the file did not take is not drawn, nor reported: the
  // surveyor can try again from here.
  if (m_nMode == 1) {
    if (!frame->m_PointManage.UpdateEntity(m_pEntity)) {
      MessageBox(u"更新要素错误，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    ::SendMessage(frame->m_hWndView, WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(m_pEntity), VIEW_ENTITY_UPDATE);
  } else {
    // A fresh identifier is taken just before storing and narrowed to 32 bits.
    m_pEntity->m_Head.EntityID = static_cast<std::int32_t>(NewEntityID(frame->m_PointManage));
    if (!frame->m_PointManage.AddEntity(m_pEntity)) {
      MessageBox(u"增加要素错误，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // Only a new feature is reported, and only after the store has succeeded.
    SendDataCallback();
    ::SendMessage(frame->m_hWndView, WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(m_pEntity), VIEW_ENTITY_ADD);
  }
  // The map's save bar is hidden if it is showing.
  if (frame->m_wndEntitySaveBar.GetSafeHwnd() && frame->m_wndEntitySaveBar.IsWindowVisible())
    frame->ShowControlBar(&frame->m_wndEntitySaveBar, FALSE, FALSE);
  EndDialog(IDOK);
}
