// The colour dialog: a template of the window layer with the basic colours
// as owner-drawn swatches, or the handler a test installed.
#include "platform/ColorDialog.h"

#include <mutex>

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Resource.h"
#include "platform/StringTable.h"

namespace platform {
namespace {

std::mutex g_handlerLock;
ColorDialogHandler& Handler() {
  static ColorDialogHandler h;
  return h;
}

// Out of the programs' ranges of template ids.
constexpr UINT kColorTemplateId = 0xE7C0;

// The layout in dialog units: the programs' dialog size and font, so that it
// fits both screens as theirs do; the swatches as large as the width allows.
constexpr int kColumns = 8;
constexpr int kSwatchLeft = 5, kSwatchTop = 14;
constexpr int kSwatchPitchX = 16, kSwatchPitchY = 15;
constexpr int kSwatchWidth = 15, kSwatchHeight = 14;

void RegisterColorTemplate() {
  static std::once_flag once;
  std::call_once(once, [] {
    DlgTemplate t{
        kColorTemplateId, u"颜色", 138, 152, u"System", 8, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
    t.items.push_back(LText(u"基本颜色:", 1000, 5, 3, 128, 9));
    for (int i = 0; i < CColorDialog::kSwatchCount; ++i) {
      const int x = kSwatchLeft + (i % kColumns) * kSwatchPitchX;
      const int y = kSwatchTop + (i / kColumns) * kSwatchPitchY;
      t.items.push_back(
          {CColorDialog::kFirstSwatchId + i, DlgClass::Button, u"", x, y, kSwatchWidth, kSwatchHeight, BS_OWNERDRAW});
    }
    const int below = kSwatchTop + 6 * kSwatchPitchY + 2;
    t.items.push_back(LText(u"当前颜色:", 1001, 5, below + 3, 44, 9));
    t.items.push_back(LText(u"", CColorDialog::kSampleId, 50, below, 83, 14, SS_SUNKEN));
    t.items.push_back(DefPushButton(u"确定", IDOK, 4, 128, 65, 20));
    t.items.push_back(PushButton(u"取消", IDCANCEL, 69, 128, 65, 20));
    RegisterDialogTemplate(t);
  });
}

}  // namespace

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
  std::lock_guard<std::mutex> g(g_handlerLock);
  ColorDialogHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

namespace {
// The installed handler's answer to a copy of the request; false when no
// handler is installed. Only the colour comes back, and only with TRUE.
bool AnsweredByHandler(CHOOSECOLOR& cc, BOOL* ok) {
  ColorDialogHandler handler;
  {
    std::lock_guard<std::mutex> g(g_handlerLock);
    handler = Handler();
  }
  if (!handler) return false;
  CHOOSECOLOR request = cc;
  *ok = handler(request);
  if (*ok) cc.rgbResult = request.rgbResult;
  return true;
}
}  // namespace

}  // namespace platform

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  if (!cc) return FALSE;
  BOOL ok = FALSE;
  if (platform::AnsweredByHandler(*cc, &ok)) return ok;
  CColorDialog dlg(cc->rgbResult, cc->Flags, CWnd::FromHandle(cc->hwndOwner));
  dlg.m_cc.hwndOwner = cc->hwndOwner;
  dlg.m_cc.lpCustColors = cc->lpCustColors;
  if (dlg.RunDialog() != IDOK) return FALSE;
  cc->rgbResult = dlg.m_cc.rgbResult;
  return TRUE;
}

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

BEGIN_MESSAGE_MAP(CColorDialog, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, CColorDialog::kFirstSwatchId,
                 CColorDialog::kFirstSwatchId + CColorDialog::kSwatchCount - 1, OnSwatch)
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : CDialog(platform::kColorTemplateId, parent), sampleBrush_(std::make_unique<CBrush>()) {
  platform::RegisterColorTemplate();
  m_cc.rgbResult = initial;
  m_cc.Flags = flags | (initial ? CC_RGBINIT : 0u);
  m_cc.lpCustColors = GetSavedCustomColors();
}

CColorDialog::~CColorDialog() = default;

// One set of custom colours for every colour dialog of the program, white
// until the user makes some.
COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF saved[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return saved;
}

// The controller's basic colours, row by row: light tints, full colours,
// darker shades, deep shades, the darkest, and the greys.
COLORREF CColorDialog::BasicColor(int index) {
  static const COLORREF kColors[kSwatchCount] = {
      RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
      RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
      RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
      RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
      RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
      RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
      RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
      RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
      RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
      RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255)};
  return index >= 0 && index < kSwatchCount ? kColors[index] : RGB(0, 0, 0);
}

INT_PTR CColorDialog::DoModal() {
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_cc.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  BOOL ok = FALSE;
  if (platform::AnsweredByHandler(m_cc, &ok)) return ok ? IDOK : IDCANCEL;
  return RunDialog();
}

INT_PTR CColorDialog::RunDialog() { return CDialog::DoModal(); }

BOOL CColorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (platform::GetResourceLanguage() == LANG_EN_GB) {
    SetWindowText(u"Color");
    SetDlgItemText(1000, u"Basic colors:");
    SetDlgItemText(1001, u"Current:");
    SetDlgItemText(IDOK, u"OK");
    SetDlgItemText(IDCANCEL, u"Cancel");
  }
  // Without a colour to start from the dialog starts on black.
  Choose((m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : RGB(0, 0, 0));
  return TRUE;
}

void CColorDialog::Choose(COLORREF colour) {
  current_ = colour;
  sampleBrush_ = std::make_unique<CBrush>(colour);
  for (int i = 0; i < kSwatchCount; ++i)
    if (CWnd* swatch = GetDlgItem(kFirstSwatchId + i)) swatch->Invalidate();
  if (CWnd* sample = GetDlgItem(kSampleId)) sample->Invalidate();
}

void CColorDialog::OnSwatch(UINT id) { Choose(BasicColor(static_cast<int>(id) - kFirstSwatchId)); }

void CColorDialog::OnOK() {
  m_cc.rgbResult = current_;
  CDialog::OnOK();
}

// A swatch is its colour inside a thin frame; the chosen colour's swatch
// is framed boldly, so the pen's choice shows at once.
void CColorDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  const int index = id - kFirstSwatchId;
  if (!dis || index < 0 || index >= kSwatchCount) {
    CDialog::OnDrawItem(id, dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  const COLORREF colour = BasicColor(index);
  const bool chosen = colour == current_;
  CRect face = r;
  face.DeflateRect(2, 2);
  if (chosen) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&r, &black);
    CRect inner = r;
    inner.DeflateRect(1, 1);
    dc->FrameRect(&inner, &black);
    face.DeflateRect(1, 1);
  }
  dc->FillSolidRect(&face, colour);
  CBrush edge(GetSysColor(COLOR_BTNSHADOW));
  dc->FrameRect(&face, &edge);
}

HBRUSH CColorDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (wnd && wnd->GetDlgCtrlID() == kSampleId) return static_cast<HBRUSH>(*sampleBrush_);
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
