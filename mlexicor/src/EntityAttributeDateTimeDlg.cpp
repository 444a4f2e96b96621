/*
 * One dialog class serves both date and time attributes, and each subclass passes its own
 * template, kind and first format radio id. LoadKind copies the two auto-fill flags and the format
 * index from the working copy into the members. StoreKind writes them back, and DoDataExchange
 * moves the members to and from the controls.
 */
#include "EntityAttributeDateTimeDlg.h"

#include "res/LexicorResource.h"

CEntityAttributeDateTimeDlg::CEntityAttributeDateTimeDlg(UINT templateId, int kind, int firstFormatId, CWnd* parent)
    : CAttributeKindDlg(templateId, kind, parent), m_nFirstFormatId(firstFormatId) {}

CEntityAttributeDateDlg::CEntityAttributeDateDlg(CWnd* parent)
    : CEntityAttributeDateTimeDlg(IDD_ATTRIBUTE_DATE, ATTRIBUTE_KIND_DATE, IDC_DATE_DMY, parent) {}

CEntityAttributeTimeDlg::CEntityAttributeTimeDlg(CWnd* parent)
    : CEntityAttributeDateTimeDlg(IDD_ATTRIBUTE_TIME, ATTRIBUTE_KIND_TIME, IDC_TIME_24, parent) {}

CEntityAttribute_DateTime& CEntityAttributeDateTimeDlg::DateTime() {
  // The static cast assumes the working copy is a date-time attribute, which holds only if the
  // kind passed to the base matches.
  return static_cast<CEntityAttribute_DateTime&>(WorkingCopy());
}

void CEntityAttributeDateTimeDlg::DoDataExchange(CDataExchange* dx) {
  CAttributeKindDlg::DoDataExchange(dx);
  DDX_Check(dx, IDC_AUTO_CREATE, m_bAutoCreate);
  DDX_Check(dx, IDC_AUTO_UPDATE, m_bAutoUpdate);
  // The format is the 0-based index in the radio group that starts at m_nFirstFormatId, so the
  // date and time dialogs share this line.
  DDX_Radio(dx, m_nFirstFormatId, m_nFormat);
}

void CEntityAttributeDateTimeDlg::LoadKind() {
  m_bAutoCreate = DateTime().bAutoGetCreate;
  m_bAutoUpdate = DateTime().bAutoGetUpdate;
  m_nFormat = DateTime().nFormat;
}

void CEntityAttributeDateTimeDlg::StoreKind() {
  DateTime().bAutoGetCreate = m_bAutoCreate;
  DateTime().bAutoGetUpdate = m_bAutoUpdate;
  DateTime().nFormat = m_nFormat;
}
