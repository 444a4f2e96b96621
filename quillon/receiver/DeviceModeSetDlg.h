// The configuration set list (30335): the sets of "InsConfig" with their
// modes; 详细 shows one, 删除 deletes its file, 应用 applies it to the
// stored working mode and closes the list.
#pragma once

#include <memory>
#include <vector>

#include "common/IconButton.h"
#include "datalink/ShareContext.h"
#include "platform/afx.h"

class CGPSConfig;

struct ConfigSetItem {
  CString Name;  // the file name without ".set"
  CString Path;
  std::unique_ptr<CGPSConfig> Config;  // read from the file; owned
};

class CDeviceModeSetDlg : public CDialog {
 public:
  explicit CDeviceModeSetDlg(CWnd* parent = nullptr);
  CDeviceModeSetDlg(const ShareContext& context, CWnd* parent);
  ~CDeviceModeSetDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDetail();
  void OnDelete();

  // The readable sets of the folder, in enumeration order.
  static std::vector<ConfigSetItem> LoadSets(const CString& folder);

  ShareContext m_Context;
  CListCtrl m_list;
  CImageList m_RowHeight;
  CIconButton m_btnApply;
  CIconButton m_btnClose;
  std::vector<ConfigSetItem> m_Items;

 protected:
  // The first selected row, -1 without one.
  int SelectedRow() const;
  DECLARE_MESSAGE_MAP()
};
