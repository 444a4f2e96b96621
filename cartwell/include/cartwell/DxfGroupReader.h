// Reads a DXF drawing for the DXF map layer: a header pass for the
// drawing's extents, and a full pass that hands every group to dxflib's
// group processor, which reports the entities to the layer's callbacks.
//
// dxflib reads only from a stream, so the reader feeds it one group at a
// time through a small stream buffer: the groups come from the engine's own
// line reader, which gives the progress and lets the reader reject a
// malformed group code line (counted, one line skipped) before dxflib sees
// it. During an import the lines are read ahead on a second thread, in
// blocks of groups; further threads run the library over runs of blocks
// that start at independent entities, each recording what the library
// reports, and the importing thread replays those reports in file order.
#pragma once

#include <atomic>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "cartwell/TextFileReader.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CMap_DXF;
class DL_CreationInterface;
class DL_Dxf;

// What the reader saw of one entity's groups, beside what dxflib reports.
struct DxfEntityGroups {
  std::string type;  // the entity's group 0 value
  bool has50 = false, has11 = false, has21 = false;
  int code70 = 0;
  bool has74 = false;
  int code74 = 0;
  int code92 = 0;  // a HATCH's last boundary path type
  void Clear() { *this = DxfEntityGroups(); }
};

class CDxfGroupReader {
 public:
  CDxfGroupReader();
  ~CDxfGroupReader();
  CDxfGroupReader(const CDxfGroupReader&) = delete;
  CDxfGroupReader& operator=(const CDxfGroupReader&) = delete;

  // Header pass; extents in survey order (north = drawing Y, east = X).
  BOOL ScanExtents(const CString& path, double& minNorth, double& minEast, double& maxNorth, double& maxEast);
  BOOL Import(const CString& path, CMap_DXF* callbacks, HWND progress);
  // One group; TRUE while the line reader is still open.
  BOOL ReadGroup(const CString& path, CMap_DXF* callbacks, int* errors);
  // Ends a running import after the group being processed (any thread).
  void Stop() { m_bStop.store(true); }
  // Ends the running import as failed, like a malformed group.
  void Fail() {
    m_nFailures.fetch_add(1);
    m_bStop.store(true);
  }

  int GetLoadPos() const { return m_nLoadPos.load(); }
  int GetLength() const { return m_nFileLength.load(); }

  // The library version named by the last "999 dxflib ..." comment (0 until
  // one is read; kept across files).
  int GetLibVersion() const { return m_Track.libVersion; }
  // The groups of the entity dxflib is reporting now.
  const DxfEntityGroups& ReportedEntity() const { return m_Track.reported; }
  // Texts of AC1021 and later files are UTF-8, older ones the ANSI page.
  CString Decode(const std::string& bytes) const;
  bool IsUtf8() const { return m_Track.utf8; }

  // How the groups of an import are shared out: the number of threads that
  // run the library (0: the lines are read and processed in turn on the
  // importing thread; 1: they are read ahead on a second thread and the
  // importing thread runs the library) and the groups a block holds before
  // it is cut at the next entity. A negative count, or no group count,
  // restores the default. For tests.
  static void SetImportShape(int parsers, int blockGroups);

 private:
  class GroupBuffer : public std::streambuf {
   public:
    void Set(int code, const char* value);

   private:
    char m_Data[32 + 1100];
  };
  // What the reader itself follows of the groups, beside the library.
  struct TrackState {
    DxfEntityGroups current, reported;
    std::string variable;  // header variable being read
    bool utf8 = false;
    int libVersion = 0;
  };
  struct ReadAhead;
  class Recorder;

  void NewLibrary();
  unsigned Track(int code, const char* value, CMap_DXF* callbacks);
  // Follows one group; returns which of the reader's views it changed.
  static unsigned TrackGroup(TrackState& state, int code, const char* value, DL_Dxf& library);
  // Hands one group to the library, as TrackGroup's answer for it says.
  static void Feed(DL_Dxf& library, GroupBuffer& buffer, std::istream& stream, DL_CreationInterface* callbacks,
                   unsigned tracked, int code, const char* value);
  BOOL TakeReadAhead(CMap_DXF* callbacks, int* errors);
  BOOL StartReadAhead();
  void StopReadAhead();
  void ReadAheadLoop();
  void ParserLoop(int id);
  static bool ParseCode(const char* line, int* code);

  std::unique_ptr<DL_Dxf> m_pDxf;
  CTextFileReader m_Reader;
  char m_szCode[1025] = {0};
  int m_nCode = 0;
  char m_szValue[1025] = {0};
  std::atomic<int> m_nLoadPos{0};
  std::atomic<int> m_nFileLength{0};
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nFailures{0};
  TrackState m_Track;  // its library version is kept across files
  GroupBuffer m_Buffer;
  std::istream m_Stream;
  std::unique_ptr<ReadAhead> m_pAhead;  // only while an import runs
  int m_nAheadPos = 0;                  // position after the group taken last
};
