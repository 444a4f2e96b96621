// The ".shc" colour configuration beside a polygon shapefile: a SQLite
// database naming the colouring field and a colour per listed value.
#pragma once

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/CppSQLite3.h"
#include "platform/Types.h"

class OGRFeature;
class OGRLayer;

struct FiledColor {
  CString Filed;
  long Color = -1;
};

class CShapeConfigFillColor : public CObject {
 public:
  CShapeConfigFillColor() = default;
  ~CShapeConfigFillColor() override;
  CShapeConfigFillColor(const CShapeConfigFillColor&) = delete;
  CShapeConfigFillColor& operator=(const CShapeConfigFillColor&) = delete;

  int IsValid() const { return m_DB.isOpen() ? 1 : 0; }
  int GetFiledArray(CStringArray& names);
  int GetConfigFiledIndex() const { return m_nConfigFiledIndex; }
  int SetConfigFiledIndex(int index);
  int GetFiledColorCount() const { return static_cast<int>(m_FiledColorArray.GetSize()); }
  FiledColor GetFiledColor(int i) const;
  int SetFiledColor(int i, long colour);
  // The colour for a feature; -1 for none. `utf8` tells how the layer's
  // text fields are encoded.
  long GetFillColor(OGRFeature* feature, bool utf8 = false);

  CString m_strShapePath;
  int m_nConfigFiledIndex = -1;
  int m_nFiledType = 4;
  CppSQLite3DB m_DB;
  CArray<FiledColor, const FiledColor&> m_FiledColorArray;

 protected:
  friend class CMap_Shape;
  void LoadShapeConfig(CString path, OGRLayer* layer, HWND window);

 private:
  int ReReadShapeConfig();
  void Destroy();
  void CloseConfig();
};
