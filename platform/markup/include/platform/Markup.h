// CMarkup: the XML document class of all settings, coordinate-system and
// dictionary files, on pugixml, with its cursor model:
//
// - a parent position, a main position among the parent's child elements and
//   a child position among the main element's children;
// - FindElem/FindChildElem search forward from the current position among
//   siblings and leave every position unchanged when nothing is found (files
//   are read in written order: an element out of order is "missing");
// - IntoElem makes the main position the parent, OutOfElem goes back.
//
// Documents are UTF-8 (no byte-order mark) or, when the declaration says so,
// GB2312/GBK. The document text is written one element per line with CR LF.
#pragma once

#include <memory>

#include "platform/CString.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class CMarkup {
 public:
  enum MarkupNodeFlags {
    MNF_WITHCDATA = 0x01,
    MNF_WITHNOLINES = 0x02,
    MNF_WITHXHTMLSPACE = 0x04,
    MNF_WITHREFS = 0x08,
    MNF_WITHNOEND = 0x10,
    MNF_ESCAPEQUOTES = 0x100,
  };

  CMarkup();
  explicit CMarkup(LPCTSTR doc);
  CMarkup(const CMarkup& other);
  CMarkup& operator=(const CMarkup& other);
  ~CMarkup();

  // Document
  bool SetDoc(LPCTSTR doc);
  bool SetDoc(const CString& doc) { return SetDoc(doc.GetString()); }
  CString GetDoc() const;
  // FALSE (and an empty document) when the file is missing or not well formed.
  bool Load(LPCTSTR path);
  // Written to a temporary file that then replaces the old one.
  bool Save(LPCTSTR path);
  bool IsWellFormed() const;
  CString GetError() const { return error_; }

  // Navigation
  bool FindElem(LPCTSTR name = nullptr);
  bool FindChildElem(LPCTSTR name = nullptr);
  bool IntoElem();
  bool OutOfElem();
  void ResetPos();
  void ResetMainPos();
  void ResetChildPos();

  // Reading
  CString GetTagName() const;
  CString GetChildTagName() const;
  CString GetData() const;
  CString GetChildData() const;
  CString GetAttrib(LPCTSTR name) const;
  CString GetChildAttrib(LPCTSTR name) const;
  CString GetAttribName(int index) const;
  CString GetSubDoc() const;
  CString GetChildSubDoc() const;

  // Writing
  bool AddElem(LPCTSTR name, LPCTSTR data = nullptr, int flags = 0);
  bool AddElem(LPCTSTR name, int data, int flags = 0);
  bool InsertElem(LPCTSTR name, LPCTSTR data = nullptr, int flags = 0);
  bool InsertElem(LPCTSTR name, int data, int flags = 0);
  bool AddChildElem(LPCTSTR name, LPCTSTR data = nullptr, int flags = 0);
  bool AddChildElem(LPCTSTR name, int data, int flags = 0);
  bool InsertChildElem(LPCTSTR name, LPCTSTR data = nullptr, int flags = 0);
  bool InsertChildElem(LPCTSTR name, int data, int flags = 0);
  bool AddSubDoc(LPCTSTR subDoc);
  bool AddChildSubDoc(LPCTSTR subDoc);
  bool RemoveElem();
  bool RemoveChildElem();
  bool SetData(LPCTSTR data, int flags = 0);
  bool SetData(int data);
  bool SetChildData(LPCTSTR data, int flags = 0);
  bool SetChildData(int data);
  bool SetAttrib(LPCTSTR name, LPCTSTR value);
  bool SetAttrib(LPCTSTR name, int value);
  bool SetChildAttrib(LPCTSTR name, LPCTSTR value);
  bool SetChildAttrib(LPCTSTR name, int value);

  static CString EscapeText(LPCTSTR text, int flags = 0);
  static CString UnescapeText(LPCTSTR text);

 private:
  struct Cursor;
  bool Parse(const std::string& utf8);
  bool Add(LPCTSTR name, LPCTSTR data, int flags, bool child, bool before);
  bool AddSub(LPCTSTR subDoc, bool child);
  void CopyFrom(const CMarkup& other);

  std::unique_ptr<pugi::xml_document> doc_;
  std::unique_ptr<Cursor> pos_;
  CString error_;
  bool wellFormed_ = true;
};
