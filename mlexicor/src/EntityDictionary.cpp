/*
 * Converts the feature dictionary between its in-memory form and the xdic records that xdic::Read
 * and xdic::Write handle. Load reads a file and appends one CEntity per record feature, with
 * attributes rebuilt by FromRecord. Save builds records from every non-null feature and attribute
 * with ToRecord and writes them out. TakeOver moves another dictionary's features in, replacing
 * the current ones. GetAt and RemoveAt check the index and return null or FALSE when it is out of
 * range.
 */
#include "EntityDictionary.h"

#include "model/DictionaryFile.h"

namespace {

// The shared fields are always copied. The first dynamic cast that succeeds picks which
// kind-specific part of the record is filled, and the other parts keep their defaults.
xdic::Attribute ToRecord(const CEntityAttribute& a) {
  xdic::Attribute r;
  r.name = a.strName;
  r.type = a.nType;
  r.note = a.strNote;
  r.enterCreate = a.nEnterCreate;
  r.enterUpdate = a.nEnterUpdate;
  if (const auto* m = dynamic_cast<const CEntityAttribute_Menu*>(&a)) {
    for (INT_PTR i = 0; i < m->arrItems.GetSize(); ++i) r.menu.items.push_back(m->arrItems[i]);
    r.menu.defaultText = m->strDefault;
    r.menu.useDefault = m->bUseDefault;
    r.menu.allowEdit = m->bAllowEdit;
  } else if (const auto* n = dynamic_cast<const CEntityAttribute_Numeric*>(&a)) {
    // The braced list fills the record's fields in declaration order, so its order must follow the
    // xdic struct. The same holds for the other braced assignments here and in Load.
    r.numeric = {n->nDecimalDigits, n->bUseMin,  n->dMin,    n->bUseMax,       n->dMax,
                 n->bUseDefault,    n->dDefault, n->strUnit, n->bAutoIncrease, n->dStep};
  } else if (const auto* t = dynamic_cast<const CEntityAttribute_Text*>(&a)) {
    r.text = {t->nLength, t->bUseDefault, t->strDefault, t->bAutoIncrease, t->nStep};
  } else if (const auto* d = dynamic_cast<const CEntityAttribute_DateTime*>(&a)) {
    r.dateTime = {d->nFormat, d->bAutoGetCreate, d->bAutoGetUpdate};
  } else if (const auto* f = dynamic_cast<const CEntityAttribute_File*>(&a)) {
    r.file.fileName = f->strFileName;
  } else if (const auto* s = dynamic_cast<const CEntityAttribute_Separator*>(&a)) {
    r.separator = {s->strDefault, s->bUseDefault};
  } else if (const auto* c = dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(&a)) {
    for (INT_PTR i = 0; i < c->arrItems.GetSize(); ++i)
      r.stepMenu.items.push_back({c->arrItems[i].strParent, c->arrItems[i].strValue, c->arrItems[i].nStep});
    r.stepMenu.allowEdit = c->bAllowEdit;
    r.stepMenu.totalStep = c->nTotalStep;
    // Always copies five titles, one per cascade level.
    for (int i = 0; i < 5; ++i) r.stepMenu.titles[i] = c->strStepTitle[i];
  }
  return r;
}

std::shared_ptr<CEntityAttribute> FromRecord(const xdic::Attribute& r) {
  // The record type chooses the class. A type CreateByType does not know gives null, and then no
  // field is read.
  std::shared_ptr<CEntityAttribute> a = CEntityAttribute::CreateByType(r.type);
  if (!a) return nullptr;
  a->strName = r.name;
  a->strNote = r.note;
  a->nEnterCreate = r.enterCreate;
  a->nEnterUpdate = r.enterUpdate;
  // The casts run in the same order as in ToRecord, so a record is read back through the same
  // branch that wrote it.
  if (auto* m = dynamic_cast<CEntityAttribute_Menu*>(a.get())) {
    for (const CString& item : r.menu.items) m->arrItems.Add(item);
    m->strDefault = r.menu.defaultText;
    m->bUseDefault = r.menu.useDefault;
    m->bAllowEdit = r.menu.allowEdit;
  } else if (auto* n = dynamic_cast<CEntityAttribute_Numeric*>(a.get())) {
    n->nDecimalDigits = r.numeric.decimalDigits;
    n->bUseMin = r.numeric.useMin;
    n->dMin = r.numeric.min;
    n->bUseMax = r.numeric.useMax;
    n->dMax = r.numeric.max;
    n->bUseDefault = r.numeric.useDefault;
    n->dDefault = r.numeric.defaultValue;
    n->strUnit = r.numeric.unit;
    n->bAutoIncrease = r.numeric.autoIncrease;
    n->dStep = r.numeric.step;
  } else if (auto* t = dynamic_cast<CEntityAttribute_Text*>(a.get())) {
    t->nLength = r.text.length;
    t->bUseDefault = r.text.useDefault;
    t->strDefault = r.text.defaultText;
    t->bAutoIncrease = r.text.autoIncrease;
    t->nStep = r.text.step;
  } else if (auto* d = dynamic_cast<CEntityAttribute_DateTime*>(a.get())) {
    d->nFormat = r.dateTime.format;
    d->bAutoGetCreate = r.dateTime.autoGetCreate;
    d->bAutoGetUpdate = r.dateTime.autoGetUpdate;
  } else if (auto* f = dynamic_cast<CEntityAttribute_File*>(a.get())) {
    f->strFileName = r.file.fileName;
  } else if (auto* s = dynamic_cast<CEntityAttribute_Separator*>(a.get())) {
    s->strDefault = r.separator.defaultText;
    s->bUseDefault = r.separator.useDefault;
  } else if (auto* c = dynamic_cast<CEntityAttribute_StepRelationShipMenu*>(a.get())) {
    // Each entry keeps its parent text and step, which the cascade dialog uses to filter its
    // levels.
    for (const xdic::StepEntry& e : r.stepMenu.items) c->arrItems.Add(StepMenuItem{e.parent, e.text, e.step});
    c->bAllowEdit = r.stepMenu.allowEdit;
    c->nTotalStep = r.stepMenu.totalStep;
    for (int i = 0; i < 5; ++i) c->strStepTitle[i] = r.stepMenu.titles[i];
  }
  return a;
}

}  // namespace

BOOL CEntityDictionary::Load(CString path) {
  xdic::Dictionary d;
  // On a read failure the version, tip and features stay as they were.
  if (!xdic::Read(path, d)) return FALSE;
  strVersion = d.version;
  strTip = d.tip;
  // Features are appended to those already held. A loaded object is handed to another dictionary
  // with TakeOver.
  for (const xdic::Feature& f : d.features) {
    auto e = std::make_shared<CEntity>();
    e->strName = f.name;
    e->strNote = f.note;
    e->nType = f.type;
    e->StylePoint = {f.point.fontName, f.point.index, f.point.color, f.point.size};
    e->StyleLine = {f.line.style, f.line.color, f.line.width};
    e->StylePlane = {f.plane.outlineStyle, f.plane.outlineColor, f.plane.outlineWidth, f.plane.fillStyle,
                     f.plane.fillColor};
    e->strLabel1 = f.label1;
    e->strLabel2 = f.label2;
    for (const xdic::Attribute& a : f.attributes) e->AddAttribute(FromRecord(a));
    m_Entities.push_back(std::move(e));
  }
  return TRUE;
}

BOOL CEntityDictionary::Save(CString path) const {
  xdic::Dictionary d;
  d.version = strVersion;
  d.tip = strTip;
  for (const auto& e : m_Entities) {
    // Null features and null attributes are left out of the file.
    if (!e) continue;
    xdic::Feature f;
    f.name = e->strName;
    f.note = e->strNote;
    f.type = e->nType;
    f.point = {e->StylePoint.strFontName, e->StylePoint.nIndex, e->StylePoint.clrPoint, e->StylePoint.nSize};
    f.line = {e->StyleLine.nStyle, e->StyleLine.clrLine, e->StyleLine.nWidth};
    f.plane = {e->StylePlane.nOutlineStyle, e->StylePlane.clrOutline, e->StylePlane.nOutlineWidth,
               e->StylePlane.nFillStyle, e->StylePlane.clrFill};
    f.label1 = e->strLabel1;
    f.label2 = e->strLabel2;
    for (const auto& a : e->m_Attributes)
      if (a) f.attributes.push_back(ToRecord(*a));
    d.features.push_back(std::move(f));
  }
  // The result is whatever xdic::Write reports.
  return xdic::Write(path, d);
}

void CEntityDictionary::TakeOver(CEntityDictionary& loaded) {
  // The current features are dropped before those of loaded are moved in, and loaded is left
  // empty.
  m_Entities.clear();
  strVersion = loaded.strVersion;
  strTip = loaded.strTip;
  for (auto& e : loaded.m_Entities) m_Entities.push_back(std::move(e));
  loaded.m_Entities.clear();
}

std::shared_ptr<CEntity> CEntityDictionary::GetAt(int index) const {
  // An out-of-range index gives null, which callers such as the copy dialog check for.
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_Entities[static_cast<size_t>(index)];
}

void CEntityDictionary::Add(std::shared_ptr<CEntity> entity) { m_Entities.push_back(std::move(entity)); }

BOOL CEntityDictionary::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return FALSE;
  // Later features move down by one, so an index held from before the removal may now point to the
  // next feature.
  m_Entities.erase(m_Entities.begin() + index);
  return TRUE;
}
