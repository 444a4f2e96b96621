// Colouring a shapefile's areas by one attribute field (148): the field is
// chosen in the combo, the list shows each value with its colour, and a
// double tap changes a value's colour. The list is filled by a worker; the
// dialog's controls stay disabled until it has finished.
#pragma once

#include <thread>

#include "common/IconButton.h"
#include "common/ListCtrlEx.h"
#include "platform/ui.h"

class CShapeConfigFillColor;

class CMapShapeColorConfigDlg : public CDialog {
 public:
  explicit CMapShapeColorConfigDlg(CWnd* parent = nullptr);
  ~CMapShapeColorConfigDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnFieldChange();
  void OnListDoubleTap(NMHDR* hdr, LRESULT* result);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  LRESULT OnFilled(WPARAM wParam, LPARAM lParam);

  CListCtrlEx m_ListColor;
  CComboBox m_ComboField;
  CProgressCtrl m_Progress;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  BOOL m_bBusy = FALSE;
  // Set by the caller; the shapefile's.
  CShapeConfigFillColor* m_pFillColor = nullptr;
  // Out: the shapefile's colouring changed.
  BOOL m_bChanged = FALSE;
  int m_nInitialIndex = -1;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Starts the worker for the combo's selection.
  void Fill();
  void Join();
  void EnableInput(BOOL enable);
  std::thread m_Worker;
};
