/*
 * Manages the map manager's layers through a list control whose row i stands for
 * m_pMapManage->m_MapLayerArray[i]. OnInitDialog fills the rows from item copies taken under
 * CMapManage::LockDrawing. The add, delete, modify and move commands change the array under that
 * lock and then rewrite the affected rows, so row and layer stay in step. Adding picks a file,
 * builds a default item with NewItem, runs the Format's settings dialog through RunSettings,
 * inserts the layer first and loads it behind a modeless progress window. Without a manager the
 * dialog ends at once with IDCANCEL.
 */
#include "gis/MapManageDlg.h"

#include "cartwell/MapDefine.h"
#include "cartwell/MapLayer_SHP.h"
#include "cartwell/MapManage.h"
#include "common/SelectFileDlg.h"
#include "gis/MapDATConfigDlg.h"
#include "gis/MapDXFConfigDlg.h"
#include "gis/MapProgressDlg.h"
#include "gis/MapShapeConfigDlg.h"
#include "res/MapLayerDialogs.h"
#include "shell/FrameServices.h"

IMPLEMENT_DYNAMIC(CMapManageDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapManageDlg, CDialog)
ON_BN_CLICKED(1004, OnAddLayer)
ON_BN_CLICKED(1129, OnDeleteLayer)
ON_BN_CLICKED(1040, OnModifyLayer)
ON_BN_CLICKED(1001, OnMoveUp)
ON_BN_CLICKED(1002, OnMoveDown)
ON_BN_CLICKED(IDOK, OnClose)
ON_NOTIFY(NM_DBLCLK, 1027, OnDoubleTap)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Any nonzero flag shows as yes.
const char16_t* YesNo(int value) { return value ? u"是" : u"否"; }

// The swatch a row shows when the list is filled on opening.
COLORREF OpeningSwatch(const MapConfigItem& item) {
  // Formats 1, 3 and 6 show white, 8 and 9 their text colour, and any other format its outline
  // colour. CommandSwatch gives format 8 its outline colour instead, so a format-8 row can change
  // swatch after any command rewrites it.
  switch (item.Format) {
    case 1:
    case 3:
    case 6:
      return kWhite;
    case 8:
    case 9:
      return static_cast<COLORREF>(item.clrText);
    default:
      return static_cast<COLORREF>(item.clrOutLine);
  }
}

// The swatch of a row the add, modify and move commands write.
COLORREF CommandSwatch(const MapConfigItem& item) {
  return static_cast<COLORREF>(item.Format == 9 ? item.clrText : item.clrOutLine);
}

}  // namespace

CMapManageDlg::CMapManageDlg(CWnd* parent) : CDialog(IDD_MAP_MANAGE, parent) { RegisterMapLayerDialogs(); }

void CMapManageDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1027, m_ListLayer);
  DDX_Control(dx, IDOK, m_btnClose);
}

BOOL CMapManageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Every other handler reaches m_pMapManage, so the dialog cannot stay open without it.
  if (!m_pMapManage) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Each icon is 32 pixels wide and white is its mask colour. A row's image index is its layer's
  // Format, as InsertItem and ShowRow pass it.
  m_ImageList.Create(IDB_MAP_LAYER_FORMATS, 32, 1, kWhite);
  m_ListLayer.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_ListLayer.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_TRACKSELECT);
  const struct {
    const char16_t* heading;
    int width;
  } columns[] = {{u"图层名", 250}, {u"图层颜色", 120}, {u"可见", 100}, {u"可选择", 100}, {u"可查找", 100}};
  // Column 1 gets no text; ShowRow keeps its swatch as the row's item data.
  for (int i = 0; i < 5; ++i) m_ListLayer.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
  // The items are copied under the drawing lock and the rows are filled after it is released, so
  // the lock is held only for the copy.
  CArray<MapConfigItem, const MapConfigItem&> items;
  {
    auto hold = CMapManage::LockDrawing();
    for (INT_PTR i = 0; i < m_pMapManage->m_MapLayerArray.GetSize(); ++i)
      items.Add(m_pMapManage->m_MapLayerArray[i]->GetMapItem());
  }
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    const int row = m_ListLayer.InsertItem(static_cast<int>(i), items[i].LayerName, items[i].Format);
    ShowRow(row, items[i], OpeningSwatch(items[i]));
  }
  return TRUE;
}

void CMapManageDlg::ShowRow(int row, const MapConfigItem& item, COLORREF swatch) {
  // SetItem rewrites both the text and the image, so a row reused after a move or modify shows the
  // new layer's name and Format icon.
  m_ListLayer.SetItem(row, 0, LVIF_TEXT | LVIF_IMAGE, item.LayerName, item.Format, 0, 0, 0);
  m_ListLayer.SetItemData(row, swatch);
  m_ListLayer.SetItemText(row, 2, YesNo(item.Visible));
  m_ListLayer.SetItemText(row, 3, YesNo(item.Select));
  m_ListLayer.SetItemText(row, 4, YesNo(item.Search));
}

void CMapManageDlg::InsertRow(int row, const MapConfigItem& item) {
  row = m_ListLayer.InsertItem(row, item.LayerName, item.Format);
  ShowRow(row, item, CommandSwatch(item));
}

void CMapManageDlg::SelectRow(int row) {
  // A count of zero after a delete gives -1 here, and nothing is selected.
  if (row < 0) return;
  m_ListLayer.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_ListLayer.EnsureVisible(row, FALSE);
}

int CMapManageDlg::GetSelectedLayer() {
  POSITION pos = m_ListLayer.GetFirstSelectedItemPosition();
  if (!pos || !m_pMapManage) return -1;
  const int row = m_ListLayer.GetNextSelectedItem(pos);
  auto hold = CMapManage::LockDrawing();
  // A row with no layer behind it gives -1, so callers may index m_MapLayerArray with any result
  // that is not negative.
  return row < m_pMapManage->m_MapLayerArray.GetSize() ? row : -1;
}

BOOL CMapManageDlg::ChooseMapFile(CString& path) {
  CSelectFileDlg chooser(this);
  for (const char16_t* pattern : {u"*.gcp", u"*.shp", u"*.tab", u"*.dxf", u"*.dat", u"*.gm"})
    chooser.AddFilter(pattern);
  chooser.SetAllFilesFilter(FALSE);
  chooser.SetDefaultExt(u".shp");
  if (chooser.DoModal() != IDOK) return FALSE;
  path = chooser.GetFilePath();
  if (path.IsEmpty()) {
    MessageBox(u"文件名不正确，请重新选择!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  bool open = false;
  {
    auto hold = CMapManage::LockDrawing();
    // A file already open as any layer is refused. The loop stops at the first match because of
    // the !open test.
    for (INT_PTR i = m_pMapManage->m_MapLayerArray.GetSize() - 1; i >= 0 && !open; --i)
      open = m_pMapManage->m_MapLayerArray[i]->GetMapItem().FullPathName == path;
  }
  if (open) {
    MessageBox(u"文件已被打开!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

MapConfigItem CMapManageDlg::NewItem(const CString& path) {
  MapConfigItem item;
  // Every field has a value: the layer list file keeps them all.
  item.Format = item.Style = item.Size = item.Edit = item.MapDataType = item.Reload = 0;
  item.clrOutLine = item.clrFill = item.clrText = 0;
  item.DisplayField = item.Visible = item.Search = item.Select = item.SemiTransparence = 0;
  item.FullPathName = path;
  // The layer name is the file name without its last extension. For example, C:\maps\roads.v2.shp
  // gives the file roads.v2.shp, dot 8, ext .SHP and the name roads.v2. With no dot, or a leading
  // one (dot 0), the whole name is kept and ext stays empty, so Format stays 0.
  const CString file = path.Mid(path.ReverseFind(u'\\') + 1);
  const int dot = file.ReverseFind(u'.');
  CString ext = dot > 0 ? file.Mid(dot) : CString();
  item.LayerName = dot > 0 ? file.Left(dot) : file;
  ext.MakeUpper();
  const struct {
    const char16_t* ext;
    int format;
  } formats[] = {{u".GCP", 1}, {u".SHP", 2}, {u".DXF", 3}, {u".TAB", 4},
                 {u".DAT", 5}, {u".GM", 6},  {u".PD", 8},  {u".GD", 9}};
  // Matching ignores case because ext was upper-cased. An unknown extension leaves Format 0, which
  // takes the default branch here and gets no settings dialog.
  for (const auto& f : formats)
    if (ext == f.ext) item.Format = f.format;
  // Each GetRandColor call draws a fresh colour, so outline, fill and text each get their own.
  CMapDefine palette;
  const auto randomColours = [&] {
    item.clrOutLine = static_cast<int32_t>(palette.GetRandColor());
    item.clrFill = static_cast<int32_t>(palette.GetRandColor());
    item.clrText = static_cast<int32_t>(palette.GetRandColor());
  };
  // Only format 2 is semi-transparent, and DisplayField -1 is set for the first two groups only.
  // Formats 5, 8 and 9 keep DisplayField 0.
  switch (item.Format) {
    case 1:
    case 3:
    case 6:
      item.clrOutLine = item.clrFill = item.clrText = static_cast<int32_t>(kWhite);
      item.Visible = 1;
      item.DisplayField = -1;
      break;
    case 2:
    case 4:
      randomColours();
      item.Size = 1;
      item.Visible = item.Select = item.Search = 1;
      item.SemiTransparence = item.Format == 2 ? 1 : 0;
      item.DisplayField = -1;
      break;
    case 5:
    case 8:
    case 9:
      randomColours();
      item.Size = 2;
      item.Visible = item.Select = item.Search = 1;
      break;
    default:
      break;
  }
  return item;
}

INT_PTR CMapManageDlg::RunSettings(MapConfigItem& item, CMap_Shape* shape) {
  // Each branch copies item into the dialog and copies it back only on IDOK, so a cancelled dialog
  // leaves the caller's item untouched. Format 9, like 0 and 7, has no case and returns -1.
  switch (item.Format) {
    case 1:
    case 3:
    case 6: {
      CMapDXFConfigDlg dlg(this);
      dlg.m_MapItem = item;
      const INT_PTR r = dlg.DoModal();
      if (r == IDOK) item = dlg.m_MapItem;
      return r;
    }
    case 2:
    case 4: {
      CMapShapeConfigDlg dlg(this);
      dlg.m_MapItem = item;
      dlg.m_pMapShape = shape;
      {
        auto hold = CMapManage::LockDrawing();
        // When no layer's shape is given, as when adding, the dialog's own m_MapShape gets the
        // survey ellipsoid and projection instead.
        CMap_ShapeConvert* convert = (shape ? shape : &dlg.m_MapShape)->GetShapeConvert();
        convert->SetSurveyDestinationEllipsoid(m_SurveyEllipsoid);
        convert->SetSurveyProjection(m_SurveyProjection);
      }
      const INT_PTR r = dlg.DoModal();
      if (r == IDOK) item = dlg.m_MapItem;
      return r;
    }
    case 5:
    case 8: {
      CMapDATConfigDlg dlg(this);
      dlg.m_MapItem = item;
      const INT_PTR r = dlg.DoModal();
      if (r == IDOK) item = dlg.m_MapItem;
      return r;
    }
    default:
      return -1;
  }
}

void CMapManageDlg::OnAddLayer() {
  CString path;
  if (!ChooseMapFile(path)) return;
  MapConfigItem item = NewItem(path);
  const INT_PTR answer = RunSettings(item, nullptr);
  // Cancelling abandons the add only for formats 2 and 4. For other formats a cancelled dialog
  // still adds the layer with NewItem's defaults, and -1 (no dialog) always goes on.
  if (answer == IDCANCEL && (item.Format == 2 || item.Format == 4)) return;
  // The row goes in only for a layer the manager took, so row i stays layer i.
  if (m_pMapManage->InsertMapLayer(0, item) != 1) return;
  // The progress window is modeless and lives only through Load. If Create fails, GetSafeHwnd is
  // null and Load gets a null window.
  auto* progress = new CMapProgressDlg;
  if (progress->Create(nullptr)) {
    progress->SetRange(0, 100);
    progress->ShowWindow(SW_SHOW);
  }
  // Only a format-1 layer is given the survey coordinate parameters before loading.
  if (item.Format == 1) {
    m_pMapManage->SetSurveyDestinationEllipsoid(m_SurveyEllipsoid);
    m_pMapManage->SetSurveyProjection(m_SurveyProjection);
    m_pMapManage->SetFourParameter(m_FourParameter);
    m_pMapManage->SetSevenParameter(m_SevenParameter);
    m_pMapManage->SetCorrectPar(m_CorrectPar);
  }
  m_pMapManage->Load(progress->GetSafeHwnd());
  if (progress->GetSafeHwnd()) progress->DestroyWindow();
  delete progress;
  // A file the layer could not read, or that holds nothing to draw, is no
  // layer of the map: it leaves the list as it was, and the surveyor learns
  // which file it was. The new layer is the first of the list.
  bool readable = false;
  {
    auto hold = CMapManage::LockDrawing();
    CMapLayer* layer = m_pMapManage->m_MapLayerArray[0];
    readable = layer && layer->HasData() != 0;
  }
  if (!readable) {
    // No row exists for the layer yet, so only the manager's array needs undoing.
    RemoveLayer(0);
    CString text;
    text.Format(u"文件 '%s' 中没有可读取的地图数据，不能添加!", path.GetString());
    MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The row goes in only after the layer proved readable, which keeps row i for layer i.
  InsertRow(0, item);
  SelectRow(0);
}

void CMapManageDlg::RemoveLayer(int i) {
  // The drawing pass reads the list; the layer is no longer listed, so
  // the manager's Clear would never free it.
  auto hold = CMapManage::LockDrawing();
  CMapLayer* layer = m_pMapManage->m_MapLayerArray[i];
  m_pMapManage->m_MapLayerArray.RemoveAt(i);
  if (layer) {
    layer->Clear();
    delete layer;
  }
}

void CMapManageDlg::OnDeleteLayer() {
  const int row = GetSelectedLayer();
  if (row < 0) return;
  RemoveLayer(row);
  // The layer and the saved configuration change before the row is removed. The selection then
  // moves to the row that took its place, or to the new last row. For example, deleting row 2 of 3
  // leaves 2 rows and selects row 1.
  m_pMapManage->ConfigSave();
  m_ListLayer.DeleteItem(row);
  const int count = m_ListLayer.GetItemCount();
  SelectRow(row < count ? row : count - 1);
}

void CMapManageDlg::OnModifyLayer() {
  const int row = GetSelectedLayer();
  if (row < 0) return;
  CMapLayer* layer = nullptr;
  MapConfigItem item;
  {
    auto hold = CMapManage::LockDrawing();
    layer = m_pMapManage->m_MapLayerArray[row];
    // The item is copied under the lock, and the modal dialog later runs with the lock released.
    item = layer->GetMapItem();
  }
  auto* shapeLayer = dynamic_cast<CMapLayer_SHP*>(layer);
  // Only a format 2 or 4 layer that really is a CMapLayer_SHP passes its shape; RunSettings then
  // sets that shape's converter.
  CMap_Shape* shape = (item.Format == 2 || item.Format == 4) && shapeLayer ? shapeLayer->GetMapShape() : nullptr;
  if (RunSettings(item, shape) == IDOK) {
    auto hold = CMapManage::LockDrawing();
    layer->SetMapItem(item);
  }
  {
    auto hold = CMapManage::LockDrawing();
    item = layer->GetMapItem();
  }
  ShowRow(row, item, CommandSwatch(item));
  // The configuration is saved whether or not the dialog was confirmed.
  m_pMapManage->ConfigSave();
}

void CMapManageDlg::OnMoveUp() {
  const int row = GetSelectedLayer();
  // Row 0 is already the top.
  if (row <= 0) return;
  MapConfigItem neighbour;
  {
    auto hold = CMapManage::LockDrawing();
    CArray<CMapLayer*, CMapLayer*>& layers = m_pMapManage->m_MapLayerArray;
    CMapLayer* moved = layers[row];
    layers[row] = layers[row - 1];
    layers[row - 1] = moved;
    // Traced with row 2 selected: layers 1 and 2 swap, row 1 (the neighbour) is deleted so the
    // moved row becomes row 1, the neighbour is reinserted as row 2, and row 1 stays selected.
    // Only the neighbour's row gets CommandSwatch.
    neighbour = layers[row]->GetMapItem();
  }
  m_ListLayer.DeleteItem(row - 1);
  InsertRow(row, neighbour);
  SelectRow(row - 1);
}

void CMapManageDlg::OnMoveDown() {
  const int row = GetSelectedLayer();
  if (row < 0) return;
  MapConfigItem neighbour;
  {
    auto hold = CMapManage::LockDrawing();
    CArray<CMapLayer*, CMapLayer*>& layers = m_pMapManage->m_MapLayerArray;
    // There must be a layer and a row below. Returning here also releases the lock as hold leaves
    // scope.
    if (row >= layers.GetSize() - 1 || row >= m_ListLayer.GetItemCount() - 1) return;
    CMapLayer* moved = layers[row];
    layers[row] = layers[row + 1];
    layers[row + 1] = moved;
    // Traced with row r selected: the layer below moves up to r, its old row r+1 is deleted, and
    // it is reinserted at r, which pushes the moved row to r+1 for selection.
    neighbour = layers[row]->GetMapItem();
  }
  m_ListLayer.DeleteItem(row + 1);
  InsertRow(row, neighbour);
  SelectRow(row + 1);
}

void CMapManageDlg::OnDoubleTap(NMHDR*, LRESULT* result) {
  *result = 0;
  // The edit works on the current selection, not on the item named in the notification.
  OnModifyLayer();
}

void CMapManageDlg::OnClose() {
  // Load runs once more, without a progress window, before the dialog ends with IDOK.
  m_pMapManage->Load(nullptr);
  EndDialog(IDOK);
}
