#include "cartwell/DxfGroupReader.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"
#include "platform/Message.h"
#include "platform/Numbers.h"

namespace {
constexpr int kLineCapacity = 1024;
// dxflib's line reader takes at most this many bytes of a value.
constexpr size_t kLibraryValueLimit = 1023;
constexpr UINT kProgressMessage = WM_USER + 809;

// What a group changed of the reader's own view.
enum : unsigned { kReportedChanged = 1, kUtf8Changed = 2, kLibVersionChanged = 4, kDimensionBlock = 8 };
// What the library must be handed for a group of a HATCH's boundary path.
enum : unsigned { kBulgeFlag = 16, kArcEdge = 32 };

std::atomic<int> g_parsers{-1};     // -1: as many as the machine offers
std::atomic<int> g_blockGroups{0};  // 0: the default

int ParserCount() {
  const int set = g_parsers.load();
  if (set >= 0) return set;
  // The reading thread and the importing thread need little of a core; on
  // one core the library is best run by the importing thread itself. Past
  // four threads the library's shared locale counts make each one slower.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return cores < 2 ? 1 : std::clamp(cores - 1, 2, 4);
}
}  // namespace

void CDxfGroupReader::SetImportShape(int parsers, int blockGroups) {
  g_parsers = parsers < 0 ? -1 : parsers;
  g_blockGroups = blockGroups > 0 ? blockGroups : 0;
}

void CDxfGroupReader::GroupBuffer::Set(int code, const char* value) {
  // Written by hand: a formatted print per group was a tenth of the import.
  char digits[16];
  int k = 0;
  unsigned magnitude = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
  do {
    digits[k++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  int n = 0;
  if (code < 0) m_Data[n++] = '-';
  while (k) m_Data[n++] = digits[--k];
  m_Data[n++] = '\n';
  size_t len = std::strlen(value);
  if (len > kLibraryValueLimit) len = kLibraryValueLimit;
  std::memcpy(m_Data + n, value, len);
  n += static_cast<int>(len);
  m_Data[n++] = '\n';
  setg(m_Data, m_Data, m_Data + n);
}

// A stand-in for the layer's callbacks on a parsing thread: everything the
// library reports is kept, in order, with the attributes and extrusion it
// was reported under and the step of the block that made the library
// report it, and is later replayed on the layer by the importing thread.
class CDxfGroupReader::Recorder final : public DL_CreationInterface {
 public:
  using Apply = std::function<void(CDxfGroupReader&, CMap_DXF*)>;
  struct Event {
    unsigned step;
    Apply apply;
  };

  std::vector<Event>* events = nullptr;
  unsigned step = 0;
  bool muted = false;  // the groups fed only to bring the library up to date

  // A new run of blocks: its first report carries its attributes again.
  void Restart() { m_bAttributes = m_bExtrusion = false; }
  // Changes of the reader's own view.
  void Reader(Apply apply) {
    if (!muted) events->push_back({step, std::move(apply)});
  }

  void processCodeValuePair(unsigned int, const std::string&) override {}
  void endSection() override { Entity([](CMap_DXF* c) { c->endSection(); }); }
  void addLayer(const DL_LayerData& d) override { Entity([d](CMap_DXF* c) { c->addLayer(d); }); }
  void addLinetype(const DL_LinetypeData& d) override { Entity([d](CMap_DXF* c) { c->addLinetype(d); }); }
  void addLinetypeDash(double d) override { Entity([d](CMap_DXF* c) { c->addLinetypeDash(d); }); }
  void addBlock(const DL_BlockData& d) override { Entity([d](CMap_DXF* c) { c->addBlock(d); }); }
  void endBlock() override { Entity([](CMap_DXF* c) { c->endBlock(); }); }
  void addTextStyle(const DL_StyleData& d) override { Entity([d](CMap_DXF* c) { c->addTextStyle(d); }); }
  void addPoint(const DL_PointData& d) override { Entity([d](CMap_DXF* c) { c->addPoint(d); }); }
  void addLine(const DL_LineData& d) override { Entity([d](CMap_DXF* c) { c->addLine(d); }); }
  void addXLine(const DL_XLineData& d) override { Entity([d](CMap_DXF* c) { c->addXLine(d); }); }
  void addRay(const DL_RayData& d) override { Entity([d](CMap_DXF* c) { c->addRay(d); }); }
  void addArc(const DL_ArcData& d) override { Entity([d](CMap_DXF* c) { c->addArc(d); }); }
  void addCircle(const DL_CircleData& d) override { Entity([d](CMap_DXF* c) { c->addCircle(d); }); }
  void addEllipse(const DL_EllipseData& d) override { Entity([d](CMap_DXF* c) { c->addEllipse(d); }); }
  void addPolyline(const DL_PolylineData& d) override { Entity([d](CMap_DXF* c) { c->addPolyline(d); }); }
  void addVertex(const DL_VertexData& d) override { Entity([d](CMap_DXF* c) { c->addVertex(d); }); }
  void addSpline(const DL_SplineData& d) override { Entity([d](CMap_DXF* c) { c->addSpline(d); }); }
  void addControlPoint(const DL_ControlPointData& d) override {
    Entity([d](CMap_DXF* c) { c->addControlPoint(d); });
  }
  void addFitPoint(const DL_FitPointData& d) override { Entity([d](CMap_DXF* c) { c->addFitPoint(d); }); }
  void addKnot(const DL_KnotData& d) override { Entity([d](CMap_DXF* c) { c->addKnot(d); }); }
  void addInsert(const DL_InsertData& d) override { Entity([d](CMap_DXF* c) { c->addInsert(d); }); }
  void addTrace(const DL_TraceData& d) override { Entity([d](CMap_DXF* c) { c->addTrace(d); }); }
  void add3dFace(const DL_3dFaceData& d) override { Entity([d](CMap_DXF* c) { c->add3dFace(d); }); }
  void addSolid(const DL_SolidData& d) override { Entity([d](CMap_DXF* c) { c->addSolid(d); }); }
  void addMText(const DL_MTextData& d) override { Entity([d](CMap_DXF* c) { c->addMText(d); }); }
  void addMTextChunk(const std::string& d) override { Entity([d](CMap_DXF* c) { c->addMTextChunk(d); }); }
  void addText(const DL_TextData& d) override { Entity([d](CMap_DXF* c) { c->addText(d); }); }
  void addArcAlignedText(const DL_ArcAlignedTextData& d) override {
    Entity([d](CMap_DXF* c) { c->addArcAlignedText(d); });
  }
  void addAttribute(const DL_AttributeData& d) override { Entity([d](CMap_DXF* c) { c->addAttribute(d); }); }
  void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimAlign(d, e); });
  }
  void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimLinear(d, e); });
  }
  void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimRadial(d, e); });
  }
  void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimDiametric(d, e); });
  }
  void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimAngular(d, e); });
  }
  void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimAngular3P(d, e); });
  }
  void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData& e) override {
    Entity([d, e](CMap_DXF* c) { c->addDimOrdinate(d, e); });
  }
  void addLeader(const DL_LeaderData& d) override { Entity([d](CMap_DXF* c) { c->addLeader(d); }); }
  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    Entity([d](CMap_DXF* c) { c->addLeaderVertex(d); });
  }
  void addHatch(const DL_HatchData& d) override { Entity([d](CMap_DXF* c) { c->addHatch(d); }); }
  void addImage(const DL_ImageData& d) override { Entity([d](CMap_DXF* c) { c->addImage(d); }); }
  void linkImage(const DL_ImageDefData& d) override { Entity([d](CMap_DXF* c) { c->linkImage(d); }); }
  void addHatchLoop(const DL_HatchLoopData& d) override { Entity([d](CMap_DXF* c) { c->addHatchLoop(d); }); }
  void addHatchEdge(const DL_HatchEdgeData& d) override { Entity([d](CMap_DXF* c) { c->addHatchEdge(d); }); }
  void addXRecord(const std::string& h) override { Entity([h](CMap_DXF* c) { c->addXRecord(h); }); }
  void addXRecordString(int k, const std::string& v) override {
    Entity([k, v](CMap_DXF* c) { c->addXRecordString(k, v); });
  }
  void addXRecordReal(int k, double v) override { Entity([k, v](CMap_DXF* c) { c->addXRecordReal(k, v); }); }
  void addXRecordInt(int k, int v) override { Entity([k, v](CMap_DXF* c) { c->addXRecordInt(k, v); }); }
  void addXRecordBool(int k, bool v) override { Entity([k, v](CMap_DXF* c) { c->addXRecordBool(k, v); }); }
  void addXDataApp(const std::string& a) override { Entity([a](CMap_DXF* c) { c->addXDataApp(a); }); }
  void addXDataString(int k, const std::string& v) override {
    Entity([k, v](CMap_DXF* c) { c->addXDataString(k, v); });
  }
  void addXDataReal(int k, double v) override { Entity([k, v](CMap_DXF* c) { c->addXDataReal(k, v); }); }
  void addXDataInt(int k, int v) override { Entity([k, v](CMap_DXF* c) { c->addXDataInt(k, v); }); }
  void addDictionary(const DL_DictionaryData& d) override { Entity([d](CMap_DXF* c) { c->addDictionary(d); }); }
  void addDictionaryEntry(const DL_DictionaryEntryData& d) override {
    Entity([d](CMap_DXF* c) { c->addDictionaryEntry(d); });
  }
  void endEntity() override { Entity([](CMap_DXF* c) { c->endEntity(); }); }
  void addComment(const std::string& t) override { Entity([t](CMap_DXF* c) { c->addComment(t); }); }
  void setVariableVector(const std::string& k, double a, double b, double v, int code) override {
    Entity([k, a, b, v, code](CMap_DXF* c) { c->setVariableVector(k, a, b, v, code); });
  }
  void setVariableString(const std::string& k, const std::string& v, int code) override {
    Entity([k, v, code](CMap_DXF* c) { c->setVariableString(k, v, code); });
  }
  void setVariableInt(const std::string& k, int v, int code) override {
    Entity([k, v, code](CMap_DXF* c) { c->setVariableInt(k, v, code); });
  }
  void setVariableDouble(const std::string& k, double v, int code) override {
    Entity([k, v, code](CMap_DXF* c) { c->setVariableDouble(k, v, code); });
  }
  void endSequence() override { Entity([](CMap_DXF* c) { c->endSequence(); }); }

 private:
  template <typename F>
  void Entity(F call) {
    if (muted) return;
    // The library sets attributes and extrusion without a callback; they
    // are handed on whenever a report sees them changed.
    if (!m_bAttributes || !SameAttributes(attributes, m_Attributes)) {
      m_Attributes = attributes;
      m_bAttributes = true;
      events->push_back({step, [a = attributes](CDxfGroupReader&, CMap_DXF* c) {
                            if (c) c->setAttributes(a);
                          }});
    }
    const double* d = extrusion->getDirection();
    const double e = extrusion->getElevation();
    if (!m_bExtrusion || d[0] != m_Extrusion[0] || d[1] != m_Extrusion[1] || d[2] != m_Extrusion[2] ||
        e != m_Extrusion[3]) {
      m_Extrusion[0] = d[0];
      m_Extrusion[1] = d[1];
      m_Extrusion[2] = d[2];
      m_Extrusion[3] = e;
      m_bExtrusion = true;
      events->push_back(
          {step, [x = d[0], y = d[1], z = d[2], e](CDxfGroupReader&, CMap_DXF* c) {
             if (c) c->setExtrusion(x, y, z, e);
           }});
    }
    events->push_back({step, [call = std::move(call)](CDxfGroupReader&, CMap_DXF* c) {
                          if (c) call(c);
                        }});
  }
  static bool SameAttributes(const DL_Attributes& a, const DL_Attributes& b) {
    return a.getColor() == b.getColor() && a.getHandle() == b.getHandle() && a.getColor24() == b.getColor24() &&
           a.getWidth() == b.getWidth() && a.isInPaperSpace() == b.isInPaperSpace() &&
           a.getLinetypeScale() == b.getLinetypeScale() && a.getLayer() == b.getLayer() &&
           a.getLinetype() == b.getLinetype();
  }

  DL_Attributes m_Attributes;
  bool m_bAttributes = false;
  double m_Extrusion[4] = {0, 0, 0, 0};
  bool m_bExtrusion = false;
};

// The lines of an import are read ahead, a block of groups at a time, on a
// second thread. Each step is what one sequential `ReadGroup` would have
// read: a group, a code line that is no number (with the line skipped after
// it), or nothing at the end, with whether the line reader was still open
// and how far it had read.
//
// Parsing threads run the library over runs of consecutive blocks, each with
// a library of its own. A block that starts with an entity starts a run of
// its own: its library is first fed, unrecorded, what decides the library's
// state there: the entity before the block (its groups become the attributes
// of the next one and its end is reported by the new run) and, for each kind
// of entity whose data the library carries over to the next entity of that
// kind (polyline vertices, spline points, leader vertices, hatch loops), the
// last entity of the kind that brought all its own counts and every entity
// of the kind after it. A block that holds a header variable, or follows an
// entity or a carried-over history too long to keep, continues the run
// before it on the same thread. The importing thread replays the blocks'
// reports in file order.
struct CDxfGroupReader::ReadAhead {
  struct Step {
    // Refused: a group whose value the library must not see; counted as an error.
    enum Kind : unsigned char { Group, BadCode, Refused, Nothing } kind = Nothing;
    bool open = false;
    int code = 0;
    int positionKB = 0;
    unsigned value = 0;  // offset of the NUL-terminated value in the text
  };
  // Groups kept aside: their NUL-terminated values one after another.
  struct Groups {
    std::string text;
    std::vector<std::pair<int, size_t>> items;
    size_t Size() const { return items.size(); }
    void Clear() {
      text.clear();
      items.clear();
    }
    void Add(int code, const char* value, size_t length) {
      items.emplace_back(code, text.size());
      text.append(value, length + 1);
    }
    void Append(const Groups& g) {
      const size_t base = text.size();
      text += g.text;
      for (const auto& [code, offset] : g.items) items.emplace_back(code, base + offset);
    }
  };
  struct Block {
    std::vector<Step> steps;
    std::unique_ptr<char[]> text;
    size_t used = 0;
    long long seq = 0;
    bool fresh = false;     // starts a run of its own
    bool assigned = false;  // a parsing thread has it
    bool parsed = false;
    int parser = -1;             // the parsing thread that recorded it
    Groups prefix;               // brings a fresh run's library up to date
    TrackState start;            // the reader's view at the block's start
    std::vector<Recorder::Event> events;
  };
  static constexpr size_t kText = 512 * 1024;
  static constexpr size_t kSoftText = 256 * 1024;
  static constexpr size_t kStepRoom = kLineCapacity + 2;

  // No parsing threads: the importing thread runs the library on the blocks.
  explicit ReadAhead(int parserCount, size_t softSteps)
      : parsers(parserCount), soft(softSteps), hard(2 * softSteps), spent(static_cast<size_t>(parserCount)) {
    const int count = 3 * parsers + 4;
    for (int i = 0; i < count; ++i) {
      auto b = std::make_unique<Block>();
      b->steps.reserve(hard);
      b->text = std::make_unique<char[]>(kText);
      free.push_back(b.get());
      blocks.push_back(std::move(b));
    }
  }

  int parsers;
  size_t soft, hard;
  std::vector<std::unique_ptr<Block>> blocks;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Block*> free;
  std::deque<Block*> queue;  // read, in file order, until replayed
  bool readerDone = false;   // the last block is in the queue
  bool quit = false;         // the importing thread needs no more
  bool failed = false;       // a helper thread could not go on
  std::thread reader;
  std::vector<std::thread> workers;
  // Replayed reports go back to the thread that recorded them: freed there,
  // their memory returns to that thread's own heap without contention.
  std::vector<std::vector<std::vector<Recorder::Event>>> spent;
  Block* current = nullptr;  // being replayed
  size_t next = 0;           // its next step
  size_t event = 0;          // its next report
  TrackState initial;        // the reader's view when the import began

  Block* Find(long long seq) {
    for (Block* b : queue)
      if (b->seq == seq) return b;
    return nullptr;
  }
};

CDxfGroupReader::CDxfGroupReader() : m_Stream(&m_Buffer) { NewLibrary(); }

CDxfGroupReader::~CDxfGroupReader() {
  StopReadAhead();
  if (m_Reader.IsOpen()) m_Reader.Close();
}

namespace {
// A fresh group processor. dxflib's constructor leaves the type of the
// entity being read unset (heap garbage could flush a phantom entity at the
// first group) and its library version too: reading a stream through `in`
// sets the first, and the stream's one comment gives the version the reader
// keeps.
std::unique_ptr<DL_Dxf> LibraryOfVersion(int version) {
  auto library = std::make_unique<DL_Dxf>();
  char text[64];
  std::snprintf(text, sizeof text, "999\ndxflib %d.%d.%d.%d\n", (version >> 24) & 0xff, (version >> 16) & 0xff,
                (version >> 8) & 0xff, version & 0xff);
  struct Text : std::streambuf {
    explicit Text(char* t) { setg(t, t, t + std::strlen(t)); }
  } buffer(text);
  std::istream in(&buffer);
  DL_CreationAdapter quiet;
  library->in(in, &quiet);
  return library;
}

// Trims as the library trims a value before comparing it.
std::string_view Trimmed(const char* value) {
  std::string_view v(value);
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' || v.back() == '\n'))
    v.remove_suffix(1);
  return v;
}

// The library sizes its arrays by these counts (three or four doubles an
// item) as soon as it reads them: a negative count or one the file cannot
// hold would have it ask for more memory than exists, or overflow its
// arithmetic into a short array that the vertices then run past. Each item
// takes at least a byte of the file.
bool SoundCount(std::string_view entity, int code, const char* value, uint64_t fileBytes) {
  const bool count = (entity == "LWPOLYLINE" && code == 90) || (entity == "SPLINE" && code >= 72 && code <= 74) ||
                     (entity == "LEADER" && code == 76);
  if (!count) return true;
  const long long n = std::strtoll(value, nullptr, 10);
  return n >= 0 && static_cast<uint64_t>(n) <= std::min<uint64_t>(fileBytes, INT_MAX / 4);
}
}  // namespace

void CDxfGroupReader::NewLibrary() { m_pDxf = LibraryOfVersion(m_Track.libVersion); }

bool CDxfGroupReader::ParseCode(const char* line, int* code) {
  // Digits and at most one point; an empty line is code 0.
  int points = 0, digits = 0, value = 0;
  for (const char* p = line; *p; ++p) {
    if (*p == '.') {
      if (++points > 1) return false;
    } else if (*p < '0' || *p > '9') {
      return false;
    } else if (!points && ++digits <= 9) {
      value = value * 10 + (*p - '0');
    }
  }
  // Short codes are read on the way; anything longer as the runtime reads it.
  *code = digits <= 9 ? value : platform::AtoI(line);
  return true;
}

CString CDxfGroupReader::Decode(const std::string& bytes) const {
  return CString(platform::FromMultiByte(bytes, m_Track.utf8 ? CP_UTF8 : CP_ACP).c_str());
}

BOOL CDxfGroupReader::ScanExtents(const CString& path, double& minNorth, double& minEast, double& maxNorth,
                                  double& maxEast) {
  enum { None, ExtMin, ExtMax } reading = None;
  if (m_Reader.IsOpen()) m_Reader.Close();
  if (!m_Reader.Open(path)) return FALSE;
  m_nFileLength = m_Reader.GetFileSizeKB();
  minNorth = minEast = maxNorth = maxEast = 0;
  double x = 0, y = 0;
  bool haveMin = false, haveMax = false;
  // A variable's values are complete when the next variable, an entity or
  // the end of the section begins.
  auto commit = [&]() -> bool {
    if (reading == ExtMin && !haveMin) {
      minNorth = y;
      minEast = x;
      haveMin = true;
      return haveMax;
    }
    if (reading == ExtMax && !haveMax) {
      maxNorth = y;
      maxEast = x;
      haveMax = true;
      return haveMin;
    }
    return false;
  };
  while (m_Reader.ReadLine(m_szCode, kLineCapacity) && m_Reader.ReadLine(m_szValue, kLineCapacity)) {
    if (std::strcmp(m_szValue, "ENDSEC") == 0) return commit() ? TRUE : FALSE;
    int code = 0;
    if (!ParseCode(m_szCode, &code)) {
      m_Reader.ReadLine(m_szCode, kLineCapacity);
      continue;
    }
    if (code == 10) {
      x = platform::AtoF(m_szValue);
    } else if (code == 20) {
      y = platform::AtoF(m_szValue);
    } else if (code == 0 || code == 9) {
      if (commit()) return TRUE;
      if (m_szValue[0] == '$') {
        if (std::strcmp(m_szValue, "$EXTMIN") == 0)
          reading = ExtMin;
        else if (std::strcmp(m_szValue, "$EXTMAX") == 0)
          reading = ExtMax;
      } else {
        reading = None;
      }
    }
  }
  if (m_Reader.IsOpen()) m_Reader.Close();
  return FALSE;
}

unsigned CDxfGroupReader::TrackGroup(TrackState& t, int code, const char* value, DL_Dxf& library) {
  switch (code) {
    case 0:
      t.reported = std::move(t.current);
      t.current.Clear();
      t.current.type = value;
      t.variable.clear();
      return kReportedChanged;
    case 9:
      t.variable = value;
      return 0;
    case 1:
      if (t.variable != "$ACADVER") return 0;
      t.utf8 = std::strcmp(value, "AC1021") >= 0;
      return kUtf8Changed;
    case 2:
      // The dimension's block is named before the library reports it.
      return t.current.type == "DIMENSION" ? static_cast<unsigned>(kDimensionBlock) : 0u;
    case 11:
      t.current.has11 = true;
      return 0;
    case 21:
      t.current.has21 = true;
      return 0;
    case 50:
      t.current.has50 = true;
      return 0;
    case 70:
      t.current.code70 = platform::AtoI(value);
      return 0;
    case 74:
      t.current.has74 = true;
      t.current.code74 = platform::AtoI(value);
      return 0;
    case 92:
      t.current.code92 = platform::AtoI(value);
      return 0;
    case 72:
      if (Trimmed(t.current.type.c_str()) != "HATCH") return 0;
      if (t.current.code92 & 2) return kBulgeFlag;
      return platform::AtoI(value) == 2 ? static_cast<unsigned>(kArcEdge) : 0u;
    case 999:
      if (std::strncmp(value, "dxflib", 6) != 0) return 0;
      t.libVersion = library.getLibVersion(std::strlen(value) > 7 ? value + 7 : "");
      return kLibVersionChanged;
    default:
      return 0;
  }
}

unsigned CDxfGroupReader::Track(int code, const char* value, CMap_DXF* callbacks) {
  const unsigned changed = TrackGroup(m_Track, code, value, *m_pDxf);
  if ((changed & kDimensionBlock) && callbacks) callbacks->SetDimBlk(Decode(value));
  return changed;
}

void CDxfGroupReader::Feed(DL_Dxf& library, GroupBuffer& buffer, std::istream& stream, DL_CreationInterface* callbacks,
                           unsigned tracked, int code, const char* value) {
  // In a polyline path 72 only says whether bulges follow, yet dxflib takes
  // it for the type of the edge whose vertices came before it (2 made an arc
  // of them, of no centre, radius or direction): the path stays a polyline.
  buffer.Set(code, (tracked & kBulgeFlag) ? "0" : value);
  stream.clear();
  library.readDxfGroups(stream, callbacks);
  // dxflib leaves an arc edge's direction unset until its 73 and drops an
  // edge that never brings one: the edge starts out clockwise, as an absent
  // flag reads elsewhere, and a 73 that follows still decides.
  if (tracked & kArcEdge) {
    buffer.Set(73, "0");
    stream.clear();
    library.readDxfGroups(stream, callbacks);
  }
}

void CDxfGroupReader::ReadAheadLoop() {
  using Block = ReadAhead::Block;
  using Step = ReadAhead::Step;
  ReadAhead& a = *m_pAhead;
  char code[kLineCapacity + 1];
  char value[kLineCapacity + 1];
  char skipped[kLineCapacity + 1];
  DL_Dxf versions;  // reads the version of a library comment
  TrackState track = a.initial;
  // Past these sizes an entity or a history is not kept, and the blocks
  // after it continue their run.
  constexpr size_t kKept = 65536;
  // The entity being read, and the histories of the kinds whose data the
  // library carries over: LWPOLYLINE (POLYLINE shortens its vertex count
  // too), SPLINE, LEADER, HATCH.
  enum { kPolyline, kSpline, kLeader, kHatch, kKinds, kOldPolyline = kKinds };
  ReadAhead::Groups entity, history[kKinds];
  bool entityKept = true, historyKept[kKinds] = {true, true, true, true};
  int kind = -1;
  unsigned counts = 0;
  auto complete = [&] {
    switch (kind) {
      case kPolyline:
        return (counts & 1) != 0;  // 90
      case kSpline:
        return counts == 7;  // 72, 73, 74
      case kLeader:
        return (counts & 1) != 0;  // 76
      case kHatch:
        return (counts & 1) != 0;  // 92 or 93 restarts the loops
      default:
        return false;
    }
  };
  auto note = [&](int groupCode) {
    if ((kind == kPolyline && groupCode == 90) || (kind == kLeader && groupCode == 76) ||
        (kind == kHatch && (groupCode == 92 || groupCode == 93)) || (kind == kSpline && groupCode == 72))
      counts |= 1;
    else if (kind == kSpline && groupCode == 73)
      counts |= 2;
    else if (kind == kSpline && groupCode == 74)
      counts |= 4;
  };
  auto finishEntity = [&] {
    const int h = kind == kOldPolyline ? kPolyline : kind;
    if (h >= 0) {
      if (kind != kOldPolyline && complete()) {
        history[h] = entity;
        historyKept[h] = entityKept;
      } else if (historyKept[h]) {
        historyKept[h] = entityKept && history[h].Size() + entity.Size() <= kKept;
        if (historyKept[h]) history[h].Append(entity);
      }
    }
    entity.Clear();
    entityKept = true;
    kind = -1;
    counts = 0;
  };
  bool variables = false;    // a header variable or library comment in the block
  bool startsFresh = false;  // the block starts a run of its own
  auto take = [&]() -> Block* {
    std::unique_lock<std::mutex> lock(a.mutex);
    a.changed.wait(lock, [&] { return a.quit || !a.free.empty(); });
    if (a.quit) return nullptr;
    Block* b = a.free.front();
    a.free.pop_front();
    return b;
  };
  auto publish = [&](Block* b, bool last) {
    b->fresh = startsFresh && !variables;
    std::lock_guard<std::mutex> lock(a.mutex);
    a.queue.push_back(b);
    if (last) a.readerDone = true;
    a.changed.notify_all();
  };
  try {
    Block* b = take();
    if (!b) return;
    b->start = track;
    long long seq = 0;
    for (bool more = true; more;) {
      Step step;
      if (!m_Reader.ReadLine(code, kLineCapacity) || !m_Reader.ReadLine(value, kLineCapacity)) {
        step.kind = Step::Nothing;
      } else if (ParseCode(code, &step.code)) {
        step.kind = SoundCount(Trimmed(track.current.type.c_str()), step.code, value, m_Reader.m_nFileLength)
                        ? Step::Group
                        : Step::Refused;
      } else {
        step.kind = Step::BadCode;
        m_Reader.ReadLine(skipped, kLineCapacity);
      }
      step.open = m_Reader.IsOpen();
      step.positionKB = m_Reader.GetPositionKB();
      more = step.open;
      const bool boundary = step.kind == Step::Group && step.code == 0;
      const bool full = b->steps.size() >= a.hard || ReadAhead::kText - b->used < ReadAhead::kStepRoom;
      const bool enough = b->steps.size() >= a.soft || b->used >= ReadAhead::kSoftText;
      if (full || (enough && boundary)) {
        const bool fresh = boundary && entityKept && std::all_of(historyKept, historyKept + kKinds, [](bool k) { return k; });
        publish(b, false);
        b = take();
        if (!b) return;
        b->seq = ++seq;
        b->start = track;
        if (fresh) {
          for (const ReadAhead::Groups& h : history) b->prefix.Append(h);
          b->prefix.Append(entity);
        }
        startsFresh = fresh;
        variables = false;
      }
      if (step.kind == Step::Group) {
        const size_t length = std::strlen(value);
        std::memcpy(b->text.get() + b->used, value, length + 1);
        step.value = static_cast<unsigned>(b->used);
        b->used += length + 1;
        TrackGroup(track, step.code, value, versions);
        if (step.code == 0 || step.code == 9) {
          finishEntity();
          const std::string_view t = step.code == 0 ? Trimmed(value) : std::string_view();
          kind = t == "LWPOLYLINE" ? kPolyline
                 : t == "SPLINE"   ? kSpline
                 : t == "LEADER"   ? kLeader
                 : t == "HATCH"    ? kHatch
                 : t == "POLYLINE" ? kOldPolyline
                                   : -1;
        } else {
          note(step.code);
        }
        // A library comment changes the library's version, not the entity.
        if (step.code != 999) {
          if (entity.Size() < kKept)
            entity.Add(step.code, value, length);
          else
            entityKept = false;
        }
        if (step.code == 9 || step.code == 999) variables = true;
      }
      b->steps.push_back(step);
    }
    publish(b, true);
  } catch (...) {
    std::lock_guard<std::mutex> lock(a.mutex);
    a.failed = true;
    a.changed.notify_all();
  }
}

void CDxfGroupReader::ParserLoop(int id) {
  using Block = ReadAhead::Block;
  ReadAhead& a = *m_pAhead;
  Recorder recorder;
  GroupBuffer buffer;
  std::istream stream(&buffer);
  TrackState track;
  std::unique_ptr<DL_Dxf> library;
  // One group as `ReadGroup` hands it over, with the reader's own view
  // recorded beside the library's reports.
  auto feed = [&](int code, const char* value) {
    const unsigned changed = TrackGroup(track, code, value, *library);
    if (changed & kReportedChanged)
      recorder.Reader([g = track.reported](CDxfGroupReader& r, CMap_DXF*) { r.m_Track.reported = g; });
    if (changed & kUtf8Changed) recorder.Reader([u = track.utf8](CDxfGroupReader& r, CMap_DXF*) { r.m_Track.utf8 = u; });
    if (changed & kLibVersionChanged)
      recorder.Reader([v = track.libVersion](CDxfGroupReader& r, CMap_DXF*) { r.m_Track.libVersion = v; });
    if (changed & kDimensionBlock)
      recorder.Reader([n = std::string(value)](CDxfGroupReader& r, CMap_DXF* c) {
        if (c) c->SetDimBlk(r.Decode(n));
      });
    Feed(*library, buffer, stream, &recorder, changed, code, value);
    if (code == 0)
      recorder.Reader([](CDxfGroupReader& r, CMap_DXF* c) {
        if (c) c->EntityReported(r.m_Track.reported);
      });
  };
  std::vector<std::vector<Recorder::Event>> spent;
  try {
    for (;;) {
      Block* b = nullptr;
      spent.clear();
      {
        std::unique_lock<std::mutex> lock(a.mutex);
        spent.swap(a.spent[static_cast<size_t>(id)]);
        a.changed.wait(lock, [&] {
          if (a.quit || a.failed) return true;
          for (Block* q : a.queue)
            if (!q->assigned && (q->fresh || q->seq == 0)) return (b = q) != nullptr;
          return false;
        });
        if (a.quit || a.failed) return;
        b->assigned = true;
        b->parser = id;
      }
      spent.clear();
      // A run of its own: its library is brought up to date, unrecorded, by
      // the groups the reader kept for it; the end of the entity before the
      // block is reported by this run, when the block's first group comes.
      library = LibraryOfVersion(b->start.libVersion);
      track = b->start;
      recorder.Restart();
      recorder.events = &b->events;
      recorder.muted = true;
      for (const auto& [code, offset] : b->prefix.items) feed(code, b->prefix.text.c_str() + offset);
      recorder.muted = false;
      for (;;) {
        recorder.events = &b->events;
        char* const text = b->text.get();
        for (size_t i = 0; i < b->steps.size(); ++i) {
          const ReadAhead::Step& s = b->steps[i];
          if (s.kind != ReadAhead::Step::Group) continue;
          recorder.step = static_cast<unsigned>(i);
          feed(s.code, text + s.value);
        }
        const long long following = b->seq + 1;
        spent.clear();
        std::unique_lock<std::mutex> lock(a.mutex);
        b->parsed = true;
        a.changed.notify_all();
        spent.swap(a.spent[static_cast<size_t>(id)]);
        Block* n = nullptr;
        a.changed.wait(lock, [&] { return a.quit || a.failed || (n = a.Find(following)) != nullptr || a.readerDone; });
        if (a.quit || a.failed) return;
        if (!n || n->fresh) break;
        n->assigned = true;
        n->parser = id;
        b = n;
      }
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(a.mutex);
    a.failed = true;
    a.changed.notify_all();
  }
}

BOOL CDxfGroupReader::StartReadAhead() {
  const int count = ParserCount();
  if (count <= 0) return FALSE;
  // One parsing thread would only add the recording to the library's work:
  // the importing thread then runs the library itself.
  const int parsers = count >= 2 ? count : 0;
  const int groups = g_blockGroups.load();
  try {
    m_pAhead = std::make_unique<ReadAhead>(parsers, groups > 0 ? static_cast<size_t>(groups) : 8192);
    m_pAhead->initial = m_Track;
    // The parsers first: until the reader runs, nothing has been read, and
    // the lines can still be read in turn.
    for (int i = 0; i < parsers; ++i) m_pAhead->workers.emplace_back(&CDxfGroupReader::ParserLoop, this, i);
    m_pAhead->reader = std::thread(&CDxfGroupReader::ReadAheadLoop, this);
  } catch (const std::exception&) {
    StopReadAhead();
    m_pAhead.reset();
    return FALSE;
  }
  m_nAheadPos = 0;
  return TRUE;
}

void CDxfGroupReader::StopReadAhead() {
  if (!m_pAhead) return;
  {
    std::lock_guard<std::mutex> lock(m_pAhead->mutex);
    m_pAhead->quit = true;
    m_pAhead->changed.notify_all();
  }
  if (m_pAhead->reader.joinable()) m_pAhead->reader.join();
  for (std::thread& t : m_pAhead->workers)
    if (t.joinable()) t.join();
}

BOOL CDxfGroupReader::TakeReadAhead(CMap_DXF* callbacks, int* errors) {
  ReadAhead& a = *m_pAhead;
  if (!a.current || a.next == a.current->steps.size()) {
    std::unique_lock<std::mutex> lock(a.mutex);
    if (a.current) {
      ReadAhead::Block* done = a.current;
      a.current = nullptr;
      a.queue.pop_front();
      done->steps.clear();
      done->used = 0;
      done->fresh = done->assigned = done->parsed = false;
      done->prefix.Clear();
      if (done->parser >= 0) a.spent[static_cast<size_t>(done->parser)].push_back(std::move(done->events));
      done->events.clear();
      done->parser = -1;
      a.free.push_back(done);
      a.changed.notify_all();
    }
    auto ready = [&] { return !a.queue.empty() && (a.parsers == 0 || a.queue.front()->parsed); };
    a.changed.wait(lock, [&] { return a.failed || ready(); });
    if (!ready()) {
      if (errors) ++*errors;
      return FALSE;
    }
    a.current = a.queue.front();
    a.next = 0;
    a.event = 0;
  }
  ReadAhead::Block& b = *a.current;
  const ReadAhead::Step& step = b.steps[a.next];
  if (a.parsers == 0) {
    // The library runs here, on the groups as they were read.
    if (step.kind == ReadAhead::Step::Group) {
      const char* value = b.text.get() + step.value;
      const unsigned tracked = Track(step.code, value, callbacks);
      Feed(*m_pDxf, m_Buffer, m_Stream, callbacks, tracked, step.code, value);
      if (step.code == 0 && callbacks) callbacks->EntityReported(m_Track.reported);
    }
  } else {
    while (a.event < b.events.size() && b.events[a.event].step == a.next) b.events[a.event++].apply(*this, callbacks);
  }
  ++a.next;
  if ((step.kind == ReadAhead::Step::BadCode || step.kind == ReadAhead::Step::Refused) && errors) ++*errors;
  m_nAheadPos = step.positionKB;
  return step.open ? TRUE : FALSE;
}

BOOL CDxfGroupReader::ReadGroup(const CString& path, CMap_DXF* callbacks, int* errors) {
  if (m_bStop.load()) {
    StopReadAhead();
    if (m_Reader.IsOpen()) m_Reader.Close();
    return FALSE;
  }
  if (m_pAhead) return TakeReadAhead(callbacks, errors);
  if (!m_Reader.IsOpen() && !m_Reader.Open(path)) {
    if (errors) ++*errors;
    return FALSE;
  }
  if (m_Reader.ReadLine(m_szCode, kLineCapacity) && m_Reader.ReadLine(m_szValue, kLineCapacity)) {
    if (ParseCode(m_szCode, &m_nCode)) {
      if (SoundCount(Trimmed(m_Track.current.type.c_str()), m_nCode, m_szValue, m_Reader.m_nFileLength)) {
        const unsigned tracked = Track(m_nCode, m_szValue, callbacks);
        Feed(*m_pDxf, m_Buffer, m_Stream, callbacks, tracked, m_nCode, m_szValue);
        if (m_nCode == 0 && callbacks) callbacks->EntityReported(m_Track.reported);
      } else if (errors) {
        ++*errors;
      }
    } else {
      if (errors) ++*errors;
      // Regain the pairing of code and value lines.
      m_Reader.ReadLine(m_szCode, kLineCapacity);
    }
  }
  return m_Reader.IsOpen();
}

BOOL CDxfGroupReader::Import(const CString& path, CMap_DXF* callbacks, HWND progress) {
  NewLibrary();
  int errors = 0;
  m_nLoadPos = 0;
  m_bStop = false;
  m_nFailures = 0;
  m_Track.utf8 = false;
  m_Track.variable.clear();
  m_Track.current.Clear();
  m_Track.reported.Clear();
  if (m_Reader.IsOpen()) m_Reader.Close();
  if (progress) {
    ::SendMessage(progress, kProgressMessage, reinterpret_cast<WPARAM>(path.GetString()), 1);
    ::SendMessage(progress, kProgressMessage, 0, 0);
  }
  // The helper threads end with the import, whatever ends it.
  struct AheadGuard {
    CDxfGroupReader* reader;
    ~AheadGuard() {
      reader->StopReadAhead();
      reader->m_pAhead.reset();
    }
  } guard{this};
  // Without room for the helper threads the lines are read in turn.
  if (m_Reader.Open(path)) StartReadAhead();
  int last = 0;
  for (;;) {
    const BOOL more = ReadGroup(path, callbacks, &errors);
    m_nLoadPos = m_pAhead ? m_nAheadPos : m_Reader.GetPositionKB();
    if (m_nFileLength > 0 && progress) {
      const int percent = static_cast<int>(m_nLoadPos * 100.0 / m_nFileLength);
      if (percent > last) {
        ::SendMessage(progress, kProgressMessage, static_cast<WPARAM>(percent), 0);
        last = percent;
      }
    }
    if (!more) break;
  }
  errors += m_nFailures.exchange(0);
  if (errors > 0) {
    std::cerr << "DXF Filter: There have been " << errors
              << " errors. The drawing might be incomplete / incorrect.\n";
    return FALSE;
  }
  return TRUE;
}
