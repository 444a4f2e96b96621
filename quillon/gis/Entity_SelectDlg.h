// The map query (30303): the layers that hold a selection after a tap of
// the select tool, the chosen layer's selected items, and for the chosen
// item an attribute table and a coordinate table; from there a coordinate
// row is staked out, or a survey point or feature edited or deleted.
#pragma once

#include "platform/ui.h"

class CEntity;
class CMapLayer;
class CMapManage;
class CPointManage;
class OGRGeometry;
struct PointData;
struct PointGPSData;
struct GPSCoordinateData;
struct LineLibraryItem;
struct TowerLibraryItem;
struct SurveyCoord;

class CEntity_SelectDlg : public CDialog {
 public:
  explicit CEntity_SelectDlg(CWnd* parent = nullptr);
  ~CEntity_SelectDlg() override;
  BOOL OnInitDialog() override;

  CComboBox m_comboLayer;
  CComboBox m_comboItem;
  CListCtrl m_listAttribute;
  CListCtrl m_listCoordinate;
  CMapManage* m_pMapManage = nullptr;  // set by the opener; not owned
  CArray<int, int> m_arrLayerIndex;
  CEntity* m_pEntity = nullptr;       // owned
  PointGPSData* m_pPoint = nullptr;   // owned with its GPS record
  HWND m_hWndMenuBar = nullptr;
  UINT m_nMenuBar = 0;  // the bar shown: 242 or 243

  // Fills both tables for the item chosen in the item box.
  void ShowItem();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The layer the layer box names, or null.
  CMapLayer* ChosenLayer();
  BOOL CreateBar(UINT menu);
  void ReleaseLoaded();
  void OnLayerChanged();
  void OnItemChanged();
  void OnAttributeDoubleClick(NMHDR* hdr, LRESULT* result);
  void OnStakeout();
  void OnUpdate();
  void OnDelete();
  void OnClose();

  // The rows of each kind of item.
  void AddAttribute(const CString& name, const CString& value);
  void AddCoordinate(const CString& label, const CString& north, const CString& east, const CString& height);
  void AddCoordinate(const CString& label, double north, double east, double height, const char16_t* format);
  void ShowPointRows(const PointData& point);
  void ShowGPSRows(const GPSCoordinateData& record);
  void ShowLine(const LineLibraryItem& line);
  void ShowTower(const TowerLibraryItem& tower);
  void ShowShape(CMapLayer* layer, long fid);
  void ShowGeometry(const OGRGeometry* geometry);
  void ShowStakeout(CMapLayer* layer, long n);
  void ShowSurveyPoint(CMapLayer* layer, long id);
  void ShowFeature(CMapLayer* layer, long id);
  DECLARE_MESSAGE_MAP()
};
