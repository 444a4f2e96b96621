/*
 * Builds a share file for the file service's upload, in one of three ways chosen by m_nShareKind,
 * which the caller sets before DoModal. Kind 3 writes the ticked parts of the project's
 * coordinate-system parameters as XML to a .par file. Kind 5 writes the ticked point rows as
 * comma-separated lines to a .pnt file, and kind 1 only takes a name. OnInitDialog fills the point
 * list and m_Points in the same order, copies the parameters and proposes a time-based name. OnOK
 * checks the name, writes the file and leaves its path (or, for kind 1, the bare name) in
 * m_strSharePath for the caller.
 */
#include "datalink/DeviceNetDataShareDlg.h"

#include "cartwell/CoordinateSystem.h"
#include "platform/Markup.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "res/ShareDialogs.h"
#include "shell/FrameServices.h"

namespace {

// Values of m_nShareKind; each one picks the controls shown, the proposed name and what OnOK
// writes.
constexpr int kKindControlList = 1;
constexpr int kKindParameters = 3;
constexpr int kKindPoints = 5;

// The parameter boxes: "所有参数" first, then the six parts.
constexpr int kParameterBoxes[] = {1042, 1065, 1172, 1079, 1199, 1207, 1208};
constexpr int kPointControls[] = {1059, 1215, 1216, 1217};

// Writes a parameter with 16 fixed decimals, e.g. 6378137.0 becomes "6378137.0000000000000000".
CString Real(double v) {
  CString s;
  s.Format(_T("%.16f"), v);
  return s;
}

}  // namespace

// Only the all-parameters box and the three select buttons have handlers; the other ticks are read
// when a handler or OnOK calls UpdateData(TRUE).
BEGIN_MESSAGE_MAP(CDeviceNetDataShareDlg, CDialog)
ON_BN_CLICKED(1042, OnAllParameters)
ON_BN_CLICKED(1215, OnSelectAll)
ON_BN_CLICKED(1216, OnSelectNone)
ON_BN_CLICKED(1217, OnSelectInvert)
END_MESSAGE_MAP()

CDeviceNetDataShareDlg::CDeviceNetDataShareDlg(CWnd* parent) : CDeviceNetDataShareDlg(FrameShareContext(), parent) {}

CDeviceNetDataShareDlg::CDeviceNetDataShareDlg(const ShareContext& context, CWnd* parent)
    : CDialog(IDD_NET_DATASHARE, parent), m_Context(context) {
  RegisterShareDialogs();
}

void CDeviceNetDataShareDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Control 1059 is the point list and 1337 the name edit; each DDX_Check ties a box's tick to its
  // BOOL in both UpdateData directions.
  DDX_Control(dx, 1059, m_list);
  DDX_Control(dx, 1337, m_editName);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1337, m_strName);
  DDX_Check(dx, 1042, m_bAllParameters);
  DDX_Check(dx, 1065, m_bProjection);
  DDX_Check(dx, 1172, m_bFourParameter);
  DDX_Check(dx, 1079, m_bHeightFitting);
  DDX_Check(dx, 1199, m_bSevenParameter);
  DDX_Check(dx, 1207, m_bCorrectParameter);
  DDX_Check(dx, 1208, m_bVertical);
  DDX_Check(dx, 1215, m_bSelectAll);
  DDX_Check(dx, 1216, m_bSelectNone);
  DDX_Check(dx, 1217, m_bSelectInvert);
}

BOOL CDeviceNetDataShareDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);

  // Column widths are multiplied by this metric, e.g. the name column is 60 × 2 = 120 when it is
  // 2.
  const int scale = g_ScreenMetrics[1];
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, _T("点名"), LVCFMT_LEFT, 60 * scale);
  m_list.InsertColumn(1, _T("北坐标"), LVCFMT_LEFT, 100 * scale);
  m_list.InsertColumn(2, _T("东坐标"), LVCFMT_LEFT, 100 * scale);
  m_list.InsertColumn(3, _T("高程"), LVCFMT_LEFT, 80 * scale);
  // Clearing both keeps row i and m_Points[i] the same point, which WritePointFile relies on.
  m_list.DeleteAllItems();
  m_Points.RemoveAll();
  CPointManage* points = m_Context.pointManage;
  // With no point manager or a failed load, the list stays empty and a kind-5 file gets no lines.
  if (points && points->LoadPoints(POINTTYPE_ALL)) {
    for (int i = 0; i < points->m_PointList.GetSize(); ++i) {
      const PointData& p = points->m_PointList[i];
      const int row = m_list.InsertItem(m_list.GetItemCount(), p.NAME);
      CString v;
      v.Format(_T("%.3f"), p.North);
      m_list.SetItemText(row, 1, v);
      v.Format(_T("%.3f"), p.East);
      m_list.SetItemText(row, 2, v);
      v.Format(_T("%.3f"), p.Height);
      m_list.SetItemText(row, 3, v);
      // Points with a non-zero DeleteSign are still listed and stored, but start unticked, so they
      // are written only if ticked by hand.
      m_list.SetCheck(row, p.DeleteSign == 0);
      m_Points.Add(p);
    }
  }

  // Without a coordinate system, m_Parameter keeps its default value and kind 3 writes that.
  if (m_Context.coordinateSystem) m_Parameter = m_Context.coordinateSystem->GetCoordinateSystemPar();

  // Month, day and hour: a name a day apart in another year repeats.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const int month = now.wMonth, day = now.wDay, hour = now.wHour;
  // For 5 March at 09 h the name is "30509_参数": the month is not padded, while day and hour take
  // two digits.
  if (m_nShareKind == kKindParameters) m_strName.Format(_T("%d%02d%02d_参数"), month, day, hour);
  else if (m_nShareKind == kKindPoints) m_strName.Format(_T("%d%02d%02d_点"), month, day, hour);
  else if (m_nShareKind == kKindControlList) m_strName.Format(_T("%d%02d%02d_转换参数"), month, day, hour);
  else m_strName.Empty();

  UpdateData(FALSE);
  UpdateControls();
  return TRUE;
}

// Kind 1 hides both groups and leaves just the name; any other unlisted kind keeps the template's
// visibility.
void CDeviceNetDataShareDlg::UpdateControls() {
  auto show = [this](const int* ids, size_t count, BOOL visible) {
    for (size_t i = 0; i < count; ++i)
      if (CWnd* w = GetDlgItem(ids[i])) w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  constexpr size_t kBoxes = sizeof kParameterBoxes / sizeof kParameterBoxes[0];
  constexpr size_t kPoints = sizeof kPointControls / sizeof kPointControls[0];
  if (m_nShareKind == kKindParameters) {
    show(kParameterBoxes, kBoxes, TRUE);
    show(kPointControls, kPoints, FALSE);
  } else if (m_nShareKind == kKindPoints) {
    show(kParameterBoxes, kBoxes, FALSE);
    show(kPointControls, kPoints, TRUE);
  } else if (m_nShareKind == kKindControlList) {
    show(kParameterBoxes, kBoxes, FALSE);
    show(kPointControls, kPoints, FALSE);
  }
}

// The all-parameters box is left out so it stays clickable to undo the choice.
void CDeviceNetDataShareDlg::EnableParameterBoxes(BOOL enable) {
  for (int id : {1065, 1172, 1079, 1199, 1207, 1208})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

// Reads the ticks first so the box's new state is seen. Then it writes the cleared parts back;
// while it is ticked, ParameterDocument writes every part anyway.
void CDeviceNetDataShareDlg::OnAllParameters() {
  UpdateData(TRUE);
  if (m_bAllParameters) {
    m_bFourParameter = m_bHeightFitting = m_bCorrectParameter = m_bSevenParameter = m_bVertical = FALSE;
    EnableParameterBoxes(FALSE);
  } else {
    EnableParameterBoxes(TRUE);
  }
  UpdateData(FALSE);
}

// own is one of the three select flags, so it is saved in mine before the chained assignment
// clears all three. Restoring it leaves only the clicked button's tick showing.
void CDeviceNetDataShareDlg::SelectRows(BOOL& own, BOOL (*f)(BOOL)) {
  UpdateData(TRUE);
  const BOOL mine = own;
  m_bSelectAll = m_bSelectNone = m_bSelectInvert = FALSE;
  own = mine;
  // For invert, rows ticked, unticked, ticked become unticked, ticked, unticked.
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetCheck(row, f(m_list.GetCheck(row)));
  UpdateData(FALSE);
}

void CDeviceNetDataShareDlg::OnSelectAll() {
  SelectRows(m_bSelectAll, [](BOOL) -> BOOL { return TRUE; });
}
void CDeviceNetDataShareDlg::OnSelectNone() {
  SelectRows(m_bSelectNone, [](BOOL) -> BOOL { return FALSE; });
}
void CDeviceNetDataShareDlg::OnSelectInvert() {
  SelectRows(m_bSelectInvert, [](BOOL on) -> BOOL { return on ? FALSE : TRUE; });
}

// Builds the XML only as text: a declaration, then HEAD holding one element per ticked part with
// one child per field; m_bAllParameters writes every part.
CString CDeviceNetDataShareDlg::ParameterDocument() const {
  const CoordinateSystem_Parameter& p = m_Parameter;
  const BOOL all = m_bAllParameters;
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  auto num = [&](const char16_t* name, double v) { xml.AddChildElem(name, Real(v)); };
  // The parts after the coordinate system become its children when it is
  // written, so that the file reads as one coordinate system.
  if (all || m_bProjection) {
    xml.AddElem(u"CoordinateSystem");
    xml.IntoElem();
    xml.AddElem(u"Ver", u"1.0.1.1");
    xml.AddElem(u"Name", p.Name);
    // AddChildElem and num add under the element last added by AddElem, so each field lands inside
    // its own part's element.
    xml.AddElem(u"CoordinateSystem_EllipsoidParameter");
    xml.AddChildElem(u"Name", p.EllipsoidPar.Name);
    num(u"Axis", p.EllipsoidPar.Axis);
    num(u"ReciprocalofFlatRate", p.EllipsoidPar.ReciprocalofFlatRate);
    const CoordinateSystem_ProjectParameter& pr = p.ProjectPar;
    xml.AddElem(u"CoordinateSystem_ProjectParameter");
    xml.AddChildElem(u"Type", pr.Type);
    num(u"CentralMeridian", pr.CentralMeridian);
    num(u"Tx", pr.Tx);
    num(u"Ty", pr.Ty);
    num(u"TK", pr.TK);
    num(u"ProjectionHeight", pr.ProjectionHeight);
    num(u"ReferenceLongitude", pr.ReferenceLongitude);
    num(u"ReferenceLatitude", pr.ReferenceLatitude);
    num(u"Parallel1", pr.Parallel1);
    num(u"Parallel2", pr.Parallel2);
  }
  if (all || m_bSevenParameter) {
    const CoordinateSystem_SevenParameter& s = p.SevenPar;
    xml.AddElem(u"CoordinateSystem_SevenParameter");
    xml.AddChildElem(u"Use", s.Use);
    xml.AddChildElem(u"Mode", s.Mode);
    num(u"DX", s.DX);
    num(u"DY", s.DY);
    num(u"DZ", s.DZ);
    num(u"RX", s.RX);
    num(u"RY", s.RY);
    num(u"RZ", s.RZ);
    num(u"K", s.K);
  }
  if (all || m_bFourParameter) {
    const CoordinateSystem_FourParameter& f = p.FourPar;
    xml.AddElem(u"CoordinateSystem_FourParameter");
    xml.AddChildElem(u"Use", f.Use);
    num(u"Cx", f.Cx);
    num(u"Cy", f.Cy);
    num(u"Ca", f.Ca);
    num(u"Ck", f.Ck);
    num(u"Orgx", f.Orgx);
    num(u"Orgy", f.Orgy);
  }
  if (all || m_bHeightFitting) {
    const CoordinateSystem_HeightFittingParameter& h = p.HeightFittingPar;
    xml.AddElem(u"CoordinateSystem_HeightFittingParameter");
    xml.AddChildElem(u"Use", h.Use);
    num(u"a0", h.a0);
    num(u"a1", h.a1);
    num(u"a2", h.a2);
    num(u"a3", h.a3);
    num(u"a4", h.a4);
    num(u"a5", h.a5);
    num(u"x0", h.x0);
    num(u"y0", h.y0);
  }
  if (all || m_bCorrectParameter) {
    const CoordinateSystem_CorrectParameter& c = p.CorrectPar;
    xml.AddElem(u"CoordinateSystem_CorrectParameter");
    xml.AddChildElem(u"Use", c.Use);
    num(u"Dx", c.Dx);
    num(u"Dy", c.Dy);
    num(u"Dh", c.Dh);
  }
  if (all || m_bVertical) {
    const CoordinateSystem_VerticalBalancingParameter& v = p.VerticalPar;
    xml.AddElem(u"VerticalParameter");
    xml.AddChildElem(u"Use", v.Use);
    xml.AddChildElem(u"Mode", v.Mode);
    num(u"Orgx", v.Orgx);
    num(u"Orgy", v.Orgy);
    num(u"DH", v.DH);
    num(u"NorthSlope", v.NorthSlope);
    num(u"EastSlope", v.EastSlope);
  }
  return xml.GetDoc();
}

// Re-parses the text before saving, so a document CMarkup cannot parse gives FALSE with no file
// written.
BOOL CDeviceNetDataShareDlg::WriteParameterFile(const CString& path) const {
  CMarkup xml;
  if (!xml.SetDoc(ParameterDocument())) return FALSE;
  return xml.Save(path) ? TRUE : FALSE;
}

// Writes name, north, east and height to 4 decimals, latitude and longitude to 10, altitude to 4,
// then code, each followed by a comma; e.g. P1 at 10, 20, 5 starts "P1,10.0000,20.0000,5.0000,".
CString CDeviceNetDataShareDlg::PointLine(const PointData& p) {
  CString line;
  line.Format(_T("%s,%.4f,%.4f,%.4f,%.10f,%.10f,%.4f,%s,\r\n"), p.NAME.GetString(), p.North, p.East, p.Height,
              p.Latitude, p.Longitude, p.Altitude, p.CODE.GetString());
  return line;
}

BOOL CDeviceNetDataShareDlg::WritePointFile(const CString& path) {
  CFile file;
  // modeCreate truncates an existing file, so a repeated share name overwrites the earlier file.
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
  try {
    // Both bounds keep every row paired with a stored point; ticked rows are written in list
    // order.
    for (int row = 0; row < m_list.GetItemCount() && row < m_Points.GetSize(); ++row) {
      if (!m_list.GetCheck(row)) continue;
      const std::string bytes = PointLine(m_Points[row]).ToAnsi();
      file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    m_strSharePath.Empty();
    MessageBox(u"文件写入错误!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

void CDeviceNetDataShareDlg::OnOK() {
  UpdateData(TRUE);
  const bool named = m_nShareKind == kKindControlList || m_nShareKind == kKindParameters || m_nShareKind == kKindPoints;
  if (named) {
    // The name becomes a file name in the Share folder: nothing empty and
    // nothing that reaches another folder.
    if (!CheckTypedFileName(*this, m_strName, m_editName)) return;
  }
  if (m_nShareKind == kKindParameters) {
    // Kind 3 with nothing ticked keeps the dialog open instead of writing an empty HEAD.
    if (!(m_bAllParameters || m_bProjection || m_bFourParameter || m_bHeightFitting || m_bSevenParameter ||
          m_bCorrectParameter || m_bVertical)) {
      MessageBox(u"未选择要共享的参数", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    m_strSharePath = ShareFolder(m_Context) + m_strName + _T(".par");
    if (!WriteParameterFile(m_strSharePath)) {
      // Closing would leave the upload a file that is not there.
      m_strSharePath.Empty();
      MessageBox(u"文件写入错误!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  } else if (m_nShareKind == kKindPoints) {
    m_strSharePath = ShareFolder(m_Context) + m_strName + _T(".pnt");
    // WritePointFile shows its own message for a write error, so a failure here only keeps the
    // dialog open.
    if (!WritePointFile(m_strSharePath)) return;
  } else if (m_nShareKind == kKindControlList) {
    // Kind 1 writes nothing: the upload dialog appends ".CP" to this name and sends its own source
    // file.
    m_strSharePath = m_strName;
  }
  EndDialog(IDOK);
}
