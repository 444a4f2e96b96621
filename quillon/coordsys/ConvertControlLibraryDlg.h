// The localisation screen (30107): the project's control-point pairs with
// their residuals, their entry, the calculation options, the localisation
// run and its report, imports, exports and sharing of ".COT" files, and the
// result handed to the project on closing.
#pragma once

#include "cartwell/CoordinateCalculate.h"
#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "coordsys/ConvertControlLibrary.h"
#include "platform/ui.h"

class CConvertControlLibraryDlg : public CDialog {
 public:
  explicit CConvertControlLibraryDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}

  void AddListRow(const ControlCoordinateLibraryData& data);
  void RefreshList();
  // Writes "Report.html" into the project's data folder and opens it; the
  // path written, empty when the file could not be created.
  CString WriteReport();

  void OnAdd();
  void OnEdit();
  void OnDblClkList(NMHDR* hdr, LRESULT* result);
  void OnDelete();
  void OnOption();
  void OnCalculate();
  void OnImport();
  void OnExport();
  void OnImportLocal();
  void OnImportShare();
  void OnExportLocal();
  void OnExportShare();

  CColorListCtrl m_List;
  CImageList m_ImageList;
  CConvertControlLibrary m_ConvertControlLibrary;
  int m_bCalculated = 0;
  CoordinateSystem_Parameter m_CalculatePar;
  CIconButton m_btnClose;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Columns 1 to 11 and the background of one row.
  void ShowRow(int row, const ControlCoordinateLibraryData& data);
  // The first selected row, -1 without one.
  int SelectedRow() const;
  void ImportFile(const CString& path);
  // Shows a menu resource next to a button.
  void ShowButtonMenu(UINT menuId, int buttonId);
  // Offers the run's result to the project; FALSE when the dialog stays open.
  BOOL ApplyResult();
  // The project's configuration folder without its closing "\".
  static CString ConfigFolder();
  DECLARE_MESSAGE_MAP()
};
