#include "design/InputCurveMapDlg.h"

#include "design/CurveMap.h"
#include "res/CurveDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputCurveMapDlg, CDialog)
  ON_WM_TIMER()
  ON_BN_CLICKED(1010, OnZoomIn)
  ON_BN_CLICKED(1011, OnZoomOut)
  ON_BN_CLICKED(1009, OnZoomAll)
  ON_BN_CLICKED(1012, OnPan)
END_MESSAGE_MAP()

CInputCurveMapDlg::CInputCurveMapDlg(CWnd* parent) : CDialog(IDD_INPUT_CURVE_MAP, parent) {
  RegisterCurveDialogs();
  m_pCurveMap = new CCurveMap;
}

CInputCurveMapDlg::~CInputCurveMapDlg() { delete m_pCurveMap; }

void CInputCurveMapDlg::SetCurve(CurveData curve) {
  m_Curve = curve;
  m_pCurveMap->SetCurve(curve);
}

void CInputCurveMapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1010, m_btnZoomIn);
  DDX_Control(dx, 1011, m_btnZoomOut);
  DDX_Control(dx, 1009, m_btnZoomAll);
  DDX_Control(dx, 1012, m_btnPan);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CInputCurveMapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnZoomIn.SetIcon(224, cx, cy);
  m_btnZoomOut.SetIcon(223, cx, cy);
  m_btnZoomAll.SetIcon(225, cx, cy);
  m_btnPan.SetIcon(228, cx, cy);
  m_btnClose.SetIcon(209, cx, cy);
  CRect r;
  GetClientRect(&r);
  r.bottom -= 60;
  m_pCurveMap->Create(u"", u"", WS_CHILD | WS_VISIBLE, r, this, 0, nullptr);
  m_pCurveMap->ZoomToCurve();
  ++m_nRefits;
  SetTimer(1111, 3000, nullptr);
  return TRUE;
}

void CInputCurveMapDlg::OnTimer(UINT_PTR id) {
  if (id != 1111) return;
  m_pCurveMap->ZoomToCurve();
  ++m_nRefits;
  m_pCurveMap->Invalidate();
  KillTimer(1111);
}

void CInputCurveMapDlg::OnZoomIn() { m_pCurveMap->SetZoomInTool(); }

void CInputCurveMapDlg::OnZoomOut() { m_pCurveMap->SetZoomOutTool(); }

void CInputCurveMapDlg::OnZoomAll() {
  m_pCurveMap->ZoomToCurve();
  m_pCurveMap->Invalidate();
}

void CInputCurveMapDlg::OnPan() { m_pCurveMap->SetPanTool(); }
