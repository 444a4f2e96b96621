// The map manager's layer list, its layer file and the forwarding of the
// survey coordinate system.
#include <gtest/gtest.h>

#include <clocale>

#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "map_support/MapTestSupport.h"

namespace {
using maptest::CRecordingLayer;
using maptest::Host;
using maptest::ScopedLayerClass;
using platform::testing::TempDir;

// This creator makes type-5 recording layers. The fixture registers it for format 5, so every
// layer these tests insert can be inspected through At.
CMapLayer* MakeRecording() { return new CRecordingLayer(5); }

// Only the path and format are set. Every other field keeps the MapConfigItem defaults, so Visible
// is 1.
MapConfigItem Item(const char16_t* path, int format = 5) {
  MapConfigItem item;
  item.FullPathName = path;
  item.Format = format;
  return item;
}

// The static_cast holds only because each layer in these tests comes from MakeRecording.
CRecordingLayer* At(CMapManage& m, int i) { return static_cast<CRecordingLayer*>(m.m_MapLayerArray[i]); }

// The layer classes are declared before map, so they are registered before the manager is built
// and are still registered while it is destroyed. Format 6 has a null creator, so any insert of
// format 6 fails.
class MapManageList : public ::testing::Test {
 protected:
  ScopedLayerClass five{5, MakeRecording};
  ScopedLayerClass six{6, nullptr};  // a format whose class has not landed
  CMapManage map;
  TempDir dir;
};

// Building the manager registers listener 10 with its mouse listener manager and leaves the
// display unit global at 2. A null owner view is not stored.
TEST_F(MapManageList, ConstructionRegistersTheViewListener) {
  ASSERT_NE(map.GetMouseListenerManage(), nullptr);
  EXPECT_NE(map.GetMouseListenerManage()->Find(10), nullptr);
  EXPECT_EQ(map.IsLoad(), 0);
  EXPECT_EQ(map.GetOwnerView(), nullptr);
  map.SetOwnerView(nullptr);  // ignored
  EXPECT_EQ(map.GetOwnerView(), nullptr);
  EXPECT_EQ(g_nDisplayUnit, 2);
}

// An index of -1, or one past the end, appends; an in-range index inserts before that slot. Trace:
// /a gives [a]; /b at 1 gives [a,b]; /c at 0 gives [c,a,b]; /d at 7 gives [c,a,b,d]. The second /a
// is refused as a duplicate, but /A is accepted, so the path check is case-sensitive. Formats 6, 7
// and 0 are refused. Finally /h at 2 gives [c,a,h,b,d,A].
TEST_F(MapManageList, InsertOrderDuplicatesAndFormats) {
  struct Case {
    int index;
    const char16_t* path;
    int format;
    int result;
  } cases[] = {
      {-1, u"/a", 5, 1}, {1, u"/b", 5, 1},  {0, u"/c", 5, 1},   {7, u"/d", 5, 1},  {-1, u"/a", 5, 0},
      {-1, u"/A", 5, 1}, {-1, u"/e", 6, 0}, {-1, u"/f", 7, 0},  {-1, u"/g", 0, 0}, {2, u"/h", 5, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(map.InsertMapLayer(c.index, Item(c.path, c.format)), c.result) << c.index;
  const char16_t* order[] = {u"/c", u"/a", u"/h", u"/b", u"/d", u"/A"};
  ASSERT_EQ(map.m_MapLayerArray.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(At(map, i)->GetMapItem().FullPathName, CString(order[i])) << i;
  // configured in order with the manager's state
  EXPECT_EQ(At(map, 0)->m_pMapConvert, &map.m_MapConvert);
  // Inserting only configures a layer; it stays unloaded until Load.
  EXPECT_EQ(At(map, 0)->IsLoad(), 0);
}

// The projection and ellipsoid set before the insert still reach the new layer, so the manager
// keeps them and hands them on at insert time. The four parameters set before the insert do not.
// The layer's ReferenceLongitude and ellipsoid Name are not touched by these setters.
TEST_F(MapManageList, SurveySettersReachLayersPresent) {
  map.SetFourParameter(1, 1, 2, 3, 4, 5, 6);  // before the layer: not kept
  map.SetSurveyProjection(3, 100, 200, 0.5, 0.9996, 0.1, 0.2, 0.3, 40);
  map.SetSurveyDestinationEllipsoid(6378137.0, 298.257223563);
  ASSERT_EQ(map.InsertMapLayer(-1, Item(u"/x")), 1);
  CRecordingLayer* layer = At(map, 0);
  EXPECT_EQ(layer->m_FourParameter.Use, 0);
  EXPECT_EQ(layer->m_Projection.Type, 3);
  EXPECT_EQ(layer->m_Projection.Tx, 100);
  EXPECT_EQ(layer->m_Projection.Ty, 200);
  EXPECT_EQ(layer->m_Projection.CentralMeridian, 0.5);
  EXPECT_EQ(layer->m_Projection.TK, 0.9996);
  EXPECT_EQ(layer->m_Projection.Parallel1, 0.1);
  EXPECT_EQ(layer->m_Projection.Parallel2, 0.2);
  EXPECT_EQ(layer->m_Projection.ReferenceLatitude, 0.3);
  EXPECT_EQ(layer->m_Projection.ProjectionHeight, 40);
  EXPECT_EQ(layer->m_Projection.ReferenceLongitude, 0);
  EXPECT_TRUE(layer->m_Ellipsoid.Name.IsEmpty());
  EXPECT_EQ(layer->m_Ellipsoid.Axis, 6378137.0);
  // Once the layer is in the list, the four-parameter, seven-parameter and correction setters each
  // reach it straight away.
  map.SetFourParameter(1, 1, 2, 3, 4, 5, 6);
  map.SetSevenParameter(1, 1, 2, 3, 4, 5, 6, 7);
  map.SetCorrectPar(1, 0.1, 0.2, 0.3);
  EXPECT_EQ(layer->m_FourParameter.Orgy, 6);
  EXPECT_EQ(layer->m_SevenParameter.K, 7);
  EXPECT_EQ(layer->m_CorrectPar.Dh, 0.3);
  // overlays get none of them
  CRecordingLayer overlay;
  map.m_OverlayLayerArray.Add(&overlay);
  map.SetSurveyProjection(5, 0, 0, 0, 1, 0, 0, 0, 0);
  EXPECT_EQ(overlay.m_Projection.Type, 0);
  // The overlay is a stack object, so it is taken out of the list before it goes out of scope and
  // the manager no longer points at it.
  map.m_OverlayLayerArray.RemoveAll();
}

// Load opens each layer that is not yet loaded or is marked Reload. Layer 1's Open is made to
// fail, so it is tried again on the next Load. Layer 0 is skipped until Reload is set on its item.
TEST_F(MapManageList, LoadOpensWhatNeedsIt) {
  map.InsertMapLayer(-1, Item(u"/1"));
  map.InsertMapLayer(-1, Item(u"/2"));
  At(map, 1)->openResult = 0;
  map.Load(nullptr);
  EXPECT_EQ(At(map, 0)->opens, 1);
  EXPECT_EQ(At(map, 1)->opens, 1);
  map.Load(nullptr);  // the failed one tries again, the loaded one not
  EXPECT_EQ(At(map, 0)->opens, 1);
  EXPECT_EQ(At(map, 1)->opens, 2);
  MapConfigItem again = At(map, 0)->GetMapItem();
  again.Reload = 1;
  At(map, 0)->SetMapItem(again);
  map.Load(nullptr);
  EXPECT_EQ(At(map, 0)->opens, 2);
  map.WaitForDrawing();
}

// With no layers, merge 0 returns 0 and leaves the four outputs as they were (sum still 10), while
// merge 1 returns 1. The recording layer gives its range as minX, maxX, minY, maxY. Layer 0 has no
// range and is skipped. The overlay (-5,0,100,300) and layer 1 (10,20,200,250) merge to x from -5
// to 20 and y from 100 to 300, so overlays count toward the rect.
TEST_F(MapManageList, MapRectMerging) {
  double a = 1, b = 2, c = 3, d = 4;
  EXPECT_EQ(map.GetMapRect(a, b, c, d, 0), 0);
  EXPECT_EQ(a + b + c + d, 10);
  EXPECT_EQ(map.GetMapRect(a, b, c, d, 1), 1);
  map.InsertMapLayer(-1, Item(u"/1"));
  map.InsertMapLayer(-1, Item(u"/2"));
  CRecordingLayer overlay;
  overlay.hasRange = true;
  overlay.range[0] = -5;
  overlay.range[1] = 0;
  overlay.range[2] = 100;
  overlay.range[3] = 300;
  At(map, 1)->hasRange = true;
  At(map, 1)->range[0] = 10;
  At(map, 1)->range[1] = 20;
  At(map, 1)->range[2] = 200;
  At(map, 1)->range[3] = 250;
  map.m_OverlayLayerArray.Add(&overlay);
  double minX, minY, maxX, maxY;
  EXPECT_EQ(map.GetMapRect(minX, minY, maxX, maxY, 0), 1);
  EXPECT_EQ(minX, -5);
  EXPECT_EQ(maxX, 20);
  EXPECT_EQ(minY, 100);
  EXPECT_EQ(maxY, 300);
  minX = -100;  // the caller's values take part with merge 1
  // With merge 1 the caller's minX of -100 is below every layer's, so it stays.
  EXPECT_EQ(map.GetMapRect(minX, minY, maxX, maxY, 1), 1);
  EXPECT_EQ(minX, -100);
  map.m_OverlayLayerArray.RemoveAll();
}

// Only visible layers count: a list holding just the hidden layer reports no valid layer.
TEST_F(MapManageList, VisibleLayersAndClear) {
  EXPECT_EQ(map.IsHavingValidLayer(), 0);
  MapConfigItem hidden = Item(u"/h");
  hidden.Visible = 0;
  map.InsertMapLayer(-1, hidden);
  EXPECT_EQ(map.IsHavingValidLayer(), 0);
  map.InsertMapLayer(-1, Item(u"/v"));
  EXPECT_EQ(map.IsHavingValidLayer(), 1);
  // The background colour is handed on to the layers already in the list.
  map.SetBackGroundColor(RGB(1, 2, 3));
  EXPECT_EQ(At(map, 0)->m_BackGroundColor, RGB(1, 2, 3));
  map.Clear();
  EXPECT_EQ(map.m_MapLayerArray.GetSize(), 0);
}

TEST_F(MapManageList, LayerFileRoundTrip) {
  map.m_strConfigPath = Host(dir.path());
  // ConfigSave writes MapLayer.cfg in the config path, and returns 1 even when there are no items
  // to write.
  EXPECT_EQ(map.ConfigSave(), 1);  // no layers: HEAD, MapLayer and Ver only
  std::string text = maptest::ReadFile(dir / "MapLayer.cfg");
  EXPECT_EQ(text.find("MapLayer_Item"), std::string::npos);
  EXPECT_NE(text.find("<Ver>1.0.1.1</Ver>"), std::string::npos);

  // A non-ASCII path and a name holding & and <b> test that the written file stays well-formed,
  // which xmllint checks below.
  MapConfigItem a = Item(u"/maps/点.txt");
  a.LayerName = u"a & <b>";
  a.DictionaryPathName = u"/d.xdic";
  a.Style = 2;
  a.Size = 3;
  a.clrOutLine = -1;
  a.clrFill = 16777215;
  a.clrText = 255;
  a.DisplayField = -1;
  a.Visible = 0;
  a.Search = 1;
  a.Select = 1;
  a.SemiTransparence = 1;
  a.Edit = 1;
  a.MapDataType = 9;
  a.Reload = 1;
  map.InsertMapLayer(-1, a);
  map.InsertMapLayer(-1, Item(u"/second"));
  EXPECT_EQ(map.ConfigSave(), 1);
  text = maptest::ReadFile(dir / "MapLayer.cfg");
  // The pieces must appear in this order, each searched from just past the previous match. The
  // second MapLayer_Item shows that both layers were written.
  const char* order[] = {"<HEAD>",         "<MapLayer>",          "<Ver>1.0.1.1</Ver>",  "<MapLayer_Item>",
                         "<LayerName>",    "<FullPathName>",      "<DictionaryPathName>", "<Format>5</Format>",
                         "<Style>2</Style>", "<Size>3</Size>",    "<clrOutLine>-1</clrOutLine>",
                         "<clrFill>16777215</clrFill>", "<clrText>255</clrText>", "<DisplayField>-1</DisplayField>",
                         "<Visible>0</Visible>", "<Search>1</Search>", "<Select>1</Select>",
                         "<SemiTransparence>1</SemiTransparence>", "<Edit>1</Edit>", "<MapDataType>9</MapDataType>",
                         "<MapLayer_Item>"};
  size_t at = 0;
  for (const char* piece : order) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
    at = found + 1;
  }
  // Reload is never written, so a layer read back has Reload 0 even though it was saved with 1.
  EXPECT_EQ(text.find("Reload"), std::string::npos);
  // Without xmllint the test fails rather than being skipped.
  if (!platform::testing::HaveProgram("xmllint")) FAIL() << "xmllint (libxml2-utils) is needed";
  int status = -1;
  platform::testing::RunCommand("xmllint --noout '" + (dir / "MapLayer.cfg").string() + "'", &status);
  EXPECT_EQ(status, 0);

  CMapManage back;
  // SetConfigPath on a fresh manager reads the layer file, which is why both layers are present
  // right after it.
  back.SetConfigPath(Host(dir.path()));
  ASSERT_EQ(back.m_MapLayerArray.GetSize(), 2);
  const MapConfigItem r = back.m_MapLayerArray[0]->GetMapItem();
  EXPECT_EQ(r.LayerName, a.LayerName);
  EXPECT_EQ(r.FullPathName, a.FullPathName);
  EXPECT_EQ(r.clrOutLine, -1);
  EXPECT_EQ(r.clrFill, 16777215);
  EXPECT_EQ(r.Visible, 0);
  EXPECT_EQ(r.MapDataType, 9);
  EXPECT_EQ(r.Reload, 0);
}

// A missing field keeps the value read for the previous item: the second item takes Style 3 and
// Size 4 from the first. Visible still comes back as 1 and LayerName empty. Unknown elements such
// as Other are passed over. The Format text +5x is read as 5.
TEST_F(MapManageList, HandWrittenLayerFiles) {
  map.m_strConfigPath = Host(dir.path());
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><MapLayer>";
  // The second item lacks Style and Visible: Style comes from the first,
  // Visible is 1. A Format-7 item is skipped, the one after it read.
  const std::string body =
      "<Ver>1.0.1.1</Ver>"
      "<MapLayer_Item><LayerName>one</LayerName><FullPathName>/1</FullPathName><Format>5</Format><Style>3</Style>"
      "<Size>4</Size><Visible>0</Visible></MapLayer_Item>"
      "<Other/>"
      "<MapLayer_Item><FullPathName>/2</FullPathName><Format>5</Format></MapLayer_Item>"
      "<MapLayer_Item><FullPathName>/3</FullPathName><Format>7</Format></MapLayer_Item>"
      "<MapLayer_Item><FullPathName>/4</FullPathName><Format>+5x</Format><Style>1</Style></MapLayer_Item>"
      "<MapLayer_Item><FullPathName>/5</FullPathName><Style>2</Style><Format>5</Format></MapLayer_Item>";
  // The same file must give the same layers under a locale with a decimal comma, so number parsing
  // here does not depend on the locale.
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    std::setlocale(LC_ALL, locale);
    // The list is emptied before each pass; otherwise the duplicate-path rule would refuse every
    // layer on the second pass.
    map.Clear();
    maptest::WriteFile(dir / "MapLayer.cfg", head + body + "</MapLayer></HEAD>");
    EXPECT_EQ(map.ConfigRead(), 1);
    ASSERT_EQ(map.m_MapLayerArray.GetSize(), 4) << locale;
    const MapConfigItem second = map.m_MapLayerArray[1]->GetMapItem();
    EXPECT_EQ(second.FullPathName, CString(u"/2"));
    EXPECT_EQ(second.Style, 3);
    EXPECT_EQ(second.Size, 4);
    EXPECT_EQ(second.Visible, 1);
    EXPECT_TRUE(second.LayerName.IsEmpty());
    EXPECT_EQ(map.m_MapLayerArray[2]->GetMapItem().FullPathName, CString(u"/4"));
    // out of order: once Format (after Style) is found, Style is passed
    // over and keeps the previous item's value
    const MapConfigItem fifth = map.m_MapLayerArray[3]->GetMapItem();
    EXPECT_EQ(fifth.FullPathName, CString(u"/5"));
    EXPECT_EQ(fifth.Style, 1);
  }
  // The C locale is restored so that later tests do not run under the German one.
  std::setlocale(LC_ALL, "C");

  // items before Ver are not read; existing layers stay, duplicates refused
  map.Clear();
  map.InsertMapLayer(-1, Item(u"/1"));
  maptest::WriteFile(dir / "MapLayer.cfg",
                     head +
                         "<MapLayer_Item><FullPathName>/0</FullPathName><Format>5</Format></MapLayer_Item>"
                         "<Ver>1</Ver>"
                         "<MapLayer_Item><FullPathName>/1</FullPathName><Format>5</Format></MapLayer_Item>"
                         "<MapLayer_Item><FullPathName>/9</FullPathName><Format>5</Format></MapLayer_Item>"
                         "</MapLayer></HEAD>");
  // /0 sits before Ver and is not read, and /1 is refused as a duplicate of the existing layer.
  // Only /9 is added, and ConfigRead still returns 1.
  EXPECT_EQ(map.ConfigRead(), 1);
  ASSERT_EQ(map.m_MapLayerArray.GetSize(), 2);
  EXPECT_EQ(map.m_MapLayerArray[1]->GetMapItem().FullPathName, CString(u"/9"));

  // A file with no MapLayer element, or no file at all, makes ConfigRead return 0, and the layers
  // already loaded stay.
  maptest::WriteFile(dir / "MapLayer.cfg", "<HEAD><Nothing/></HEAD>");
  EXPECT_EQ(map.ConfigRead(), 0);
  std::filesystem::remove(dir / "MapLayer.cfg");
  EXPECT_EQ(map.ConfigRead(), 0);
  EXPECT_EQ(map.m_MapLayerArray.GetSize(), 2);
}

}  // namespace
