// Helpers of the map tests: files, a recording layer, and the factory
// stand-ins the manager tests register.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "cartwell/MapLayer.h"
#include "cartwell/MapLayerFactory.h"
#include "platform/CString.h"
#include "platform/testing/Paths.h"

namespace maptest {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline CString Host(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// A layer that records what the manager asks of it and can claim a range,
// a catch and a selection.
class CRecordingLayer : public CMapLayer {
 public:
  explicit CRecordingLayer(int type = 0) : m_nType(type) {}
  int GetType() override { return m_nType; }
  int Open() override {
    ++opens;
    m_bLoad = openResult;
    return m_bLoad;
  }
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int) override {
    if (!hasRange) return 0;
    minX = range[0];
    maxX = range[1];
    minY = range[2];
    maxY = range[3];
    return 1;
  }
  void DrawAll(CDC* dc, int overlay) override {
    ++draws;
    lastOverlay = overlay;
    if (dc && fill != 0xFFFFFFFFu) {
      CRect r = m_pMapConvert ? m_pMapConvert->GetClientRect() : CRect(0, 0, 10, 10);
      dc->FillSolidRect(&r, fill);
    }
  }
  int SelectEntity(CPoint, CPoint) override {
    ++selects;
    return selectResult;
  }
  int GetCatchCoordinate(CPoint, SurveyCoord& result) override {
    ++catches;
    if (!catchResult) return 0;
    result = caught;
    return 1;
  }
  void ClearSelectEntity() override {
    ++clears;
    CMapLayer::ClearSelectEntity();
  }

  int m_nType;
  int opens = 0, selects = 0, catches = 0, clears = 0;
  std::atomic<int> draws{0};
  std::atomic<int> lastOverlay{-1};
  int openResult = 1;
  bool hasRange = false;
  double range[4] = {0, 0, 0, 0};
  int selectResult = 0;
  int catchResult = 0;
  SurveyCoord caught;
  COLORREF fill = 0xFFFFFFFFu;
};

// Registers a recording layer class for a format for the test's duration
// and puts the earlier class back.
class ScopedLayerClass {
 public:
  ScopedLayerClass(int format, MapLayerCreator create) : format_(format), previous_(GetMapLayerClass(format)) {
    RegisterMapLayerClass(format, create);
  }
  ~ScopedLayerClass() {
    RegisterMapLayerClass(format_, previous_);
  }

 private:
  int format_;
  MapLayerCreator previous_;
};

}  // namespace maptest
