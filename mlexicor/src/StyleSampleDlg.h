// What the line and area style dialogs share: a sample static that asks to
// be drawn over after each paint, a width spin of 1 to 20, icon OK and
// Cancel, and a sample drawn only once the dialog is ready.
#pragma once

#include "PreviewStatic.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CStyleSampleDlg : public CDialog {
 public:
  CStyleSampleDlg(UINT templateId, int sampleId, int spinId, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSampleChanged() { DrawSample(); }
  LRESULT OnPreviewPainted(WPARAM, LPARAM);
  // Draws the sample from the controls' current values.
  virtual void DrawSample() = 0;

  CPreviewStatic m_Sample;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CSpinButtonCtrl m_spinWidth;
  BOOL m_bReady = FALSE;

 protected:
  // Fills the sample white and hands out its DC with the pen and brush to
  // draw with; null when there is nothing to draw on.
  CDC* BeginSample(CRect& client);
  void EndSample(CDC* dc);

  int m_nSampleId;
  int m_nSpinId;
  DECLARE_MESSAGE_MAP()
};
