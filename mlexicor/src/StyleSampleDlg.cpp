/*
 * Serves as the base for dialogs with a sample drawing. DoDataExchange binds the sample and spin
 * by the ids given to the constructor, and OnInitDialog makes the dialog the sample's owner and
 * marks it ready. Each later paint of the sample then calls the subclass's DrawSample, which draws
 * between BeginSample and EndSample.
 */
#include "StyleSampleDlg.h"

#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CStyleSampleDlg, CDialog)
ON_MESSAGE(WM_PREVIEW_PAINTED, OnPreviewPainted)
END_MESSAGE_MAP()

CStyleSampleDlg::CStyleSampleDlg(UINT templateId, int sampleId, int spinId, CWnd* parent)
    : CDialog(templateId, parent), m_nSampleId(sampleId), m_nSpinId(spinId) {}

void CStyleSampleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, m_nSampleId, m_Sample);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, m_nSpinId, m_spinWidth);
}

BOOL CStyleSampleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Sample.SetOwnerWnd(this);
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  m_spinWidth.SetRange(1, 20);
  // Set last, so paints arriving during setup find BeginSample returning null and draw nothing.
  m_bReady = TRUE;
  UpdateData(FALSE);
  return TRUE;
}

void CStyleSampleDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CDialog::OnOK();
}

LRESULT CStyleSampleDlg::OnPreviewPainted(WPARAM, LPARAM) {
  DrawSample();
  return 0;
}

CDC* CStyleSampleDlg::BeginSample(CRect& client) {
  if (!GetSafeHwnd() || !m_bReady || !m_Sample.GetSafeHwnd()) return nullptr;
  m_Sample.GetClientRect(&client);
  CDC* dc = m_Sample.GetDC();
  if (!dc) return nullptr;
  // Saving and restoring the DC deselects the white pen and brush before these locals are
  // destroyed, so the caller gets the DC back as it was.
  dc->SaveDC();
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CBrush whiteBrush(RGB(255, 255, 255));
  dc->SelectObject(&white);
  dc->SelectObject(&whiteBrush);
  dc->Rectangle(&client);
  dc->RestoreDC(-1);
  return dc;
}

void CStyleSampleDlg::EndSample(CDC* dc) { m_Sample.ReleaseDC(dc); }
