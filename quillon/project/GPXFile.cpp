/*
 * Streams a GPX document to disk as it is built: the file object owns the open track, the track
 * owns its open segment, and the segment owns the one pending point. Each object keeps its start
 * tag or point text in m_Text and writes it only when the next sibling begins or it ends, so a
 * point's elevation and time can still be added after AddPoint returns. Ending runs from the
 * inside out (point, segment, track, then the closing gpx tag), and repeated End calls do nothing.
 */
#include "project/GPXFile.h"

// Example: A&B<1 becomes A&amp;B&lt;1.
CString EscapeMarkup(const CString& text) {
  CString out;
  out.Preallocate(text.GetLength() + 8);
  for (int i = 0; i < text.GetLength(); ++i) {
    char16_t c = text[i];
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

void CGPXElement::AppendElement(CString name, CString value) {
  m_Text.AppendFormat(u"<%s>%s</%s>", name, EscapeMarkup(value), name);
}

CGPXTrackPoint::CGPXTrackPoint(double latitude, double longitude) {
  m_Text.Format(u"<trkpt lat=\"%.8f\" lon=\"%.8f\">", latitude, longitude);
}

void CGPXTrackPoint::WriteEle(double elevation) {
  if (elevation == -777.0) return;
  CString v;
  v.Format(u"%.7f", elevation);
  AppendElement(u"ele", v);
}

void CGPXTrackPoint::WriteTime(CString time) {
  if (!time.IsEmpty()) AppendElement(u"time", time);
}

CGPXTrackSegment::~CGPXTrackSegment() {
  End();
  delete m_pPoint;
}

void CGPXTrackSegment::FlushPoint() {
  if (!m_pPoint) return;
  m_pPoint->m_Text += u"</trkpt>\n";
  m_pFile->WriteText(m_pPoint->m_Text);
  delete m_pPoint;
  m_pPoint = nullptr;
}

// The returned point stays valid only until the next AddPoint or End, which write it out and
// delete it.
CGPXTrackPoint* CGPXTrackSegment::AddPoint(double latitude, double longitude) {
  FlushPoint();
  m_pPoint = new CGPXTrackPoint(latitude, longitude);
  return m_pPoint;
}

void CGPXTrackSegment::End() {
  if (m_bEnded) return;
  m_bEnded = true;
  FlushPoint();
  m_Text += u"</trkseg>\n";
  m_pFile->WriteText(m_Text);
  m_Text.Empty();
}

CGPXTrack::CGPXTrack(CGPXFile* file) : m_pFile(file) { m_Text = u"<trk>"; }

CGPXTrack::~CGPXTrack() {
  End();
  delete m_pSegment;
}

CGPXTrackSegment* CGPXTrack::BeginSegment() {
  if (m_pSegment) {
    m_pSegment->End();
    delete m_pSegment;
    m_pSegment = nullptr;
  } else {
    // On the first segment the track's start tag and any name from WriteName go out now, so a name
    // written after this point never reaches the file.
    m_Text += u"\n";
    m_pFile->WriteText(m_Text);
    m_Text.Empty();
  }
  m_pSegment = new CGPXTrackSegment(m_pFile);
  m_pSegment->m_Text = u"<trkseg>\n";
  m_pFile->WriteText(m_pSegment->m_Text);
  m_pSegment->m_Text.Empty();
  return m_pSegment;
}

void CGPXTrack::End() {
  if (m_bEnded) return;
  m_bEnded = true;
  if (m_pSegment) {
    m_pSegment->End();
  } else if (!m_Text.IsEmpty()) {
    m_Text += u"\n";
    m_pFile->WriteText(m_Text);
  }
  m_Text.Empty();
  m_pFile->WriteText(u"</trk>\n");
}

CGPXFile::CGPXFile(CString path, CString creator, double minLatitude, double minLongitude, double maxLatitude,
                   double maxLongitude) {
  m_pStream = std::fopen(platform::MapDevicePath(path).c_str(), "wb");
  if (!m_pStream) throw Error{u"Error while opening file"};
  WriteText(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
  CString head;
  head.Format(u"<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"%s\">\n",
              EscapeMarkup(creator));
  WriteText(head);
  // Bounds are written only when both spans are nonzero; a single point, whose minimum equals its
  // maximum, gets no metadata.
  if (minLatitude != maxLatitude && minLongitude != maxLongitude) {
    CString meta;
    meta.Format(u"<metadata>\n<bounds minlat=\"%.11f\" minlon=\"%.11f\" maxlat=\"%.11f\" maxlon=\"%.11f\"/>\n"
                u"</metadata>\n",
                minLatitude, minLongitude, maxLatitude, maxLongitude);
    WriteText(meta);
  }
}

CGPXFile::~CGPXFile() { Close(); }

void CGPXFile::BeginTrack() {
  if (m_pTrack) {
    m_pTrack->End();
    delete m_pTrack;
  }
  m_pTrack = new CGPXTrack(this);
}

void CGPXFile::WriteName(CString name) {
  if (m_pTrack) m_pTrack->AppendElement(u"name", name);
}

void CGPXFile::Close() {
  if (!m_pStream) return;
  // The track is ended before the closing gpx tag so that its end tags land inside the document.
  if (m_pTrack) {
    m_pTrack->End();
    delete m_pTrack;
    m_pTrack = nullptr;
  }
  WriteText(u"</gpx>\n");
  std::fclose(m_pStream);
  m_pStream = nullptr;
}

void CGPXFile::WriteText(const CString& text) {
  // Text is converted on each call and written unbuffered; after Close nothing more reaches the
  // file.
  if (!m_pStream) return;
  std::string bytes = text.ToUtf8();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), m_pStream);
}
