/*
 * Reads a line library and offers its interior corners so the user can pick one. BuildCorners
 * turns the library's lines into a chain of named corner points carrying mileage, and OnInitDialog
 * lists every corner except the first and last. OnCompute returns the picked corner with its two
 * neighbours in m_Result.
 */
#include "record/Work_Electric_J_Point_LibDlg.h"

#include <cmath>

#include "design/LineLibrary.h"
#include "platform/Menu.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"

// A start corner is added only when a line does not begin where the previous line ended (within
// 1e-6 in x and y); every end is added. The Code field holds mileage as text. For example, start
// mileage 100 on a line from (0,0) to (3,4) gives the end the code "105.0000".
void BuildCorners(const CLineLibrary& library, CArray<SurveyCoord, const SurveyCoord&>& corners) {
  corners.RemoveAll();
  const auto& lines = library.m_LineArray;
  for (int i = 0; i < lines.GetSize(); ++i) {
    const LineLibraryItem& line = lines[i];
    const bool joined = i > 0 && std::fabs(line.Start.x - lines[i - 1].End.x) < 1e-6 &&
                        std::fabs(line.Start.y - lines[i - 1].End.y) < 1e-6;
    if (!joined) {
      SurveyCoord start;
      // A start is named from the point name, else the line name plus "_S", else "Start".
      if (!line.StartPointName.IsEmpty())
        start.Name = line.StartPointName;
      else if (!line.Name.IsEmpty())
        start.Name.Format(u"%s_S", line.Name);
      else
        start.Name = u"Start";
      start.Coord = line.Start;
      start.Code.Format(u"%.4f", line.StartMileage);
      corners.Add(start);
    }
    SurveyCoord end;
    if (!line.EndPointName.IsEmpty())
      end.Name = line.EndPointName;
    else if (!line.Name.IsEmpty())
      end.Name.Format(u"%s_E", line.Name);
    else
      end.Name = u"End";
    end.Coord = line.End;
    // The end mileage adds the plane length of this line only, measured from this line's start
    // mileage.
    end.Code.Format(u"%.4f", line.StartMileage + std::hypot(line.End.x - line.Start.x, line.End.y - line.Start.y));
    corners.Add(end);
  }
}

BEGIN_MESSAGE_MAP(CWork_Electric_J_Point_LibDlg, CDialog)
  ON_BN_CLICKED(1058, OnCompute)
END_MESSAGE_MAP()

CWork_Electric_J_Point_LibDlg::CWork_Electric_J_Point_LibDlg(CWnd* parent)
    : CDialog(IDD_WORK_ELECTRIC_J_POINT_LIB, parent) {
  RegisterRecordShowDialogs();
}

void CWork_Electric_J_Point_LibDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1059, m_List);
  DDX_Control(dx, 1058, m_btnCompute);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CWork_Electric_J_Point_LibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnCompute.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  const int scale = g_ScreenMetrics[1];
  const char16_t* const titles[] = {u"拐点名", u"坐标x", u"坐标y", u"坐标h"};
  for (int i = 0; i < 4; ++i) m_List.InsertColumn(i, titles[i], LVCFMT_CENTER, 100 * scale);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_TRACKSELECT);
  CLineLibrary library;
  // If the file cannot be read, BuildCorners is not called and m_Corners is left as it was.
  if (library.ReadFile(m_strFolder + m_strFileName)) BuildCorners(library, m_Corners);
  // The two ends of the whole route are not offered.
  CString text;
  // List row r shows corner r + 1.
  for (int i = 1; i + 1 < m_Corners.GetSize(); ++i) {
    const SurveyCoord& c = m_Corners[i];
    const int row = m_List.InsertItem(m_List.GetItemCount(), c.Name);
    text.Format(u"%.4f", c.Coord.x);
    m_List.SetItemText(row, 1, text);
    text.Format(u"%.4f", c.Coord.y);
    m_List.SetItemText(row, 2, text);
    text.Format(u"%.4f", c.Coord.h);
    m_List.SetItemText(row, 3, text);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Electric_J_Point_LibDlg::OnCompute() {
  UpdateData(TRUE);
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) {
    MessageBox(u"请选择计算点！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Back to the corner index. Because the ends are never listed, corner − 1 and corner + 1 both
  // exist; for example, row 0 returns corners 0, 1 and 2.
  const int corner = m_List.GetNextSelectedItem(pos) + 1;
  // Cleared so that each compute returns exactly three corners.
  m_Result.RemoveAll();
  for (int i = corner - 1; i <= corner + 1; ++i) m_Result.Add(m_Corners[i]);
  EndDialog(IDOK);
}
