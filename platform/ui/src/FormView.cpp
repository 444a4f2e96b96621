// The form view: the template is built as a child dialog, whose controls
// then move into the view, so that the view is their parent.
#include "platform/FormView.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

CFormView::~CFormView() = default;

BOOL CFormView::Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id, void* context) {
  const platform::DlgTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  if (!t || !(t->style & WS_CHILD)) return FALSE;
  if (!CView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  builder_ = std::make_unique<CDialog>();
  if (!builder_->Create(m_nIDTemplate, this)) {
    builder_.reset();
    DestroyWindow();
    return FALSE;
  }
  QWidget* host = builder_->GetWidget();
  QWidget* face = GetWidget();
  for (QWidget* control : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    const bool hidden = control->isHidden();
    control->setParent(face);
    control->setVisible(!hidden);
  }
  face->setFont(host->font());
  // The empty host goes; the builder object stays for the controls' font.
  builder_->DestroyWindow();
  return TRUE;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }
