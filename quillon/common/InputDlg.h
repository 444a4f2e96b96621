// The program's own on-screen keyboard: a text box (or a password box) and
// a QWERTY letter keyboard or a number pad. Every keyboard-backed edit and
// combo box of the program opens it and takes back what was typed.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CInputDlg : public CDialog {
 public:
  static constexpr int kLetterKeys = 34;
  static constexpr int kPadKeys = 16;
  // Key ids in the order of the keys below.
  static const int kLetterIds[kLetterKeys];
  static const int kPadIds[kPadKeys];

  explicit CInputDlg(CWnd* parent = nullptr);

  void SetText(const CString& text);
  CString GetText() const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnKey(UINT id);

  void InsertKey(char16_t ch);
  void DeleteBeforeCaret();
  void ApplyKeyGroup();

  BOOL upperCase = FALSE;
  CFont keyFont;
  CEdit* activeEdit = nullptr;
  BOOL numberPad = FALSE;
  BOOL numberOnly = FALSE;
  int inputMode = 0;
  CEdit textEdit;
  CString typedText;
  CEdit passwordEdit;
  CString passwordText;
  // q w e r t y u i o p a s d f g h j k l Shift z x c v b n m <- 123 Space . CE OK Cancel
  CIconButton letterKeys[kLetterKeys];
  // 1 2 3 4 5 6 7 8 9 0 <- Space - . abc _
  CButton padKeys[kPadKeys];

 protected:
  void RelabelLetters();
  bool okDone_ = false;
  DECLARE_MESSAGE_MAP()
};
