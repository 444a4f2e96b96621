// The coordinate point library's screen: the listed points under a name
// filter, their editing and deletion, the type filter, imports and sharing,
// and the choice of one point for the opener.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "coordsys/CoordinateLibrary.h"
#include "platform/ui.h"

struct CoordinateLibraryResult {
  BOOL Picked = FALSE;
  int Index = -1;  // in the library's Points; -1 when not found
  PointData Point;
};

class CInputCoordinateLibDlg : public CDialog {
 public:
  explicit CInputCoordinateLibDlg(CWnd* parent = nullptr);

  CoordinateLibraryResult GetResult() const { return m_Result; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnNameFilterChanged();
  void OnNew();
  void OnEdit();
  void OnDblClkList(NMHDR* hdr, LRESULT* result);
  void OnDetail();
  void OnDelete();
  void OnData();
  void OnImportLocal();
  void OnDownloadShare();
  void OnSharePoints();
  void OnOption();

  CCoordinateLibrary m_Library;
  int BaseFilterMode = 0;
  BOOL MustPick = FALSE;
  CoordinateLibraryResult m_Result;
  // A survey point or all points were deleted: the map reloads its overlays.
  BOOL m_bChanged = FALSE;

  CEditInput_Char m_editFilter;
  CColorListCtrl m_List;
  CImageList m_ImageList;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // A row at the end for a point not marked deleted; its index, or -1.
  int InsertRow(const PointData& point);
  static COLORREF RowColour(const PointData& point);
  void AddRow(const PointData& point);
  // Rows at the end for the points whose upper-case name holds the filter
  // (all with an empty one), drawing off meanwhile.
  void AddRows(const CArray<PointData, const PointData&>& points, const CString& upperFilter = CString());
  void ShowRow(int row, const PointData& point);
  void FillTable();
  void SelectLastRow();
  // The first selected row and its point; -1 when none is selected or its
  // point is not listed.
  int SelectedPoint(PointData& point) const;
  void AddImportedRows();
  DECLARE_MESSAGE_MAP()
};
