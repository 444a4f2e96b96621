// Dialogs built from templates, modal and modeless, with data exchange
// (DDX_/DDV_) that shows the framework's standard messages.
#pragma once

#include <memory>

#include "platform/Controls.h"
#include "platform/Resource.h"
#include "platform/Wnd.h"

class QEventLoop;
class CMenu;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 protected:
  using CWnd::Create;  // a dialog is created from its template only
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(const char16_t* templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modeless: creates the window (a child window when the template says so).
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL Create(const char16_t* templateName, CWnd* parent = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* ctl);
  void SetDefID(UINT id) { m_nDefID = id; }
  DWORD GetDefID() const { return MAKELONG(static_cast<WORD>(m_nDefID), 0x534B); }
  BOOL MapDialogRect(LPRECT r) const;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  int m_nModalResult = -1;

  // The template's dialog font, given to every control.
  CFont* GetDialogFont() const { return font_.get(); }
  // The window's system menu: its SC_CLOSE is the caption bar's close,
  // shown disabled while the item is greyed and left out once the item is
  // removed. With revert the menu is as it was at first, and null comes back.
  CMenu* GetSystemMenu(BOOL revert);

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  BOOL CreateFromTemplate(CWnd* parent, bool modal);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CFont> font_;
  QEventLoop* loop_ = nullptr;
  bool ended_ = false;
  UINT m_nDefID = IDOK;
};

// ---------------------------------------------------------------- data exchange

// Thrown by a failed exchange: the message was shown, the field has the
// focus, UpdateData returns FALSE.
class CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlg) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Gives the last control the focus (selecting an edit's text) and throws.
  [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_Slider(CDataExchange* dx, int id, int& value);
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minVal, float maxVal);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);

// The framework's standard messages, in both string tables.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

// Busy cursor while it lives.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  void Restore();

 private:
  bool on_ = false;
};
