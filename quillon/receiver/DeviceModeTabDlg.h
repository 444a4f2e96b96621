// What the working-mode set-ups share: a tab control over their pages, OK
// and Cancel icon buttons, the caller's copy of the working mode and the
// receiver's antenna model, and for the maker's receivers the button that
// stores the set-up as a configuration set. OK collects the pages and closes
// whatever a page refused (that page's part keeps its earlier value).
#pragma once

#include "common/IconButton.h"
#include "common/TabPageCtrl.h"
#include "datalink/ReceiverLinkContext.h"
#include "datalink/ShareContext.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSConfig.h"

enum class ConfigSetKind;

class CDeviceModeTabDlg : public CDialog {
 public:
  CDeviceModeTabDlg(UINT templateId, const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnTabChange(NMHDR* header, LRESULT* result);
  void OnSaveSet();

  // Collects the pages into the working mode (and the antenna); always TRUE.
  virtual BOOL SavePages() = 0;

  // Set by the caller before DoModal; the working mode read back after IDOK.
  Config_WorkingMode m_WorkingMode;
  AntennaData m_AntennaModel;
  int m_nFirstPage = 0;

  ReceiverLinkContext m_Context;
  ShareContext m_ShareContext;
  CTabPageCtrl m_tab;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  // Registers the pages with the tab control and fills them.
  virtual void PreparePages() = 0;
  virtual void OnPageSelected(int) {}
  // The set button's kind and the antenna its set holds (null: none).
  virtual ConfigSetKind SetKind() const = 0;
  virtual const Config_Antenna* SetAntenna() const { return nullptr; }
  int InstrumentType() const;
  // The position of a page among the tabs, -1 when it is not one of them.
  int PositionOf(const CDialog& page) const;
  DECLARE_MESSAGE_MAP()
};
