/*
 * Reuses the line entry dialog on the geophysical template, with its own caption, empty-name
 * warning and azimuth format 2.
 */
#include "design/InputGeologyLibraryNewDlg.h"

#include "res/TowerDialogs.h"

CInputGeologyLibraryNewDlg::CInputGeologyLibraryNewDlg(CWnd* parent)
    : CInputLineLibraryNewDlg(parent, IDD_INPUT_GEOLOGY_LIBRARY_NEW) {
  RegisterTowerDialogs();
  m_strEditCaption = u"编辑物探线";
  m_strEmptyNameText = u"名称不能为空，请重新输入！";
  m_nAzimuthFormat = 2;
}
