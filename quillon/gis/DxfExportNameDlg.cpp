/*
 * Label choice dialog for feature DXF export: eight check boxes are exchanged with int members and
 * folded into m_nFlags when the user accepts.
 */
#include "gis/DxfExportNameDlg.h"

#include "res/FeatureDialogs.h"

CDxfExportNameDlg::CDxfExportNameDlg(CWnd* parent) : CDialog(IDD_DXF_EXPORT_NAME, parent) { RegisterFeatureDialogs(); }

void CDxfExportNameDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, 1042, m_bLabel1);
  DDX_Check(dx, 1193, m_bLabel2);
  DDX_Check(dx, 1065, m_bLength);
  DDX_Check(dx, 1172, m_bAreaM2);
  DDX_Check(dx, 1079, m_bAreaHectare);
  DDX_Check(dx, 1192, m_bVertexNumber);
  DDX_Check(dx, 1194, m_bAreaMu);
  DDX_Check(dx, 1199, m_bHeight);
}

BOOL CDxfExportNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CDxfExportNameDlg::OnOK() {
  // If the exchange fails, the dialog stays open and m_nFlags keeps its old value.
  if (!UpdateData(TRUE)) return;
  const struct {
    int set;
    int bit;
  } boxes[] = {{m_bLabel1, 0x01},      {m_bLabel2, 0x02},       {m_bLength, 0x04}, {m_bAreaM2, 0x08},
               {m_bAreaHectare, 0x10}, {m_bVertexNumber, 0x20}, {m_bAreaMu, 0x40}, {m_bHeight, 0x80}};
  // The flags are rebuilt from zero each time. The defaults (first label, length, square-metre
  // area) give 0x01|0x04|0x08 = 0x0D.
  m_nFlags = 0;
  for (const auto& b : boxes)
    if (b.set) m_nFlags |= b.bit;
  EndDialog(IDOK);
}
