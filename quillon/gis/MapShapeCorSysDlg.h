// A shapefile's own coordinate system, as its ".prj" gives it: the
// ellipsoid chosen from the shared table or typed in (581), and the
// projection kind and parameters (582). Both work on copies.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "coordsys/EllipsoidTable.h"
#include "platform/ui.h"

class CMapShapeCorSysDlg : public CDialog {
  DECLARE_DYNAMIC(CMapShapeCorSysDlg)
 public:
  explicit CMapShapeCorSysDlg(CWnd* parent = nullptr);

  void SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) { m_Ellipsoid = ellipsoid; }
  void SetProjection(CoordinateSystem_ProjectParameter projection) { m_Projection = projection; }
  CoordinateSystem_EllipsoidParameter GetEllipsoid() const { return m_Ellipsoid; }
  CoordinateSystem_ProjectParameter GetProjection() const { return m_Projection; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnEllipsoidChange();
  void OnProjection();

  CComboBox m_comboEllipsoid;
  CString m_strAxis;
  CString m_strFlattening;
  CEditInput_Number m_editAxis;
  CEditInput_Number m_editFlattening;
  EllipsoidTable m_EllipsoidArray;
  CoordinateSystem_EllipsoidParameter m_Ellipsoid;
  CoordinateSystem_ProjectParameter m_Projection;
  CButton m_btnProjection;
  CString m_strCoordinateSystemName;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void EnableValues(BOOL enable);
};

class CMapShapeCorSysProjectionDlg : public CDialog {
  DECLARE_DYNAMIC(CMapShapeCorSysProjectionDlg)
 public:
  explicit CMapShapeCorSysProjectionDlg(CWnd* parent = nullptr);

  void SetProjection(CoordinateSystem_ProjectParameter projection) { m_Projection = projection; }
  CoordinateSystem_ProjectParameter GetProjection() const { return m_Projection; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnKindChange();

  int m_nKind = 0;       // Type + 1
  CString m_strText[8];  // edits 1111 to 1118
  CoordinateSystem_ProjectParameter m_Projection;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_edit[8];

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void EnableEdits();
};

// A number typed into a box: text that is no number reads as 0.
double MapLenientNumber(const CString& text);
