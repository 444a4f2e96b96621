// The power-line records of the open data file, one view per record form
// (DH 30276, SW 30277): one design with different columns; a row's stored
// point opens in the record detail view.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CRecordShowElectricDlg : public CDialog {
 public:
  BOOL OnInitDialog() override;

  CColorListCtrl m_List;

 protected:
  explicit CRecordShowElectricDlg(UINT id, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnDetail();
  // Brings the newest record into view once the list has its rows laid out.
  afx_msg LRESULT OnShowLastRow(WPARAM, LPARAM);
  // The form's columns; its rows from the loaded records (FALSE when the
  // load failed); the point key of a row.
  virtual void AddColumns(int scale) = 0;
  virtual BOOL LoadRows() = 0;
  virtual CString GPSIDOfRow(int row) = 0;

  CIconButton m_btnCancel;
  CImageList m_ImageList;
  DECLARE_MESSAGE_MAP()
};

class CRecordShowDHDlg : public CRecordShowElectricDlg {
 public:
  explicit CRecordShowDHDlg(CWnd* parent = nullptr);

 protected:
  void AddColumns(int scale) override;
  BOOL LoadRows() override;
  CString GPSIDOfRow(int row) override;
};

class CRecordShowSWDlg : public CRecordShowElectricDlg {
 public:
  explicit CRecordShowSWDlg(CWnd* parent = nullptr);

 protected:
  void AddColumns(int scale) override;
  BOOL LoadRows() override;
  CString GPSIDOfRow(int row) override;
};
