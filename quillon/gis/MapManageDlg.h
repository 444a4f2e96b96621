// The background map's layer manager (30285): one row per map layer of the
// map manager, in drawing order from the top; adds layers from files,
// removes, reorders and reconfigures them, and loads what is new on close.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConfigItem.h"
#include "common/IconButton.h"
#include "common/ListCtrlEx.h"
#include "platform/ui.h"

class CMapManage;
class CMap_Shape;

class CMapManageDlg : public CDialog {
  DECLARE_DYNAMIC(CMapManageDlg)
 public:
  explicit CMapManageDlg(CWnd* parent = nullptr);

  void SetSurveyDestinationEllipsoid(CoordinateSystem_EllipsoidParameter par) { m_SurveyEllipsoid = par; }
  void SetSurveyProjection(CoordinateSystem_ProjectParameter par) { m_SurveyProjection = par; }
  void SetFourParameter(CoordinateSystem_FourParameter par) { m_FourParameter = par; }
  void SetSevenParameter(CoordinateSystem_SevenParameter par) { m_SevenParameter = par; }
  void SetCorrectPar(CoordinateSystem_CorrectParameter par) { m_CorrectPar = par; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnAddLayer();
  void OnDeleteLayer();
  void OnModifyLayer();
  void OnMoveUp();
  void OnMoveDown();
  void OnClose();
  void OnDoubleTap(NMHDR* hdr, LRESULT* result);
  // The chosen file; FALSE when the user cancelled or the file is refused.
  BOOL ChooseMapFile(CString& path);
  // The first selected row when it names a layer, else -1.
  int GetSelectedLayer();
  // The item the add command starts a file's layer from.
  static MapConfigItem NewItem(const CString& path);

  CListCtrlEx m_ListLayer;
  CImageList m_ImageList;
  CMapManage* m_pMapManage = nullptr;
  CoordinateSystem_EllipsoidParameter m_SurveyEllipsoid;
  CoordinateSystem_ProjectParameter m_SurveyProjection;
  CoordinateSystem_FourParameter m_FourParameter;
  CoordinateSystem_SevenParameter m_SevenParameter;
  CoordinateSystem_CorrectParameter m_CorrectPar;
  CIconButton m_btnClose;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Writes a row's text, image, swatch and yes/no columns.
  void ShowRow(int row, const MapConfigItem& item, COLORREF swatch);
  void InsertRow(int row, const MapConfigItem& item);
  void SelectRow(int row);
  // Takes layer i out of the manager's list and frees it.
  void RemoveLayer(int i);
  // Runs the settings dialog of the item's Format on item; IDOK, IDCANCEL,
  // or -1 for a Format without one. shape is the layer's shapefile, if any.
  INT_PTR RunSettings(MapConfigItem& item, CMap_Shape* shape);
};
