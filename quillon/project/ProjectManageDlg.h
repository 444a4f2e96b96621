// The project manager: the projects under a root folder, newest first, with
// open, new and delete. Each row remembers the folder it was listed from, so
// open and delete act on that folder whatever name its file gives.
#pragma once

#include <vector>

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/Project.h"

class CProjectManageDlg : public CDialog {
 public:
  explicit CProjectManageDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  void SetPath(CString rootFolder) { m_strRootFolder = rootFolder; }
  // Set by the shell at start-up: "关闭" then reads "退出".
  int m_bStartup = 0;

  // One listed project: the folder it was found in and what its file says.
  struct ListedProject {
    CString Folder;  // root\F\ (device path, with the trailing backslash)
    CString File;    // root\F\F.GSW
    ProjectInfo Info;
    DataOption Data;
  };
  // The projects of a root in list order (newest first); folders without a
  // readable project file are left out.
  static std::vector<ListedProject> ListProjects(CString rootFolder);
  // "工程测量", "电力勘测" or "属性采集".
  static CString ModeText(int mode);
  const std::vector<ListedProject>& Rows() const { return m_Rows; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void FillList();
  int SelectedRow() const;
  BOOL IsOpenProjectFolder(const CString& folder) const;
  void Accepted();
  void OnPath();
  void OnOpen();
  void OnNew();
  void OnDelete();

  CString m_strRootFolder;
  std::vector<ListedProject> m_Rows;
  CListCtrl m_List;
  CImageList m_RowHeight;
  CIconButton m_btnPath;
  CIconButton m_btnOpen;
  CIconButton m_btnNew;
  CIconButton m_btnDelete;
  CIconButton m_btnClose;

  DECLARE_MESSAGE_MAP()
};
