// CGPXFile: a streaming GPX 1.1 writer (tracks of segments of points). Each
// point is held as text only until the next one arrives; the document never
// sits in memory. Text is written as UTF-8 with LF line ends; names and other
// texts are escaped as markup requires.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/afx.h"

class CGPXFile;

class CGPXElement {
 public:
  virtual ~CGPXElement() = default;
  // Appends <name>value</name> to the pending text (value escaped).
  void AppendElement(CString name, CString value);
  CString m_Text;
};

class CGPXTrackPoint : public CGPXElement {
 public:
  CGPXTrackPoint(double latitude, double longitude);
  // -777.0 means "no elevation".
  void WriteEle(double elevation);
  void WriteTime(CString time);
};

class CGPXTrackSegment : public CGPXElement {
 public:
  explicit CGPXTrackSegment(CGPXFile* file) : m_pFile(file) {}
  ~CGPXTrackSegment() override;
  CGPXTrackPoint* AddPoint(double latitude, double longitude);
  void End();
  CGPXTrackPoint* m_pPoint = nullptr;

 private:
  void FlushPoint();
  CGPXFile* m_pFile;
  bool m_bEnded = false;
};

class CGPXTrack : public CGPXElement {
 public:
  explicit CGPXTrack(CGPXFile* file);
  ~CGPXTrack() override;
  CGPXTrackSegment* BeginSegment();
  void End();
  CGPXTrackSegment* m_pSegment = nullptr;

 private:
  CGPXFile* m_pFile;
  bool m_bEnded = false;
};

class CGPXFile {
 public:
  struct Error {
    CString message;
  };

  // Opens the file and writes the head; throws Error when it cannot be opened.
  CGPXFile(CString path, CString creator, double minLatitude, double minLongitude, double maxLatitude,
           double maxLongitude);
  ~CGPXFile();
  CGPXFile(const CGPXFile&) = delete;
  CGPXFile& operator=(const CGPXFile&) = delete;

  void BeginTrack();
  void WriteName(CString name);
  void Close();
  void WriteText(const CString& text);

  CGPXTrack* m_pTrack = nullptr;

 private:
  FILE* m_pStream = nullptr;
};

// Markup escaping of & < > " (and ') for element text and attribute values.
CString EscapeMarkup(const CString& text);
