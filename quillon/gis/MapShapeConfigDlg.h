// Display settings of a shapefile or TAB layer (30284): name, colours,
// outline width, label field and switches in the layer's item, the
// shapefile's own coordinate system (its ".prj"), colour by attribute (its
// ".shc") and its extent.
#pragma once

#include "cartwell/MapConfigItem.h"
#include "cartwell/Map_Shape.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CMapShapeConfigDlg : public CDialog {
  DECLARE_DYNAMIC(CMapShapeConfigDlg)
 public:
  explicit CMapShapeConfigDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnTextColour();
  void OnOutlineColour();
  void OnFillColour();
  void OnFillByAttribute();
  void OnCoordinateSystem();
  void OnRange();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

  int m_nWidth = 0;
  CString m_strName;
  CString m_strPath;
  BOOL m_bVisible = TRUE;
  BOOL m_bSelect = TRUE;
  BOOL m_bSearch = TRUE;
  BOOL m_bSemiTransparence = TRUE;
  // The shapefile being configured: the caller's, or m_MapShape once opened.
  CMap_Shape* m_pMapShape = nullptr;
  CMap_Shape m_MapShape;
  // In before DoModal, out after IDOK.
  MapConfigItem m_MapItem;
  CComboBox m_ComboField;
  int m_nField = 0;  // DisplayField + 1
  // The shapefile side of its converter, as read at opening.
  ShapePrjParameter m_ShapeCorSys;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Char m_editName;

 protected:
  DECLARE_MESSAGE_MAP()
};

// Whether a shapefile's system changed enough for the layer to be opened
// again: axis, offsets, meridian and height beyond 1e-6, the inverse
// flattening, scale and the other angles beyond 1e-8, or another kind.
bool MapShapeSystemChanged(const CoordinateSystem_EllipsoidParameter& oldEllipsoid,
                           const CoordinateSystem_ProjectParameter& oldProjection,
                           const CoordinateSystem_EllipsoidParameter& newEllipsoid,
                           const CoordinateSystem_ProjectParameter& newProjection);
