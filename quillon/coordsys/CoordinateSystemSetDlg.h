// The coordinate-system file manager: lists the ".SP" and ".EP" files under
// the projects root, opens the chosen one into its own coordinate system
// (asking the password of an ".EP" file), and opens or imports a file from
// anywhere on the device (".SP", ".EP", ".DC" job files, ".par").
#pragma once

#include <vector>

#include "cartwell/CoordinateSystem.h"
#include "common/IconButton.h"
#include "platform/ui.h"

struct CoordinateSystemFileItem {
  CString Name;  // as listed
  CString Path;  // the file's full path
};

class CCoordinateSystemSetDlg : public CDialog {
 public:
  explicit CCoordinateSystemSetDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOpenSelected();
  void OnBrowse();
  void OnOK() override { OnOpenSelected(); }

  // The coordinate-system files of a projects root: per folder F its
  // "F\F.SP" then "F\F.EP", and each "*.SP"/"*.EP" file of the root itself,
  // in name order. Empty when the root does not exist.
  static std::vector<CoordinateSystemFileItem> ListFiles(CString rootFolder);

  // Reads a ".DC" job file into the dialog's coordinate system, which keeps
  // its passwords and protection data. FALSE, with nothing changed, when the
  // path is empty, names no file, cannot be read or holds no coordinate-system
  // record.
  BOOL ImportJobFile(CString path);

  // The coordinate-system records of a ".DC" job file, applied in file order
  // over par. FALSE when the file cannot be read or holds none of the five
  // records; par is then unchanged. When a vertical adjustment was read and
  // projectsRoot is given, the imported system is also kept as
  // projectsRoot + "\" + its name + ".SP" unless that file exists.
  static BOOL ParseJobFile(CString path, CoordinateSystem_Parameter& par, CString projectsRoot = CString());

  CCoordinateSystem m_CoordinateSystem;
  // The file opened from the list, or an encrypted file browsed to; empty
  // otherwise.
  CString m_strFileName;
  std::vector<CoordinateSystemFileItem> m_Items;

  CListCtrl m_List;
  CImageList m_RowHeight;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Asks the password of an ".EP" file and gives it to the coordinate system
  // as both passwords; FALSE when the user cancels.
  BOOL AskPassword();
  DECLARE_MESSAGE_MAP()
};
