// A road entered by line elements (dialog 30376): the start point and the
// elements in a list, filed as ".LE" and computed through its ".RE".
#pragma once

#include "cartwell/RoadDesign_Element.h"
#include "common/EditInput_Number.h"
#include "design/LineElementFile.h"
#include "design/RoadEntryDlg.h"

class CInputRoadLibraryNewLineElementDlg : public CRoadEntryDlg {
 public:
  explicit CInputRoadLibraryNewLineElementDlg(CWnd* parent = nullptr);

  int SetRoadItem(RoadLibraryItem item);

  BOOL OnInitDialog() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnListElements();
  void OnExport();
  // Files and computes the road; FALSE after telling the user why.
  BOOL SaveAndCompute() override;

  double m_dStartMileage = 0.0;
  CIconButton m_btnAdd;
  CRoadDesign_Element m_Design;
  CIconButton m_btnExport;
  CEditInput_Number m_editStartMileage;
  CLineElementFile m_LineElements;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CRoadDesignFile& DesignFile() override { return m_Design; }
  int SaveDesign(CString path) override { return m_Design.LibraryFile_Save(path); }
  // The export files the computed element design, not the line elements.
  const char16_t* DesignExtension() const override { return u".RE"; }
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void ShowRow(int row, const Road_LineElement& e, bool insert);
};
