/*
 * Helpers shared by the design dialogs. They cover angle and four-decimal text, a button showing a
 * point's coordinates or its label, modal plane-point entry, and a list of road points read back
 * from an exported text file. Also here are a popup menu placed under a button and two export
 * flows that ask for a file and report the outcome in a message box.
 */
#include "design/DesignDialogHelpers.h"

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesignFile.h"
#include "common/SelectFileDlg.h"
#include "design/InputRoadLibraryNewExportDlg.h"
#include "common/AngleText.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/DesignText.h"
#include "platform/Numbers.h"
#include "shell/FrameServices.h"

namespace design {

CString AngleText(double degrees) { return AngleToString(degrees, 0, 6); }

double AngleFromText(const CString& text) { return ConvertAngleDMS(_tstof(text), 1) * 57.29577951308232; }

CString Number4(double value) {
  CString s;
  s.Format(u"%.4f", value);
  return s;
}

// Does nothing until the button has a window. A set point shows its coordinates to four decimals,
// an unset one its label.
void ShowPointButton(CIconButton& button, const SurveyCoord& point, BOOL set, const char16_t* label) {
  if (!button.GetSafeHwnd()) return;
  if (set) {
    CString text;
    text.Format(u"(%.4f, %.4f)", point.Coord.x, point.Coord.y);
    button.SetWindowText(text);
    button.SetIcon(184, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  } else {
    button.SetWindowText(label);
    button.SetIcon(185, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  }
  button.Invalidate();
}

// Coordinate type 0 asks for a plane point, and the current point is offered only when set. A
// cancel returns FALSE and leaves the point unchanged.
BOOL PickPlanePoint(CWnd* parent, SurveyCoord& point, BOOL set) {
  CInputCoordinateDlg dlg(parent);
  dlg.SetCoordinateType(0);
  if (set) dlg.SetCoordinate(point.Name, point.Coord.x, point.Coord.y, point.Coord.h);
  if (dlg.DoModal() != IDOK) return FALSE;
  const InputCoordinate c = dlg.GetCoordinate();
  point.Name = c.Name;
  point.Coord = {c.x, c.y, c.h};
  return TRUE;
}

int Warn(CWnd* parent, const char16_t* text) {
  return parent->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

// Returns FALSE only when the road cannot be loaded. Later failures return TRUE, with the columns
// rebuilt and the list empty.
BOOL ShowRoadPoints(CWnd* parent, CListCtrl& list, const CString& roadPath, BOOL computed) {
  CRoadDesign road;
  if (road.LoadTDFEFile(roadPath + u".TDFE") != 1) {
    Warn(parent, u"线路加载错误，不能计算！");
    return FALSE;
  }
  list.DeleteAllItems();
  // Deletes column 0 until none is left.
  while (list.DeleteColumn(0)) {
  }
  const int scale = g_ScreenMetrics[1];
  struct Column {
    const char16_t* title;
    int width;
  };
  const Column keyColumns[] = {{u"序号", 58}, {u"点名", 100}, {u"里程", 100}, {u"北坐标", 120}, {u"东坐标", 120}};
  const Column pointColumns[] = {{u"序号", 58}, {u"里程", 100}, {u"北坐标", 120}, {u"东坐标", 120}};
  const Column* columns = computed ? pointColumns : keyColumns;
  const int count = computed ? 4 : 5;
  for (int c = 0; c < count; ++c) list.InsertColumn(c, columns[c].title, LVCFMT_LEFT, columns[c].width * scale);
  const CString txt = roadPath + u".txt";
  CString text;
  // Exports next to the road as .txt, every 20 units for computed points or 200 for key points,
  // then reads the file back.
  if (road.Export(txt, computed ? 20.0 : 200.0, 0.0, 0) != 1 || !ReadAnsiText(txt, text)) return TRUE;
  // Fields: name, north, east, height, station, kind.
  const int cells[2][4] = {{0, 4, 1, 2}, {4, 1, 2, -1}};
  list.SetRedraw(FALSE);
  CString number;
  for (const CString& line : SplitLines(text)) {
    if (line.GetLength() < 5) continue;
    const std::vector<CString> f = SplitFields(line, 6);
    // The kind field selects rows: 2 for computed points, 0 for key points.
    if (f[5] != (computed ? u"2" : u"0")) continue;
    const int row = list.GetItemCount();
    number.Format(u"%d", row + 1);
    list.InsertItem(row, number);
    for (int c = 0; c < 4 && cells[computed ? 1 : 0][c] >= 0; ++c)
      list.SetItemText(row, c + 1, f[cells[computed ? 1 : 0][c]]);
  }
  list.SetRedraw(TRUE);
  return TRUE;
}

void SetIcons(CIconButton& ok, CIconButton& cancel) {
  ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

void PopupAtButton(CWnd* owner, UINT menuId, int submenu, CWnd& button) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  CMenu* popup = menu.GetSubMenu(submenu);
  if (!popup) return;
  CRect r;
  button.GetWindowRect(&r);
  // The menu's left edge sits 6 pixels left of the button, and its bottom 10 pixels below the
  // button's bottom.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, r.left - 6, r.bottom + 10, owner);
}

void ExportRoadFile(CWnd* parent, const char16_t* ext, const std::function<int(CString)>& save) {
  CSelectFileDlg files(parent);
  files.SetSaveMode(1);
  files.AddFilter(CString(u"*") + ext);
  files.SetDefaultExt(ext);
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  // Only a return of 1 counts as saved.
  if (save(files.GetFilePath()) == 1)
    parent->MessageBox(u"线路文件保存成功！", u"Info", MB_OK | MB_ICONINFORMATION);
  else
    Warn(parent, u"线路文件保存失败！");
}

void ExportRoadCoordinates(CWnd* parent, CRoadDesignFile& design, CRoadDesign& road, BOOL sideOffset) {
  Road_Calculate_Option option = design.GetOption();
  CInputRoadLibraryNewExportDlg options(parent);
  options.m_CalculateMode = option.CalculateMode;
  options.m_Interval = option.Interval;
  if (options.DoModal() != IDOK) return;
  option.CalculateMode = options.m_CalculateMode;
  option.Interval = options.m_Interval;
  // Mode and interval are stored before the file is asked for, so they stay even if that dialog is
  // cancelled.
  design.SetOption(option);
  CSelectFileDlg files(parent);
  files.SetSaveMode(1);
  files.AddFilter(u"*.dat");
  files.SetDefaultExt(u".dat");
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  // The side offset is applied only when sideOffset is set; otherwise the points lie on the line.
  const double offset = sideOffset ? options.m_SideOffset : 0.0;
  if (road.Export(files.GetFilePath(), option.Interval, offset, option.CalculateMode) == 1)
    parent->MessageBox(u"坐标数据导出完毕！", u"Info.", MB_OK | MB_ICONINFORMATION);
  else
    Warn(parent, u"线路计算错误，不能导出坐标数据！");
}

}  // namespace design
