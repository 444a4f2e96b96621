// The project's vertical profiles (dialog 30352): new, edit, delete, import
// and, for road stakeout, the profile to stake.
#pragma once

#include "common/IconButton.h"
#include "design/VerCurveElement.h"
#include "design/VerCurveLibrary.h"
#include "platform/ui.h"

// Owns the list of the project's vertical profiles. The list is read from and written to the
// library file given by ListPath. The rows of m_List show the library entries, each added by
// AddRow.
class CInputVerCurveDlg : public CDialog {
 public:
  explicit CInputVerCurveDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnImport();
  void OnStakeout();

  CString m_strDataPath;
  CVerCurveLibrary m_Library;
  BOOL Modified = FALSE;
  BOOL ForStakeout = FALSE;
  // These are the grade-change points of one profile, in the same array type that the new-profile
  // dialog fills with Add and empties with RemoveAt.
  VerCurveProfile ProfileElements;
  CImageList m_ImageList;
  CListCtrl m_List;
  CIconButton m_btnStakeout, m_btnClose;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void AddRow(const VerCurveLibraryItem& item);
  int Selected() const;
  // Joins the data folder and the list file name with one backslash, so the folder is expected
  // without a backslash at its end.
  CString ListPath() const { return m_strDataPath + u"\\VerCurveLibrary.VCR"; }
  DECLARE_MESSAGE_MAP()
};
