/*
 * Edits one shapefile layer's display settings. The values travel in m_MapItem, which is copied
 * into the controls in OnInitDialog and copied back in OnOK. When the caller supplies no layer,
 * OnInitDialog opens its own copy from the item's path; if that fails, the buttons that need the
 * layer do nothing. Three sub-dialogs handle colour by attribute, the coordinate system and the
 * extent. All of them work on the open shapefile under CMapManage::LockDrawing, because a drawing
 * pass may be reading it. A coordinate system change is saved to the shapefile at once and flags
 * m_MapItem.Reload only when MapShapeSystemChanged says it differs.
 */
#include "gis/MapShapeConfigDlg.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>

#include "cartwell/MapManage.h"
#include "gis/MapShapeColorConfigDlg.h"
#include "gis/MapShapeCorSysDlg.h"
#include "gis/MapShapeRangeDlg.h"
#include "gis/MapSwatch.h"
#include "platform/CodePage.h"
#include "res/MapLayerDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

IMPLEMENT_DYNAMIC(CMapShapeConfigDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapShapeConfigDlg, CDialog)
ON_STN_CLICKED(1015, OnTextColour)
ON_STN_CLICKED(1016, OnOutlineColour)
ON_STN_CLICKED(1021, OnFillColour)
ON_BN_CLICKED(1022, OnFillByAttribute)
ON_BN_CLICKED(1047, OnCoordinateSystem)
ON_BN_CLICKED(1048, OnRange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

bool MapShapeSystemChanged(const CoordinateSystem_EllipsoidParameter& oe, const CoordinateSystem_ProjectParameter& op,
                           const CoordinateSystem_EllipsoidParameter& ne, const CoordinateSystem_ProjectParameter& np) {
  // True when two values differ by more than the tolerance. For example, axes 6378137.0 and
  // 6378137.0000005 differ by 5e-7, which is not beyond 1e-6.
  const auto beyond = [](double a, double b, double tolerance) { return std::fabs(a - b) > tolerance; };
  // ReferenceLongitude is compared too, even though the projection dialog has no box for it, so it
  // changes only if set elsewhere.
  return beyond(oe.Axis, ne.Axis, 1e-6) || beyond(oe.ReciprocalofFlatRate, ne.ReciprocalofFlatRate, 1e-8) ||
         op.Type != np.Type || beyond(op.CentralMeridian, np.CentralMeridian, 1e-6) || beyond(op.Tx, np.Tx, 1e-6) ||
         beyond(op.Ty, np.Ty, 1e-6) || beyond(op.TK, np.TK, 1e-8) ||
         beyond(op.ProjectionHeight, np.ProjectionHeight, 1e-6) ||
         beyond(op.ReferenceLongitude, np.ReferenceLongitude, 1e-8) ||
         beyond(op.ReferenceLatitude, np.ReferenceLatitude, 1e-8) || beyond(op.Parallel1, np.Parallel1, 1e-8) ||
         beyond(op.Parallel2, np.Parallel2, 1e-8);
}

CMapShapeConfigDlg::CMapShapeConfigDlg(CWnd* parent) : CDialog(IDD_MAP_SHAPE_CONFIG, parent) {
  RegisterMapLayerDialogs();
}

void CMapShapeConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1038, m_editName);
  DDX_Control(dx, 1002, m_ComboField);
  DDX_CBIndex(dx, 1039, m_nWidth);
  DDX_Text(dx, 1038, m_strName);
  DDX_Text(dx, 1035, m_strPath);
  DDX_Check(dx, 1023, m_bVisible);
  DDX_Check(dx, 1037, m_bSelect);
  DDX_Check(dx, 1034, m_bSearch);
  DDX_Check(dx, 1019, m_bSemiTransparence);
  DDX_CBIndex(dx, 1002, m_nField);
}

BOOL CMapShapeConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  // The search switch is hidden, but m_bSearch is still exchanged and written back unchanged.
  GetDlgItem(1034)->ShowWindow(SW_HIDE);
  if (!m_MapItem.FullPathName.IsEmpty()) {
    if (!m_pMapShape) {
      m_MapShape.SetMapItem(m_MapItem);
      // If Open fails, m_pMapShape stays null. The field list then stays empty and the sub-dialogs
      // that need the layer return early.
      if (m_MapShape.Open()) m_pMapShape = &m_MapShape;
    }
    if (m_pMapShape) {
      // The layer may be on the map, where a drawing pass reads it.
      auto hold = CMapManage::LockDrawing();
      GDALDataset* source = m_pMapShape->GetDataSource();
      // Only the first layer of the data source is read.
      OGRLayer* layer = source && source->GetLayerCount() > 0 ? source->GetLayer(0) : nullptr;
      if (layer) {
        m_pMapShape->ReadPROJParameter();
        const ShapePrjParameter& read = m_pMapShape->GetShapeConvert()->m_ShapePrjParameter;
        m_ShapeCorSys.Name = read.Name;
        m_ShapeCorSys.Ellipsoid = read.Ellipsoid;
        m_ShapeCorSys.Projection = read.Projection;
        // Names in the file's 8-bit code page, unless GDAL already gives UTF-8.
        const UINT codePage = layer->TestCapability(OLCStringsAsUTF8) ? CP_UTF8 : CP_ACP;
        OGRFeatureDefn* fields = layer->GetLayerDefn();
        // Field names go into the combo in the layer's field order.
        for (int i = 0; fields && i < fields->GetFieldCount(); ++i)
          m_ComboField.AddString(CString(platform::FromMultiByte(fields->GetFieldDefn(i)->GetNameRef(), codePage)));
      }
    }
  }
  m_bVisible = m_MapItem.Visible;
  m_bSelect = m_MapItem.Select;
  m_bSearch = m_MapItem.Search;
  m_bSemiTransparence = m_MapItem.SemiTransparence;
  m_strName = m_MapItem.LayerName;
  m_strPath = m_MapItem.FullPathName;
  m_nWidth = m_MapItem.Size;
  // Colour by attribute when the shapefile has a configuration, else one fill colour.
  const bool byAttribute = m_pMapShape && m_pMapShape->GetShapeConfigFillColor()->IsValid();
  // Only one of the single fill swatch (1021) and the colour-by-attribute button (1022) is
  // offered. The other is disabled as well as hidden, so it cannot take focus or clicks.
  CWnd* hidden = GetDlgItem(byAttribute ? 1021 : 1022);
  hidden->EnableWindow(FALSE);
  hidden->ShowWindow(SW_HIDE);
  // DisplayField -1 gives combo index 0. OnOK subtracts one again.
  m_nField = m_MapItem.DisplayField + 1;
  UpdateData(FALSE);
  return TRUE;
}

// The chosen colour is stored in m_MapItem immediately, not in OnOK.
void CMapShapeConfigDlg::OnTextColour() { mapswatch::Pick(*this, 1015, m_MapItem.clrText); }
void CMapShapeConfigDlg::OnOutlineColour() { mapswatch::Pick(*this, 1016, m_MapItem.clrOutLine); }
void CMapShapeConfigDlg::OnFillColour() { mapswatch::Pick(*this, 1021, m_MapItem.clrFill); }

// Every repaint of a swatch paints it in its stored colour, so a colour picked by Pick persists.
// Other controls get the base handling.
HBRUSH CMapShapeConfigDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH b = mapswatch::CtlColor(
          dc, wnd, {{1015, m_MapItem.clrText}, {1016, m_MapItem.clrOutLine}, {1021, m_MapItem.clrFill}}))
    return b;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CMapShapeConfigDlg::OnFillByAttribute() {
  // The button is hidden when the configuration is invalid, but the check also guards against a
  // missing layer.
  if (!m_pMapShape || !m_pMapShape->GetShapeConfigFillColor()->IsValid()) return;
  CMapShapeColorConfigDlg dlg(this);
  dlg.m_pFillColor = m_pMapShape->GetShapeConfigFillColor();
  dlg.DoModal();
  if (dlg.m_bChanged) {
    auto hold = CMapManage::LockDrawing();
    m_pMapShape->Clear();  // drawn again in the new colours
  }
}

void CMapShapeConfigDlg::OnCoordinateSystem() {
  if (!m_pMapShape) return;
  CMapShapeCorSysDlg dlg(this);
  dlg.m_strCoordinateSystemName = m_ShapeCorSys.Name;
  dlg.SetEllipsoid(m_ShapeCorSys.Ellipsoid);
  dlg.SetProjection(m_ShapeCorSys.Projection);
  // Copies of the old values are taken before the dialog runs, so the comparison below sees what
  // the shapefile had.
  const CoordinateSystem_EllipsoidParameter oldEllipsoid = m_ShapeCorSys.Ellipsoid;
  const CoordinateSystem_ProjectParameter oldProjection = m_ShapeCorSys.Projection;
  if (dlg.DoModal() != IDOK) return;
  m_ShapeCorSys.Ellipsoid = dlg.GetEllipsoid();
  m_ShapeCorSys.Projection = dlg.GetProjection();
  {
    auto hold = CMapManage::LockDrawing();
    CMap_ShapeConvert* convert = m_pMapShape->GetShapeConvert();
    convert->SetShapeDestinationEllipsoid(m_ShapeCorSys.Ellipsoid);
    convert->SetShapeProjection(m_ShapeCorSys.Projection);
    // The new system is written to the shapefile's projection file here, whatever this dialog's
    // own OK or Cancel later does.
    m_pMapShape->SavePROJParameter();
  }
  if (MapShapeSystemChanged(oldEllipsoid, oldProjection, m_ShapeCorSys.Ellipsoid, m_ShapeCorSys.Projection))
    m_MapItem.Reload = 1;
}

void CMapShapeConfigDlg::OnRange() {
  CMapShapeRangeDlg dlg(this);
  if (m_pMapShape) {
    auto hold = CMapManage::LockDrawing();
    double v[4];
    if (m_pMapShape->GetRange_Shape(v[0], v[1], v[2], v[3])) {
      // Eight decimals. The survey extent is only filled when the shapefile's own extent was read.
      // Without a layer, all boxes stay empty.
      for (int i = 0; i < 4; ++i) dlg.m_strRange[i].Format(u"%.8f", v[i]);
      if (m_pMapShape->GetRange_Survey(v[0], v[1], v[2], v[3]))
        for (int i = 0; i < 4; ++i) dlg.m_strRange[4 + i].Format(u"%.8f", v[i]);
    }
  }
  dlg.DoModal();
}

void CMapShapeConfigDlg::OnOK() {
  // UpdateData(TRUE) pulls the control values into the members before they are copied into
  // m_MapItem.
  UpdateData(TRUE);
  m_MapItem.LayerName = m_strName;
  m_MapItem.Size = m_nWidth;
  m_MapItem.Visible = m_bVisible;
  m_MapItem.Select = m_bSelect;
  m_MapItem.Search = m_bSearch;
  m_MapItem.SemiTransparence = m_bSemiTransparence;
  m_MapItem.DisplayField = m_nField - 1;
  CDialog::OnOK();
}
