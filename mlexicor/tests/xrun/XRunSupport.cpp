#include "XRunSupport.h"

#include <QWidget>
#include <fstream>
#include <iterator>
#include <utility>

#include "LexicorApp.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "common/SelectFileDlg.h"
#include "platform/testing/Paths.h"
#include "res/ChooserDialogs.h"
#include "res/LexicorResource.h"

namespace pt = platform::testing;

namespace xrun {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ShowsOnly(pt::XSession& x, std::vector<std::string> windows) {
  return x.WaitOnlyWindows(std::move(windows), 10000);
}

MeasuredMain::MeasuredMain()
    : tmpl_(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CLexicorDoc), RUNTIME_CLASS(CMainFrame),
                                                 RUNTIME_CLASS(CLexicorView))) {
  tmpl_->OpenDocumentFile(nullptr);
  frame = g_pMainFrame;
  view = frame ? dynamic_cast<CLexicorView*>(frame->GetActiveView()) : nullptr;
}

MeasuredMain::~MeasuredMain() {
  if (frame) frame->DestroyWindow();
}

pt::ControlLayout MeasuredMain::Layout(std::initializer_list<int> ids, bool listRow) const {
  pt::ControlLayout l;
  if (!view) return l;
  QWidget* window = frame->GetWidget()->window();
  l.window = SIZE{window->width(), window->height()};
  for (int id : ids) {
    QWidget* c = view->GetDlgItem(id)->GetWidget();
    const QPoint p = c->mapTo(window, QPoint(0, 0));
    l.controls[id] = RECT{p.x(), p.y(), p.x() + c->width(), p.y() + c->height()};
  }
  if (!listRow) return l;
  if (auto* list = dynamic_cast<CListCtrl*>(view->GetDlgItem(IDC_ENTITY_LIST))) {
    list->InsertItem(0, u"measure");
    CRect row;
    list->GetItemRect(0, &row, LVIR_BOUNDS);
    list->ClientToScreen(&row);
    const QPoint p = window->mapFromGlobal(QPoint(row.left, row.top));
    l.controls[IDC_ENTITY_LIST] = RECT{p.x(), p.y(), p.x() + row.Width(), p.y() + row.Height()};
    list->DeleteAllItems();
  }
  return l;
}

pt::ControlLayout MeasuredMain::SaveChooser() const {
  CSelectFileDlg save(view);
  save.SetSaveMode(TRUE);
  return pt::MeasureDialog(save, {IDC_FILE_NAME, IDOK});
}

}  // namespace xrun
