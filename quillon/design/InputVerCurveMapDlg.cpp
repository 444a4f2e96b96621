#include "design/InputVerCurveMapDlg.h"

#include "design/VertricalCurveMap.h"
#include "res/VerCurveDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputVerCurveMapDlg, CDialog)
  ON_WM_TIMER()
  ON_BN_CLICKED(1010, OnZoomIn)
  ON_BN_CLICKED(1011, OnZoomOut)
  ON_BN_CLICKED(1009, OnZoomAll)
  ON_BN_CLICKED(1012, OnPan)
END_MESSAGE_MAP()

CInputVerCurveMapDlg::CInputVerCurveMapDlg(CWnd* parent) : CDialog(IDD_INPUT_VERCURVE_MAP, parent) {
  RegisterVerCurveDialogs();
  m_pMap = new CVertricalCurveMap;
}

CInputVerCurveMapDlg::~CInputVerCurveMapDlg() { delete m_pMap; }

void CInputVerCurveMapDlg::SetFilePath(CString path) { m_pMap->LoadFile(path); }

void CInputVerCurveMapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1010, m_btnZoomIn);
  DDX_Control(dx, 1011, m_btnZoomOut);
  DDX_Control(dx, 1009, m_btnZoomAll);
  DDX_Control(dx, 1012, m_btnPan);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CInputVerCurveMapDlg::OnInitDialog() {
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
  m_pMap->Create(u"", u"", WS_CHILD | WS_VISIBLE, r, this, 0, nullptr);
  m_pMap->ZoomToProfile();
  ++m_nRefits;
  SetTimer(1111, 3000, nullptr);
  return TRUE;
}

void CInputVerCurveMapDlg::OnTimer(UINT_PTR id) {
  if (id != 1111) return;
  m_pMap->ZoomToProfile();
  ++m_nRefits;
  m_pMap->Invalidate();
  KillTimer(1111);
}

void CInputVerCurveMapDlg::OnZoomIn() { m_pMap->ZoomIn(); }

void CInputVerCurveMapDlg::OnZoomOut() { m_pMap->ZoomOut(); }

void CInputVerCurveMapDlg::OnZoomAll() {
  m_pMap->ZoomToProfile();
  m_pMap->Invalidate();
}

void CInputVerCurveMapDlg::OnPan() { m_pMap->SetPanMode(); }
