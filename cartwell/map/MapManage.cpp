/*
 * Owns the ordered list of map layers, the shared converter and the survey coordinate settings. It
 * reads and writes the layer list as XML in MapLayer.cfg under the configuration folder, and hands
 * drawing to the drawing thread through a MapDrawControl shared with it. Each method here that
 * touches layers or settings holds CMapDrawGuard, so none of them runs while a pass is drawing.
 * Layers are built by format through the factory and are deleted by Clear.
 */
#include "cartwell/MapManage.h"

#include "MapDrawControl.h"
#include "cartwell/MapLayerFactory.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "platform/Markup.h"
#include "platform/Numbers.h"

const int g_nDisplayUnit = 2;

namespace {

// Appended to the configuration folder, so the folder is given without a trailing separator.
const char16_t* const kLayerFileName = u"\\MapLayer.cfg";
const char16_t* const kVersion = u"1.0.1.1";

// Decimal with an optional sign, stopping at the first non-digit; no digits
// give 0.
int32_t ParseItemInt(const CString& text) { return static_cast<int32_t>(_ttol(text)); }

}  // namespace

// The control is shared so that queued passes can still hold it after this manager is gone. Its
// back-pointer is cleared when it is retired.
CMapManage::CMapManage() : m_pControl(std::make_shared<MapDrawControl>(this)) {
  m_pMouseListenerManage = new CMouseListenerManage();
  m_pMouseListenerManage->AddMouseListener(MAP_LISTENER_KEY, new CMouseListenerView());
}

CMapManage::~CMapManage() {
  // Passes still queued for this manager must find it gone, and the one
  // drawing now must end before anything is freed: both under the lock.
  m_pControl->requested.fetch_add(1);
  {
    // The generation bumped just above makes a running pass stop between layers, so this guard
    // waits for at most the layer being drawn.
    CMapDrawGuard hold;
    // Retiring also marks the current generation finished, which wakes anyone waiting on the
    // control.
    m_pControl->Retire();
    Clear();
    // The lock order here is the draw guard first, then the buffer mutex.
    std::lock_guard<std::mutex> buffer(m_BufferMutex);
    if (m_BufferLayer.m_MemDC.GetSafeHdc()) {
      m_BufferLayer.m_MemDC.DeleteDC();
      m_BufferLayer.m_Bitmap.DeleteObject();
    }
  }
  // The mouse listeners are freed after the guard is released.
  delete m_pMouseListenerManage;
  m_pMouseListenerManage = nullptr;
}

void CMapManage::SetOwnerView(CWnd* view) {
  if (!view) return;
  CMapDrawGuard hold;
  m_pOwnerView = view;
}

// Reads the atomic flag without the guard, so it never waits on a pass.
int CMapManage::IsLoad() const { return m_pControl->drawn.load() ? 1 : 0; }

void CMapManage::SetConfigPath(CString folder) {
  CMapDrawGuard hold;
  m_strConfigPath = folder;
  m_MapConvert.SetConfigPath(folder);
  // ConfigRead and InsertMapLayer take the guard again inside this one. Layers from the file are
  // added to those already present, and a path already listed is skipped.
  ConfigRead();
}

// Returns 0 for a full path already in the list (an exact string compare) or for a format with no
// creator. Any index outside the list appends, so -1 adds at the end.
int CMapManage::InsertMapLayer(int index, MapConfigItem item) {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i) {
    CMapLayer* layer = m_MapLayerArray[i];
    if (layer && layer->GetMapItem().FullPathName == item.FullPathName) return 0;
  }
  CMapLayer* layer = CreateMapLayer(item.Format);
  if (!layer) return 0;
  layer->SetMapItem(item);
  // The ellipsoid goes before the projection because the image layer's SetEllipsoid resets its
  // converter. The stored window and settings also reach layers added after they were set.
  layer->SetEllipsoid(m_SurveyEllipsoid);
  layer->SetProjection(m_SurveyProjection);
  layer->SetHWND(m_hProgressWnd);
  layer->SetConvert(&m_MapConvert);
  if (index < 0 || index >= m_MapLayerArray.GetSize())
    m_MapLayerArray.Add(layer);
  else
    m_MapLayerArray.InsertAt(index, layer);
  return 1;
}

// Each layer is reset, then deleted. The drawn flag drops, so IsLoad gives 0 until a later pass
// draws again.
void CMapManage::Clear() {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i) {
    CMapLayer* layer = m_MapLayerArray[i];
    if (!layer) continue;
    layer->Clear();
    delete layer;
  }
  m_MapLayerArray.RemoveAll();
  m_bDrawn = 0;
  m_pControl->drawn.store(false);
}

// Returns 0 when the file is missing or lacks HEAD or MapLayer, and 1 otherwise, even when it
// lists no item. The version is read and ignored.
int CMapManage::ConfigRead() {
  CMapDrawGuard hold;
  CMarkup xml;
  if (!xml.Load(m_strConfigPath + kLayerFileName)) return 0;
  if (!xml.FindElem(u"HEAD")) return 0;
  xml.IntoElem();
  if (!xml.FindElem(u"MapLayer")) return 0;
  xml.IntoElem();
  if (xml.FindElem(u"Ver")) (void)xml.GetData();

  // One record serves every item. The paths, Style, Size, the colours and DisplayField are not
  // reset, so an item missing one of them keeps the previous item's value.
  MapConfigItem item;
  while (xml.FindElem(u"MapLayer_Item")) {
    item.LayerName.Empty();
    item.Format = 0;
    item.Visible = 1;
    item.Search = 0;
    item.Select = 0;
    item.SemiTransparence = 0;
    item.Edit = 0;
    item.MapDataType = 0;
    item.Reload = 0;
    // Each item's child search starts from its first child.
    xml.ResetChildPos();
    if (xml.FindChildElem(u"LayerName")) item.LayerName = xml.GetChildData();
    if (xml.FindChildElem(u"FullPathName")) item.FullPathName = xml.GetChildData();
    if (xml.FindChildElem(u"DictionaryPathName")) item.DictionaryPathName = xml.GetChildData();
    struct IntField {
      const char16_t* name;
      int32_t MapConfigItem::*field;
    };
    static const IntField kInts[] = {
        {u"Format", &MapConfigItem::Format},
        {u"Style", &MapConfigItem::Style},
        {u"Size", &MapConfigItem::Size},
        {u"clrOutLine", &MapConfigItem::clrOutLine},
        {u"clrFill", &MapConfigItem::clrFill},
        {u"clrText", &MapConfigItem::clrText},
        {u"DisplayField", &MapConfigItem::DisplayField},
        {u"Visible", &MapConfigItem::Visible},
        {u"Search", &MapConfigItem::Search},
        {u"Select", &MapConfigItem::Select},
        {u"SemiTransparence", &MapConfigItem::SemiTransparence},
        {u"Edit", &MapConfigItem::Edit},
        {u"MapDataType", &MapConfigItem::MapDataType},
    };
    for (const IntField& f : kInts)
      if (xml.FindChildElem(f.name)) item.*f.field = ParseItemInt(xml.GetChildData());
    // A duplicate path or unknown format is dropped without notice.
    InsertMapLayer(-1, item);
  }
  return 1;
}

// Writes the whole list in its current order and returns Save's result.
int CMapManage::ConfigSave() {
  CMapDrawGuard hold;
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(u"MapLayer");
  xml.IntoElem();
  xml.AddElem(u"Ver", kVersion);
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i) {
    CMapLayer* layer = m_MapLayerArray[i];
    if (!layer) continue;
    // A layer whose element cannot be added is left out of the file.
    if (!xml.AddElem(u"MapLayer_Item")) continue;
    const MapConfigItem item = layer->GetMapItem();
    xml.AddChildElem(u"LayerName", item.LayerName);
    xml.AddChildElem(u"FullPathName", item.FullPathName);
    xml.AddChildElem(u"DictionaryPathName", item.DictionaryPathName);
    const std::pair<const char16_t*, int32_t> ints[] = {
        {u"Format", item.Format},
        {u"Style", item.Style},
        {u"Size", item.Size},
        {u"clrOutLine", item.clrOutLine},
        {u"clrFill", item.clrFill},
        {u"clrText", item.clrText},
        {u"DisplayField", item.DisplayField},
        {u"Visible", item.Visible},
        {u"Search", item.Search},
        {u"Select", item.Select},
        {u"SemiTransparence", item.SemiTransparence},
        {u"Edit", item.Edit},
        {u"MapDataType", item.MapDataType},
    };
    for (const auto& [name, value] : ints) {
      CString text;
      // Written as signed decimal, which ParseItemInt reads back as the same value.
      text.Format(u"%d", static_cast<int>(value));
      xml.AddChildElem(name, text);
    }
  }
  return xml.Save(m_strConfigPath + kLayerFileName) ? 1 : 0;
}

// Opens only the layers not yet loaded or marked Reload, each reporting to progressWnd. The redraw
// is requested after the guard is released.
void CMapManage::Load(HWND progressWnd) {
  {
    CMapDrawGuard hold;
    for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i) {
      CMapLayer* layer = m_MapLayerArray[i];
      if (!layer) continue;
      layer->SetHWND(progressWnd);
      if (!layer->IsLoad() || layer->GetMapItem().Reload) layer->Open();
    }
  }
  RequestDraw();
}

// Kept so that layers added later by InsertMapLayer get the same window.
void CMapManage::SetHWND(HWND wnd) {
  CMapDrawGuard hold;
  m_hProgressWnd = wnd;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetHWND(wnd);
}

// Counts visibility only; a visible layer that failed to load still gives 1.
int CMapManage::IsHavingValidLayer() {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i] && m_MapLayerArray[i]->GetMapItem().Visible) return 1;
  return 0;
}

void CMapManage::SetBackGroundColor(COLORREF color) {
  CMapDrawGuard hold;
  m_MapConvert.SetBackGroundColor(color);
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetBackGroundColor(color);
}

// With merge 0, the first layer that has a range replaces the inputs and later ones widen them. X
// ranges [0,10] and [5,20] give 0..20. With merge 1, the caller's values seed the bounds. Overlay
// layers count too, and the return is 1 once any range was used.
int CMapManage::GetMapRect(double& minX, double& minY, double& maxX, double& maxY, int merge) {
  CMapDrawGuard hold;
  auto visit = [&](CMapLayer* layer) {
    if (!layer) return;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!layer->GetRange(x0, x1, y0, y1, 0)) return;
    if (merge) {
      if (x0 < minX) minX = x0;
      if (x1 > maxX) maxX = x1;
      if (y0 < minY) minY = y0;
      if (y1 > maxY) maxY = y1;
    } else {
      minX = x0;
      maxX = x1;
      minY = y0;
      maxY = y1;
      merge = 1;
    }
  };
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i) visit(m_MapLayerArray[i]);
  for (INT_PTR i = 0; i < m_OverlayLayerArray.GetSize(); ++i) visit(m_OverlayLayerArray[i]);
  return merge;
}

// Nothing changes when CalScale fails. This method takes no guard of its own.
void CMapManage::SetMapRect(double minX, double minY, double maxX, double maxY) {
  xyhCoord start;
  double scale = 0.0;
  if (!CalScale(minX, minY, maxX, maxY, start, scale)) return;
  SetStartCorAndScale(start, scale, 1);
}

// ---- survey coordinate system

void CMapManage::SetSurveyDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  // Stored so that layers inserted later receive it too.
  CMapDrawGuard hold;
  m_SurveyEllipsoid = ellipsoid;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetEllipsoid(ellipsoid);
}

// The name is cleared; only the axis and the flattening are set.
void CMapManage::SetSurveyDestinationEllipsoid(double axis, double reciprocalFlattening) {
  CoordinateSystem_EllipsoidParameter e;
  e.Name.Empty();
  e.Axis = axis;
  e.ReciprocalofFlatRate = reciprocalFlattening;
  SetSurveyDestinationEllipsoid(e);
}

void CMapManage::SetSurveyProjection(CoordinateSystem_ProjectParameter projection) {
  CMapDrawGuard hold;
  m_SurveyProjection = projection;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetProjection(projection);
}

void CMapManage::SetSurveyProjection(int type, double tx, double ty, double centralMeridian, double tk,
                                     double parallel1, double parallel2, double referenceLatitude,
                                     double projectionHeight) {
  CoordinateSystem_ProjectParameter p;
  p.Type = type;
  p.Tx = tx;
  p.Ty = ty;
  p.CentralMeridian = centralMeridian;
  p.TK = tk;
  p.Parallel1 = parallel1;
  p.Parallel2 = parallel2;
  p.ReferenceLatitude = referenceLatitude;
  p.ProjectionHeight = projectionHeight;
  // This overload always sets the reference longitude to 0.
  p.ReferenceLongitude = 0.0;
  SetSurveyProjection(p);
}

// Unlike the ellipsoid and the projection, this record is not stored here, so layers inserted
// later do not get it. The same holds for the seven-parameter and correction records.
void CMapManage::SetFourParameter(CoordinateSystem_FourParameter par) {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetFourParameter(par);
}

void CMapManage::SetFourParameter(int use, double cx, double cy, double ca, double ck, double orgx, double orgy) {
  CoordinateSystem_FourParameter p;
  p.Use = use;
  p.Cx = cx;
  p.Cy = cy;
  p.Ca = ca;
  p.Ck = ck;
  p.Orgx = orgx;
  p.Orgy = orgy;
  SetFourParameter(p);
}

void CMapManage::SetSevenParameter(CoordinateSystem_SevenParameter par) {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetSevenParameter(par);
}

void CMapManage::SetSevenParameter(int use, double dx, double dy, double dz, double rx, double ry, double rz,
                                   double k) {
  CoordinateSystem_SevenParameter p;
  p.Use = use;
  // This overload always sets Mode to 0.
  p.Mode = 0;
  p.DX = dx;
  p.DY = dy;
  p.DZ = dz;
  p.RX = rx;
  p.RY = ry;
  p.RZ = rz;
  p.K = k;
  SetSevenParameter(p);
}

void CMapManage::SetCorrectPar(CoordinateSystem_CorrectParameter par) {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->SetCorrectPar(par);
}

void CMapManage::SetCorrectPar(int use, double dx, double dy, double dh) {
  CoordinateSystem_CorrectParameter p;
  p.Use = use;
  p.Dx = dx;
  p.Dy = dy;
  p.Dh = dh;
  SetCorrectPar(p);
}
