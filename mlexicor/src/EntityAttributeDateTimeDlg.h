// Date and time attributes: the two automatic fills and the format; the
// date dialog offers three formats, the time dialog two.
#pragma once

#include "AttributeKindDlg.h"

class CEntityAttributeDateTimeDlg : public CAttributeKindDlg {
 public:
  CEntityAttributeDateTimeDlg(UINT templateId, int kind, int firstFormatId, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;

  BOOL m_bAutoCreate = TRUE;
  BOOL m_bAutoUpdate = FALSE;
  int m_nFormat = 0;

 protected:
  void LoadKind() override;
  void StoreKind() override;
  CEntityAttribute_DateTime& DateTime();
  int m_nFirstFormatId;
};

class CEntityAttributeDateDlg : public CEntityAttributeDateTimeDlg {
 public:
  explicit CEntityAttributeDateDlg(CWnd* parent = nullptr);
};

class CEntityAttributeTimeDlg : public CEntityAttributeDateTimeDlg {
 public:
  explicit CEntityAttributeTimeDlg(CWnd* parent = nullptr);
};
