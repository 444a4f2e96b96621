// The layer base, the layer class registry and the loading-progress message.
#include <gtest/gtest.h>

#include <vector>

#include "cartwell/MapLayer.h"
#include "cartwell/MapLayerFactory.h"
#include "map_support/MapTestSupport.h"
#include "platform/Message.h"

namespace {

// A default-constructed base layer reports not loaded, type 0 and no selection, and its Open
// fails. GetRange returns 0 without writing its four outputs, which is why their sum must still be
// 1+2+3+4 = 10. The default map item is visible, has size 1, is not selected and has format 0.
TEST(MapLayerBase, FreshLayer) {
  CMapLayer layer;
  double a = 1, b = 2, c = 3, d = 4;
  EXPECT_EQ(layer.IsLoad(), 0);
  EXPECT_EQ(layer.GetType(), 0);
  EXPECT_EQ(layer.GetRange(a, b, c, d, 0), 0);
  EXPECT_EQ(a + b + c + d, 10);
  EXPECT_EQ(layer.IsSelected(), 0);
  EXPECT_EQ(layer.GetSelectFIDArray(), nullptr);
  EXPECT_EQ(layer.Open(), 0);
  SurveyCoord s;
  // The base layer finds no catch coordinate for any point and returns 0.
  EXPECT_EQ(layer.GetCatchCoordinate(CPoint(1, 1), s), 0);
  const MapConfigItem item = layer.GetMapItem();
  EXPECT_EQ(item.Visible, 1);
  EXPECT_EQ(item.Size, 1);
  EXPECT_EQ(item.Select, 0);
  EXPECT_EQ(item.Format, 0);
}

// Clear puts back Format, LayerName, Search, Select, Reload, Edit and the load flag, and sets
// Visible back to 1. The path, dictionary, style, size, colours, display field, transparency and
// data type all survive, as the second group of checks shows.
TEST(MapLayerBase, ClearResetsTheListedFieldsOnly) {
  CMapLayer layer;
  MapConfigItem item;
  item.LayerName = u"roads";
  item.FullPathName = u"/data/roads.shp";
  item.DictionaryPathName = u"/data/d.xdic";
  item.Format = 2;
  item.Style = 3;
  item.Size = 4;
  item.clrOutLine = -1;
  item.clrFill = 16777215;
  item.DisplayField = 2;
  item.Visible = 0;
  item.Search = 1;
  item.Select = 1;
  item.SemiTransparence = 1;
  item.Edit = 1;
  item.MapDataType = 7;
  item.Reload = 1;
  EXPECT_EQ(layer.SetMapItem(item), 1);
  // The load flag and the selection list are set directly so the test can see what Clear and
  // ClearSelectEntity each reset.
  layer.m_bLoad = 1;
  layer.m_arSelectFID.Add(5);
  layer.Clear();  // no surface was ever made: nothing to delete
  const MapConfigItem r = layer.GetMapItem();
  EXPECT_EQ(r.Format, 0);
  EXPECT_TRUE(r.LayerName.IsEmpty());
  EXPECT_EQ(r.Search, 0);
  EXPECT_EQ(r.Select, 0);
  EXPECT_EQ(r.Reload, 0);
  EXPECT_EQ(r.Visible, 1);
  EXPECT_EQ(r.Edit, 0);
  EXPECT_EQ(r.FullPathName, CString(u"/data/roads.shp"));
  EXPECT_EQ(r.DictionaryPathName, CString(u"/data/d.xdic"));
  EXPECT_EQ(r.Style, 3);
  EXPECT_EQ(r.Size, 4);
  EXPECT_EQ(r.clrOutLine, -1);
  EXPECT_EQ(r.clrFill, 16777215);
  EXPECT_EQ(r.DisplayField, 2);
  EXPECT_EQ(r.SemiTransparence, 1);
  EXPECT_EQ(r.MapDataType, 7);
  EXPECT_EQ(layer.IsLoad(), 0);
  layer.ClearSelectEntity();
  EXPECT_EQ(layer.m_arSelectFID.GetSize(), 0);
}

// A memory DC with an 8x8 bitmap selected into it stands in for a drawing surface in use. Clear
// must release both handles even while the bitmap is still selected.
TEST(MapLayerBase, ClearDeletesTheSurface) {
  CMapLayer layer;
  ASSERT_TRUE(layer.m_MemDC.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(layer.m_Bitmap.CreateCompatibleBitmap(&layer.m_MemDC, 8, 8));
  layer.m_MemDC.SelectObject(&layer.m_Bitmap);
  layer.Clear();
  EXPECT_EQ(layer.m_MemDC.GetSafeHdc(), nullptr);
  EXPECT_EQ(layer.m_Bitmap.GetSafeHandle(), nullptr);
}

// The test pins the progress message number so that any change to it shows up here.
TEST(MapLayerBase, ProgressMessageNumber) { EXPECT_EQ(WM_MAP_PROGRESS, 1833); }

// The cases mark formats 1 and 6 as accepted and 0, 7, 9 and -1 as refused. A refused format also
// yields no layer from CreateMapLayer. Type 42 proves that the layer came from the creator just
// registered.
TEST(MapLayerFactory, RegistrationTable) {
  struct Case {
    int format;
    bool accepted;
  } cases[] = {{0, false}, {1, true}, {6, true}, {7, false}, {9, false}, {-1, false}};
  for (const Case& c : cases) {
    // The previous creator is saved and put back below so that the global registry is the same for
    // later tests.
    const MapLayerCreator before = GetMapLayerClass(c.format);
    EXPECT_EQ(RegisterMapLayerClass(c.format, [] { return static_cast<CMapLayer*>(new maptest::CRecordingLayer(42)); }),
              c.accepted)
        << c.format;
    CMapLayer* layer = CreateMapLayer(c.format);
    EXPECT_EQ(layer != nullptr, c.accepted) << c.format;
    if (layer) {
      EXPECT_EQ(layer->GetType(), 42);
    }
    delete layer;
    RegisterMapLayerClass(c.format, before);
  }
}

// A window on this thread that records every progress message.
struct ProgressRecorder {
  struct Entry {
    std::u16string text;
    WPARAM w;
    LPARAM l;
  };
  std::vector<Entry> got;
  // Other messages are ignored. When l is 1, w is read as a char16_t pointer and its text is
  // copied into the entry at once, rather than the pointer being kept.
  platform::MessageWindow window{[this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg != WM_MAP_PROGRESS) return 0;
    Entry e{{}, w, l};
    if (l == 1) e.text = reinterpret_cast<const char16_t*>(w);
    got.push_back(e);
    return 0;
  }};
  // Members are built in declaration order, so window exists before its handle is read here.
  HWND wnd = window.GetSafeHwnd();
};

// The first message carries the path, with l set to 1. After that, each Report sends w set to the
// percent and l set to 0, but only when the percent changes. The inputs 0,0,3,3,50,100 therefore
// give 0,3,50,100, for five messages in all.
TEST(MapProgressMessage, SequenceAndNoWindow) {
  ProgressRecorder rec;
  ASSERT_NE(rec.wnd, nullptr);
  {
    // The reporter lives in its own block so that it is destroyed before the count is checked. The
    // count of five shows that destruction sends nothing more.
    CMapProgress progress(rec.wnd, CString(u"/maps/a.txt"));
    for (int p : {0, 0, 3, 3, 50, 100}) progress.Report(p);
  }
  ASSERT_EQ(rec.got.size(), 5u);
  EXPECT_EQ(rec.got[0].text, u"/maps/a.txt");
  EXPECT_EQ(rec.got[0].l, 1);
  const WPARAM expect[] = {0, 3, 50, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rec.got[i + 1].w, expect[i]);
    EXPECT_EQ(rec.got[i + 1].l, 0);
  }
  // With a null window, Report sends nothing and the count stays at five.
  CMapProgress none(nullptr, CString(u"x"));
  none.Report(10);
  EXPECT_EQ(rec.got.size(), 5u);
}

}  // namespace
