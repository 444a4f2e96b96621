// What the road dialogs entered by elements, intersection points and line
// elements share: the library entry they edit, the name check, the list's
// selection, and the commands that need the road filed and computed first.
#pragma once

#include <initializer_list>

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesignFile.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "design/RoadLibrary.h"
#include "platform/ui.h"

class CRoadEntryDlg : public CDialog {
 public:
  CRoadEntryDlg(UINT templateId, CWnd* parent);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);
  RoadLibraryItem GetRoadItem() { return m_RoadItem; }

  void OnOK() override;
  void OnMap();
  void OnExportRoadFile();
  virtual void OnExportCoordinates();
  virtual void OnAddStake();
  void OnListKeyPoints();
  void OnListComputedPoints();
  // Files and computes the road; FALSE after telling the user why.
  virtual BOOL SaveAndCompute() = 0;

  CListCtrl m_List;
  CString m_strName;
  CString m_strDataPath;
  CString m_strConfigPath;
  RoadLibraryItem m_RoadItem;
  CImageList m_ImageList;
  CRoadDesign m_Road;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Char m_editName;
  int m_nListMode = 0;

 protected:
  virtual CRoadDesignFile& DesignFile() = 0;
  // Writes the design to path; 1 when written.
  virtual int SaveDesign(CString path) = 0;
  // The design file's extension, for a new entry and for the file export.
  virtual const char16_t* DesignExtension() const = 0;

  struct Column {
    const char16_t* title;
    int width;
  };
  // Empties the list and gives it these columns, widths scaled to the screen.
  void SetColumns(std::initializer_list<Column> columns);
  int SelectedRow() const;
  BOOL RefuseInPointModes(const char16_t* text);
  // Trims the name and refuses an empty or invalid one, focusing its field.
  BOOL TakeName();
  // Files the design under the entry's path (a new one in the data folder);
  // the entry takes the path only once the file is written.
  BOOL FileDesign();
  // Saves and computes, or tells the user the command cannot go on.
  BOOL ComputedOr(const char16_t* refusal);
  void ShowPoints(BOOL computed);
  // The two roads of elements (typed and line elements) bind their controls
  // and start alike.
  void ExchangeElementControls(CDataExchange* dx, CWnd& add, CWnd& exportButton, CWnd& startMileageEdit,
                               double& startMileage);
  void StartElementDialog(const CRoadDesignFile& design, double& startMileage);
};
