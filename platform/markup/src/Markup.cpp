/*
 * Implements CMarkup over a pugixml document. Text is converted between UTF-16 CString and UTF-8
 * at every boundary. It is parsed with declarations, comments, processing instructions and the
 * doctype kept, and written back by the serializer defined here. The Cursor holds three node
 * handles into doc_: parent, main and child. Navigation only moves these handles, while the
 * writing members insert or remove nodes next to them and then move main or child. Load chooses a
 * decoding from a byte-order mark or a GB-family encoding in the declaration, and Save re-encodes
 * the same way through a side file renamed over the target.
 */
#include "platform/Markup.h"

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/DevicePath.h"

// A null main makes the next FindElem start at the parent's first child. A null child does the
// same for main's children.
struct CMarkup::Cursor {
  pugi::xml_node parent;  // the document node at the top level
  pugi::xml_node main;
  pugi::xml_node child;
};

namespace {

// Keeping comments, PIs and the doctype as nodes lets Write reproduce them when the document is
// read back or saved.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                 pugi::parse_pi | pugi::parse_doctype;

// A null pointer converts as empty text.
std::string U8(LPCTSTR s) { return platform::ToUtf8(s ? s : u""); }
CString W(const char* s) { return CString::FromUtf8(s ? s : ""); }

// Used by Add and AddSub to keep the document to a single root element.
bool HasElementChild(const pugi::xml_node& n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return true;
  return false;
}

bool NameMatches(const pugi::xml_node& n, LPCTSTR name) {
  if (n.type() != pugi::node_element) return false;
  // A null, empty or "*" name matches any element. Other names are compared as UTF-8 with the
  // element name, case-sensitively.
  if (!name || !*name || (name[0] == u'*' && name[1] == 0)) return true;
  return U8(name) == n.name();
}

// The element after 'from' among the parent's children (the first one when
// 'from' is empty) whose name matches.
pugi::xml_node FindFrom(const pugi::xml_node& parent, const pugi::xml_node& from, LPCTSTR name) {
  // Starting after 'from' lets repeated FindElem calls step through same-named siblings in
  // document order.
  pugi::xml_node n = from ? from.next_sibling() : parent.first_child();
  for (; n; n = n.next_sibling())
    if (NameMatches(n, name)) return n;
  return pugi::xml_node();
}

// Quotes become entities only in attribute values, where a quote would end the value. In element
// text they are written as they are.
void AppendEscaped(std::string& out, const char* s, bool attribute) {
  for (; *s; ++s) {
    switch (*s) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      case '\'':
        out += attribute ? "&apos;" : "'";
        break;
      default:
        out += *s;
    }
  }
}

void AppendCData(std::string& out, const char* s) {
  // "]]>" cannot stand inside one section: split it across two.
  std::string v(s);
  out += "<![CDATA[";
  size_t p = 0, q;
  while ((q = v.find("]]>", p)) != std::string::npos) {
    out.append(v, p, q + 2 - p);
    out += "]]><![CDATA[";
    p = q + 2;
  }
  out.append(v, p, std::string::npos);
  out += "]]>";
}

// Also true for an element with no children at all.
bool OnlyText(const pugi::xml_node& e) {
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) return false;
  return true;
}

// Each node is written on its own line ending in CR LF. The exception is the text of a text-only
// element, which stays on the element's line, as in <a>text</a>. Node types not listed are
// skipped.
void Write(std::string& out, const pugi::xml_node& n) {
  const char* eol = "\r\n";
  switch (n.type()) {
    case pugi::node_declaration:
    case pugi::node_pi:
      out += "<?";
      out += n.name();
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        AppendEscaped(out, a.value(), true);
        out += '"';
      }
      // A PI's content follows its name, while a declaration carries only attributes.
      if (n.type() == pugi::node_pi && *n.value()) {
        out += ' ';
        out += n.value();
      }
      out += "?>";
      out += eol;
      return;
    case pugi::node_comment:
      out += "<!--";
      out += n.value();
      out += "-->";
      out += eol;
      return;
    case pugi::node_doctype:
      out += "<!DOCTYPE ";
      out += n.value();
      out += ">";
      out += eol;
      return;
    case pugi::node_pcdata:
      AppendEscaped(out, n.value(), false);
      out += eol;
      return;
    case pugi::node_cdata:
      AppendCData(out, n.value());
      out += eol;
      return;
    case pugi::node_element:
      break;
    default:
      return;
  }
  out += '<';
  out += n.name();
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    AppendEscaped(out, a.value(), true);
    out += '"';
  }
  // An element is self-closed when it has no children, or when its only child is a single empty
  // text node.
  bool empty = !n.first_child() || (OnlyText(n) && n.first_child().type() == pugi::node_pcdata &&
                                     !*n.first_child().value() && !n.first_child().next_sibling());
  if (empty) {
    out += "/>";
    out += eol;
    return;
  }
  out += '>';
  // A text-only element writes its text inline with no added line breaks, so the data reads back
  // unchanged. Element or mixed content goes one node per line.
  if (OnlyText(n)) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_cdata)
        AppendCData(out, c.value());
      else
        AppendEscaped(out, c.value(), false);
    }
  } else {
    out += eol;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) Write(out, c);
  }
  out += "</";
  out += n.name();
  out += '>';
  out += eol;
}

std::string Serialize(const pugi::xml_node& root) {
  std::string out;
  // The document node has no markup of its own, so only its children are written. Any other node
  // is written whole, which is what GetSubDoc relies on.
  if (root.type() == pugi::node_document) {
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) Write(out, c);
  } else {
    Write(out, root);
  }
  return out;
}

// The text of an element: its character data and CDATA sections.
CString DataOf(const pugi::xml_node& e) {
  if (!e) return CString();
  std::string s;
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return CString::FromUtf8(s);
}

bool SetDataOf(pugi::xml_node e, LPCTSTR data, int flags) {
  if (!e) return false;
  // An element holding other elements keeps them: CMarkup refuses there too.
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return false;
  while (e.first_child()) e.remove_child(e.first_child());
  std::string v = U8(data);
  // Empty data leaves the element with no children, which Write then self-closes.
  if (v.empty()) return true;
  // MNF_WITHCDATA stores the data as a CDATA section instead of escaped text.
  pugi::xml_node t = e.append_child((flags & CMarkup::MNF_WITHCDATA) ? pugi::node_cdata : pugi::node_pcdata);
  return t.set_value(v.c_str());
}

std::string Upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// The encoding named in the declaration at the start of a byte document.
std::string DeclaredEncoding(const std::string& bytes) {
  size_t end = bytes.find("?>");
  // The encoding is read only when the bytes begin exactly with "<?xml", with no mark or leading
  // space. The search stays before the first "?>".
  if (bytes.compare(0, 5, "<?xml") != 0 || end == std::string::npos) return std::string();
  std::string head = bytes.substr(0, end);
  size_t p = head.find("encoding");
  if (p == std::string::npos) return std::string();
  p = head.find_first_of("\"'", p);
  if (p == std::string::npos) return std::string();
  // Either quote may open the value, and the same quote closes it. For example, encoding='gbk'
  // gives "GBK".
  size_t q = head.find(head[p], p + 1);
  if (q == std::string::npos) return std::string();
  return Upper(head.substr(p + 1, q - p - 1));
}

bool IsChineseEncoding(const std::string& upper) {
  // Every name listed here is read through CP_GBK by Load and written back the same way by Save.
  return upper == "GB2312" || upper == "GBK" || upper == "GB18030" || upper == "CP936" || upper == "X-GBK";
}

std::string IntText(int v) {
  // 16 bytes hold any 32-bit int with its sign and terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

// Index path of a node from the document, for copying positions.
std::vector<int> PathOf(pugi::xml_node n) {
  // Each index counts all earlier siblings of any node type, not only elements, so the path fits
  // only a document with the same node list, such as a fresh copy. Example: the second child of
  // the root element, with a declaration before the root, gives {1, 1}.
  std::vector<int> path;
  while (n && n.parent()) {
    int i = 0;
    for (pugi::xml_node s = n.parent().first_child(); s != n; s = s.next_sibling()) ++i;
    path.insert(path.begin(), i);
    n = n.parent();
  }
  return path;
}

// Returns a null node when an index runs past the children, so a position that does not exist maps
// to no position.
pugi::xml_node NodeAt(pugi::xml_node root, const std::vector<int>& path) {
  pugi::xml_node n = root;
  for (int i : path) {
    n = n.first_child();
    for (int k = 0; k < i && n; ++k) n = n.next_sibling();
    if (!n) return pugi::xml_node();
  }
  return n;
}

}  // namespace

CMarkup::CMarkup() : doc_(std::make_unique<pugi::xml_document>()), pos_(std::make_unique<Cursor>()) { ResetPos(); }

// The result of SetDoc is dropped. A failure stays visible through GetError and IsWellFormed.
CMarkup::CMarkup(LPCTSTR doc) : CMarkup() { SetDoc(doc); }

CMarkup::CMarkup(const CMarkup& other) : CMarkup() { CopyFrom(other); }

CMarkup& CMarkup::operator=(const CMarkup& other) {
  // Self-copy is skipped because CopyFrom starts by resetting doc_ from the source document.
  if (this != &other) CopyFrom(other);
  return *this;
}

CMarkup::~CMarkup() = default;

void CMarkup::CopyFrom(const CMarkup& other) {
  // reset copies the whole tree, but the source's handles still point into the source document.
  // That is why the cursor is mapped through index paths below.
  doc_->reset(*other.doc_);
  error_ = other.error_;
  wellFormed_ = other.wellFormed_;
  auto map = [&](const pugi::xml_node& n) { return n ? NodeAt(*doc_, PathOf(n)) : pugi::xml_node(); };
  pos_->parent = map(other.pos_->parent);
  // The document node maps by an empty path to *doc_. The fallback keeps the cursor at the top
  // level should the source parent not map.
  if (!pos_->parent) pos_->parent = *doc_;
  pos_->main = map(other.pos_->main);
  pos_->child = map(other.pos_->child);
}

bool CMarkup::Parse(const std::string& utf8) {
  // Every parse starts from an empty document and a reset cursor, so a failed parse leaves no old
  // nodes behind.
  doc_->reset();
  ResetPos();
  error_.Empty();
  // Empty text is accepted as an empty document, the state a document being built starts from.
  if (utf8.empty()) {
    wellFormed_ = true;
    return true;
  }
  pugi::xml_parse_result r = doc_->load_buffer(utf8.data(), utf8.size(), kParseFlags, pugi::encoding_utf8);
  int roots = 0;
  for (pugi::xml_node c = doc_->first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ++roots;
  // pugixml reports a prolog with no element as status_no_document_element but keeps the parsed
  // nodes.
  bool prologOnly = r.status == pugi::status_no_document_element && doc_->first_child();
  if ((r || prologOnly) && roots == 0) {
    // A prolog alone (the declaration a writer starts with) is kept, but it
    // is not a well-formed document yet.
    error_ = u"no root element";
    wellFormed_ = false;
    return false;
  }
  // Malformed text and a second root element both empty the document. The message comes from
  // pugixml or names the second root.
  if (!r || roots > 1) {
    error_ = CString::FromUtf8(r ? "more than one root element" : r.description());
    doc_->reset();
    ResetPos();
    wellFormed_ = false;
    return false;
  }
  wellFormed_ = true;
  return true;
}

bool CMarkup::SetDoc(LPCTSTR doc) { return Parse(U8(doc)); }

CString CMarkup::GetDoc() const { return CString::FromUtf8(Serialize(*doc_)); }

// A prolog-only or empty document has no document element. So it is not well formed even when
// wellFormed_ is true, as it is after parsing empty text.
bool CMarkup::IsWellFormed() const { return wellFormed_ && doc_->document_element(); }

bool CMarkup::Load(LPCTSTR path) {
  std::ifstream in(platform::MapDevicePath(path), std::ios::binary);
  if (!in) {
    doc_->reset();
    ResetPos();
    error_ = u"file not found";
    wellFormed_ = false;
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    doc_->reset();
    ResetPos();
    error_ = u"empty file";
    wellFormed_ = false;
    return false;
  }
  std::string utf8;
  // A UTF-8 byte-order mark is dropped. A UTF-16 little-endian mark leads to pairing the bytes low
  // byte first, and an odd trailing byte is dropped by the integer division.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    utf8 = bytes.substr(3);
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
             static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string w((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < w.size(); ++i)
      w[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                   (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    utf8 = platform::ToUtf8(w);
  } else if (IsChineseEncoding(DeclaredEncoding(bytes))) {
    utf8 = platform::ToUtf8(platform::FromMultiByte(bytes, CP_GBK));
  } else {
    utf8 = bytes;
  }
  // Unlike SetDoc, a prolog-only file is discarded here, leaving an empty document.
  if (!Parse(utf8)) {
    doc_->reset();
    ResetPos();
    return false;
  }
  return true;
}

bool CMarkup::Save(LPCTSTR path) {
  std::string text = Serialize(*doc_);
  // Only a declaration that is the very first node decides the output encoding. Otherwise the
  // UTF-8 text is written without a byte-order mark.
  pugi::xml_node decl = doc_->first_child();
  if (decl && decl.type() == pugi::node_declaration &&
      IsChineseEncoding(Upper(decl.attribute("encoding").value()))) {
    text = platform::ToMultiByte(platform::FromUtf8(text), CP_GBK);
  }
  std::filesystem::path target = platform::MapDevicePath(path);
  std::filesystem::path tmp = target;
  // The side file sits beside the target. The target keeps its old content until the rename
  // succeeds.
  tmp += ".saving";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // If the write or flush fails, the side file is removed and the target is left as it was.
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Navigation

void CMarkup::ResetPos() {
  // At the top level the parent is the document node itself, which is what OutOfElem tests for.
  pos_->parent = *doc_;
  pos_->main = pugi::xml_node();
  pos_->child = pugi::xml_node();
}

void CMarkup::ResetMainPos() {
  pos_->main = pugi::xml_node();
  pos_->child = pugi::xml_node();
}

void CMarkup::ResetChildPos() { pos_->child = pugi::xml_node(); }

bool CMarkup::FindElem(LPCTSTR name) {
  pugi::xml_node found = FindFrom(pos_->parent, pos_->main, name);
  // On a miss the cursor is unchanged, so a later search still starts from the old main position.
  // A new main element clears the child position.
  if (!found) return false;
  pos_->main = found;
  pos_->child = pugi::xml_node();
  return true;
}

bool CMarkup::FindChildElem(LPCTSTR name) {
  // With no main position the first element becomes it, as CMarkup does.
  if (!pos_->main && !FindElem()) return false;
  // The search runs among main's children, starting after the current child.
  pugi::xml_node found = FindFrom(pos_->main, pos_->child, name);
  if (!found) return false;
  pos_->child = found;
  return true;
}

bool CMarkup::IntoElem() {
  if (!pos_->main) return false;
  pos_->parent = pos_->main;
  // The old child becomes main, so the next FindElem continues after it. With no child, FindElem
  // starts from the first child.
  pos_->main = pos_->child;
  pos_->child = pugi::xml_node();
  return true;
}

bool CMarkup::OutOfElem() {
  // Refused at the top level. Going up makes the old main the child, so FindChildElem continues
  // after it.
  if (!pos_->parent || pos_->parent.type() == pugi::node_document) return false;
  pos_->child = pos_->main;
  pos_->main = pos_->parent;
  pos_->parent = pos_->parent.parent();
  return true;
}

// ---------------------------------------------------------------------------
// Reading

CString CMarkup::GetTagName() const { return pos_->main ? W(pos_->main.name()) : CString(); }
CString CMarkup::GetChildTagName() const { return pos_->child ? W(pos_->child.name()) : CString(); }
CString CMarkup::GetData() const { return DataOf(pos_->main); }
CString CMarkup::GetChildData() const { return DataOf(pos_->child); }

CString CMarkup::GetAttrib(LPCTSTR name) const {
  // A missing attribute reads as empty text, the same as an empty attribute.
  return pos_->main ? W(pos_->main.attribute(U8(name).c_str()).value()) : CString();
}
CString CMarkup::GetChildAttrib(LPCTSTR name) const {
  return pos_->child ? W(pos_->child.attribute(U8(name).c_str()).value()) : CString();
}

CString CMarkup::GetAttribName(int index) const {
  if (!pos_->main || index < 0) return CString();
  pugi::xml_attribute a = pos_->main.first_attribute();
  // The index counts attributes in document order. An index past the end gives empty text.
  for (int i = 0; i < index && a; ++i) a = a.next_attribute();
  return a ? W(a.name()) : CString();
}

CString CMarkup::GetSubDoc() const {
  // Serialized with CR LF line ends, in the same way as GetDoc.
  return pos_->main ? CString::FromUtf8(Serialize(pos_->main)) : CString();
}
CString CMarkup::GetChildSubDoc() const {
  return pos_->child ? CString::FromUtf8(Serialize(pos_->child)) : CString();
}

// ---------------------------------------------------------------------------
// Writing

bool CMarkup::Add(LPCTSTR name, LPCTSTR data, int flags, bool child, bool before) {
  std::string tag = U8(name);
  if (tag.empty()) return false;
  // child chooses the level. Either the new node goes among main's children with the child
  // position as anchor, or among the parent's children with main as anchor.
  pugi::xml_node parent = child ? pos_->main : pos_->parent;
  pugi::xml_node at = child ? pos_->child : pos_->main;
  if (!parent) return false;
  // A document has one root element.
  if (parent.type() == pugi::node_document && HasElementChild(parent)) return false;
  pugi::xml_node made;
  // Example: with main on the second of three siblings, AddElem puts the new element third and
  // InsertElem puts it second. With no anchor, they go last and first.
  if (before)
    made = at ? parent.insert_child_before(pugi::node_element, at) : parent.prepend_child(pugi::node_element);
  else
    made = at ? parent.insert_child_after(pugi::node_element, at) : parent.append_child(pugi::node_element);
  if (!made) return false;
  made.set_name(tag.c_str());
  // A failure to set the data does not fail the add. Empty data leaves the new element empty.
  if (data && *data) SetDataOf(made, data, flags);
  if (child) {
    pos_->child = made;
  } else {
    pos_->main = made;
    pos_->child = pugi::xml_node();
  }
  // Adding the first root element makes a prolog-only document well formed.
  wellFormed_ = true;
  return true;
}

bool CMarkup::AddElem(LPCTSTR name, LPCTSTR data, int flags) { return Add(name, data, flags, false, false); }
bool CMarkup::AddElem(LPCTSTR name, int data, int flags) {
  // The integer is formatted as decimal text and passed as UTF-16, so it takes the same path as
  // string data.
  return Add(name, platform::FromUtf8(IntText(data)).c_str(), flags, false, false);
}
bool CMarkup::InsertElem(LPCTSTR name, LPCTSTR data, int flags) { return Add(name, data, flags, false, true); }
bool CMarkup::InsertElem(LPCTSTR name, int data, int flags) {
  return Add(name, platform::FromUtf8(IntText(data)).c_str(), flags, false, true);
}
bool CMarkup::AddChildElem(LPCTSTR name, LPCTSTR data, int flags) { return Add(name, data, flags, true, false); }
bool CMarkup::AddChildElem(LPCTSTR name, int data, int flags) {
  return Add(name, platform::FromUtf8(IntText(data)).c_str(), flags, true, false);
}
bool CMarkup::InsertChildElem(LPCTSTR name, LPCTSTR data, int flags) { return Add(name, data, flags, true, true); }
bool CMarkup::InsertChildElem(LPCTSTR name, int data, int flags) {
  return Add(name, platform::FromUtf8(IntText(data)).c_str(), flags, true, true);
}

bool CMarkup::AddSub(LPCTSTR subDoc, bool child) {
  pugi::xml_document sub;
  std::string text = U8(subDoc);
  // Only default flags apply, so comments and declarations in the text are dropped and only its
  // root element is copied.
  if (!sub.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
  pugi::xml_node root = sub.document_element();
  if (!root) return false;
  pugi::xml_node parent = child ? pos_->main : pos_->parent;
  pugi::xml_node at = child ? pos_->child : pos_->main;
  if (!parent) return false;
  if (parent.type() == pugi::node_document && HasElementChild(parent)) return false;
  // Unlike Add, the copy always goes after the anchor, or last when there is none.
  pugi::xml_node made = at ? parent.insert_copy_after(root, at) : parent.append_copy(root);
  if (!made) return false;
  if (child) {
    pos_->child = made;
  } else {
    pos_->main = made;
    pos_->child = pugi::xml_node();
  }
  return true;
}

bool CMarkup::AddSubDoc(LPCTSTR subDoc) { return AddSub(subDoc, false); }
bool CMarkup::AddChildSubDoc(LPCTSTR subDoc) { return AddSub(subDoc, true); }

bool CMarkup::RemoveElem() {
  if (!pos_->main) return false;
  pugi::xml_node gone = pos_->main;
  // The main position moves back to the previous element, as CMarkup does.
  pugi::xml_node prev = gone.previous_sibling();
  while (prev && prev.type() != pugi::node_element) prev = prev.previous_sibling();
  // The previous element becomes main, so the next FindElem continues with the element that
  // followed the removed one. With no previous element, main is cleared and the search restarts at
  // the first.
  pos_->parent.remove_child(gone);
  pos_->main = prev;
  pos_->child = pugi::xml_node();
  return true;
}

bool CMarkup::RemoveChildElem() {
  if (!pos_->child) return false;
  pugi::xml_node gone = pos_->child;
  pugi::xml_node prev = gone.previous_sibling();
  while (prev && prev.type() != pugi::node_element) prev = prev.previous_sibling();
  pos_->main.remove_child(gone);
  // As with RemoveElem, the child position steps back so that FindChildElem resumes after the
  // removed element.
  pos_->child = prev;
  return true;
}

// Fails when main is missing or holds child elements.
bool CMarkup::SetData(LPCTSTR data, int flags) { return SetDataOf(pos_->main, data, flags); }
bool CMarkup::SetData(int data) { return SetDataOf(pos_->main, platform::FromUtf8(IntText(data)).c_str(), 0); }
bool CMarkup::SetChildData(LPCTSTR data, int flags) { return SetDataOf(pos_->child, data, flags); }
bool CMarkup::SetChildData(int data) {
  return SetDataOf(pos_->child, platform::FromUtf8(IntText(data)).c_str(), 0);
}

namespace {
bool SetAttr(pugi::xml_node e, LPCTSTR name, const std::string& value) {
  std::string n = U8(name);
  if (!e || n.empty()) return false;
  pugi::xml_attribute a = e.attribute(n.c_str());
  // An existing attribute is overwritten in place. A new one goes after the others.
  if (!a) a = e.append_attribute(n.c_str());
  return a.set_value(value.c_str());
}
}  // namespace

bool CMarkup::SetAttrib(LPCTSTR name, LPCTSTR value) { return SetAttr(pos_->main, name, U8(value)); }
bool CMarkup::SetAttrib(LPCTSTR name, int value) { return SetAttr(pos_->main, name, IntText(value)); }
bool CMarkup::SetChildAttrib(LPCTSTR name, LPCTSTR value) { return SetAttr(pos_->child, name, U8(value)); }
bool CMarkup::SetChildAttrib(LPCTSTR name, int value) { return SetAttr(pos_->child, name, IntText(value)); }

CString CMarkup::EscapeText(LPCTSTR text, int flags) {
  std::string out;
  // MNF_ESCAPEQUOTES decides whether quotes become entities. &, < and > always do.
  AppendEscaped(out, U8(text).c_str(), (flags & MNF_ESCAPEQUOTES) != 0);
  return CString::FromUtf8(out);
}

CString CMarkup::UnescapeText(LPCTSTR text) {
  // Wrapping the text in a dummy element lets pugixml resolve entity and character references.
  // Text that does not parse, such as a lone '&' or '<', is returned unchanged.
  std::string wrapped = "<x>" + U8(text) + "</x>";
  pugi::xml_document d;
  if (!d.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_utf8)) return CString(text);
  return CString::FromUtf8(d.document_element().text().get());
}
