/*
 * Shows the measured shots on a map child window that fills the dialog's client area above a row
 * of buttons. OnInitDialog creates the map at MapRect and fits it to the measurements. Zoom in and
 * out act about the map's centre, fit fits again, and pan restores the default mouse listener.
 * OnSize keeps the map window and its manager's client rectangle in step with the dialog, then
 * fits again.
 */
#include "gis/Entity_Position_MultiZenith_MapDlg.h"

#include <algorithm>

#include "res/EntityPositionDialogs.h"
#include "shell/FrameServices.h"

namespace {
// The button row's height below the map, in pixels.
constexpr int kButtonRow = 65;
constexpr UINT kMapId = 0x4001;
}  // namespace

BEGIN_MESSAGE_MAP(CEntity_Position_MultiZenith_MapDlg, CDialog)
ON_BN_CLICKED(1010, OnZoomIn)
ON_BN_CLICKED(1011, OnZoomOut)
ON_BN_CLICKED(1009, OnFit)
ON_BN_CLICKED(1012, OnPan)
ON_WM_SIZE()
END_MESSAGE_MAP()

CEntity_Position_MultiZenith_MapDlg::CEntity_Position_MultiZenith_MapDlg(CWnd* parent)
    : CDialog(IDD_ENTITY_POSITION_MULTIZENITH_MAP, parent) {
  RegisterEntityPositionDialogs();
}

void CEntity_Position_MultiZenith_MapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1010, m_btnZoomIn);
  DDX_Control(dx, 1011, m_btnZoomOut);
  DDX_Control(dx, 1009, m_btnFit);
  DDX_Control(dx, 1012, m_btnPan);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

CRect CEntity_Position_MultiZenith_MapDlg::MapRect() const {
  CRect r;
  GetClientRect(&r);
  // The bottom is clamped at the top, so a client area shorter than the button row gives an empty
  // rectangle instead of a negative height. For example, a client area 50 pixels high yields
  // bottom equal to top.
  r.bottom = std::max(r.top, r.bottom - kButtonRow);
  return r;
}

BOOL CEntity_Position_MultiZenith_MapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnFit.SetIcon(225, cx, cy);
  m_btnZoomIn.SetIcon(224, cx, cy);
  m_btnZoomOut.SetIcon(223, cx, cy);
  m_btnPan.SetIcon(228, cx, cy);
  m_btnClose.SetIcon(209, cx, cy);
  // The map is created only after the base initialisation has laid out the client area. Until it
  // exists, OnSize skips its resizing.
  m_wndMap.Create(nullptr, u"", WS_VISIBLE | WS_CHILD, MapRect(), this, kMapId);
  m_wndMap.SetDefaultMouseListener();
  m_wndMap.ZoomToMeasurements();
  return TRUE;
}

void CEntity_Position_MultiZenith_MapDlg::OnZoomIn() {
  // The map window sits at the client origin, so this point is also the centre of the map in its
  // own coordinates.
  const CPoint centre = MapRect().CenterPoint();
  m_wndMap.m_MapManage.ZoomIn(centre, centre);
  m_wndMap.Invalidate();
}

void CEntity_Position_MultiZenith_MapDlg::OnZoomOut() {
  const CPoint centre = MapRect().CenterPoint();
  m_wndMap.m_MapManage.ZoomOut(centre, centre);
  m_wndMap.Invalidate();
}

void CEntity_Position_MultiZenith_MapDlg::OnFit() {
  m_wndMap.ZoomToMeasurements();
  m_wndMap.Invalidate();
}

void CEntity_Position_MultiZenith_MapDlg::OnPan() { m_wndMap.SetDefaultMouseListener(); }

void CEntity_Position_MultiZenith_MapDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive before the map exists and with a zero size when minimised; both cases are
  // skipped.
  if (cx < 1 || cy < 1 || !m_wndMap.GetSafeHwnd()) return;
  const CRect r = MapRect();
  m_wndMap.MoveWindow(&r);
  // The manager works in the map window's own coordinates, so its rectangle starts at 0,0 and not
  // at the map's place in the dialog.
  m_wndMap.m_MapManage.SetClientRect(CRect(0, 0, r.Width(), r.Height()));
  // Fitting after every resize keeps all the measurements in view at the new proportions.
  m_wndMap.ZoomToMeasurements();
}
