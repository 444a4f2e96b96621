/*
 * Converts the feature dictionary between its in-memory objects (CEntity types holding
 * CEntityAttribute subclasses) and the xdic record structures that xdic::Read and xdic::Write load
 * and store. Each direction goes through two helpers: a feature converter that copies the head,
 * the three style blocks and the labels, and an attribute converter that copies the shared head
 * and then the one block belonging to the attribute's kind. Load runs records through FromRecord
 * and appends the results. Save runs the non-null entities through ToRecord. The dictionary owns
 * the entities it builds and deletes them in its destructor.
 */
#include "gis/EntityDictionary.h"

#include "model/DictionaryFile.h"

namespace {

// Copies the head fields, then fills only the block of the first kind test that matches, in the
// order written here. Every other block of the record keeps whatever xdic::Attribute gives it by
// default.
xdic::Attribute ToRecord(const CEntityAttribute& a) {
  xdic::Attribute r;
  r.name = a.m_Head.ATTRIBUTE_NAME;
  r.type = a.m_Head.ATTRIBUTE_TYPE;
  r.note = a.m_Head.ATTRIBUTE_NOTE;
  r.enterCreate = a.m_Head.ATTRIBUTE_ENTER_CREATE;
  r.enterUpdate = a.m_Head.ATTRIBUTE_ENTER_UPDATE;
  // An attribute made without its kind's class writes the kind's defaults.
  if (const auto* m = dynamic_cast<const CEntityAttribute_Menu*>(&a)) {
    for (INT_PTR i = 0; i < m->MENU_ARRAY.GetSize(); ++i) r.menu.items.push_back(m->MENU_ARRAY[i]);
    r.menu.defaultText = m->MENU_DEFAULT;
    r.menu.useDefault = m->MENU_USEDEFAULT;
    r.menu.allowEdit = m->MENU_ALLOWEDIT;
  } else if (const auto* n = dynamic_cast<const CEntityAttribute_Numeric*>(&a)) {
    // These blocks are filled by position, so the order of these members must match the field
    // order of the xdic struct.
    r.numeric = {n->NUMERIC_DECIMALDIGITS, n->NUMERIC_USEMIN,     n->NUMERIC_MIN,
                 n->NUMERIC_USEMAX,        n->NUMERIC_MAX,        n->NUMERIC_USEDEFAULT,
                 n->NUMERIC_DEFAULT,       n->NUMERIC_UNIT,       n->NUMERIC_AUTOINCREASE,
                 n->NUMERIC_AUTOINCREASE_SETP};
  } else if (const auto* t = dynamic_cast<const CEntityAttribute_Text*>(&a)) {
    r.text = {t->TEXT_LENGTH, t->TEXT_USEDEFAULT, t->TEXT_DEFAULT, t->TEXT_AUTOINCREASE, t->TEXT_AUTOINCREASE_SETP};
  } else if (const auto* d = dynamic_cast<const CEntityAttribute_DateTime*>(&a)) {
    r.dateTime = {d->DATE_FORMAT, d->DATE_AUTOGET_CREATE, d->DATE_AUTOGET_UPDATE};
  } else if (const auto* f = dynamic_cast<const CEntityAttribute_File*>(&a)) {
    r.file.fileName = f->FILE_FILENAME;
  } else if (const auto* s = dynamic_cast<const CEntityAttribute_Separator*>(&a)) {
    r.separator = {s->SEPARATOR_DEFAULT, s->SEPARATOR_USEDEFAULT};
  } else if (const auto* c = dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(&a)) {
    for (INT_PTR i = 0; i < c->m_Items.GetSize(); ++i)
      r.stepMenu.items.push_back({c->m_Items[i].Parent, c->m_Items[i].Text, c->m_Items[i].Step});
    r.stepMenu.allowEdit = c->STEPRELATIONSHIPMENU_ALLOWEDIT;
    r.stepMenu.totalStep = c->STEPRELATIONSHIPMENU_TOTALSTEP;
    // Five titles are copied, one for each of steps 0 to 4, whatever totalStep holds.
    for (int i = 0; i < 5; ++i) r.stepMenu.titles[i] = c->STEPRELATIONSHIPMENU_STEPTITLE[i];
  }
  return r;
}

// The object comes from CreateByType(r.type), so the type field is not copied here. Each
// static_cast below relies on CreateByType returning the subclass that matches the code. DATE and
// TIME both use the DateTime block, and any unlisted code gets only the head fields.
CEntityAttribute* FromRecord(const xdic::Attribute& r) {
  CEntityAttribute* a = CEntityAttribute::CreateByType(r.type);
  a->m_Head.ATTRIBUTE_NAME = r.name;
  a->m_Head.ATTRIBUTE_NOTE = r.note;
  a->m_Head.ATTRIBUTE_ENTER_CREATE = r.enterCreate;
  a->m_Head.ATTRIBUTE_ENTER_UPDATE = r.enterUpdate;
  switch (r.type) {
    case ATTRIBUTE_TYPE_MENU: {
      auto* m = static_cast<CEntityAttribute_Menu*>(a);
      for (const CString& item : r.menu.items) m->MENU_ARRAY.Add(item);
      m->MENU_DEFAULT = r.menu.defaultText;
      m->MENU_USEDEFAULT = r.menu.useDefault;
      m->MENU_ALLOWEDIT = r.menu.allowEdit;
      break;
    }
    case ATTRIBUTE_TYPE_NUMERIC: {
      auto* n = static_cast<CEntityAttribute_Numeric*>(a);
      n->NUMERIC_DECIMALDIGITS = r.numeric.decimalDigits;
      n->NUMERIC_USEMIN = r.numeric.useMin;
      n->NUMERIC_MIN = r.numeric.min;
      n->NUMERIC_USEMAX = r.numeric.useMax;
      n->NUMERIC_MAX = r.numeric.max;
      n->NUMERIC_USEDEFAULT = r.numeric.useDefault;
      n->NUMERIC_DEFAULT = r.numeric.defaultValue;
      n->NUMERIC_UNIT = r.numeric.unit;
      n->NUMERIC_AUTOINCREASE = r.numeric.autoIncrease;
      n->NUMERIC_AUTOINCREASE_SETP = r.numeric.step;
      break;
    }
    case ATTRIBUTE_TYPE_TEXT: {
      auto* t = static_cast<CEntityAttribute_Text*>(a);
      t->TEXT_LENGTH = r.text.length;
      t->TEXT_USEDEFAULT = r.text.useDefault;
      t->TEXT_DEFAULT = r.text.defaultText;
      t->TEXT_AUTOINCREASE = r.text.autoIncrease;
      t->TEXT_AUTOINCREASE_SETP = r.text.step;
      break;
    }
    case ATTRIBUTE_TYPE_DATE:
    case ATTRIBUTE_TYPE_TIME: {
      auto* d = static_cast<CEntityAttribute_DateTime*>(a);
      d->DATE_FORMAT = r.dateTime.format;
      d->DATE_AUTOGET_CREATE = r.dateTime.autoGetCreate;
      d->DATE_AUTOGET_UPDATE = r.dateTime.autoGetUpdate;
      break;
    }
    case ATTRIBUTE_TYPE_FILE:
      static_cast<CEntityAttribute_File*>(a)->FILE_FILENAME = r.file.fileName;
      break;
    case ATTRIBUTE_TYPE_SEPARATOR: {
      auto* s = static_cast<CEntityAttribute_Separator*>(a);
      s->SEPARATOR_DEFAULT = r.separator.defaultText;
      s->SEPARATOR_USEDEFAULT = r.separator.useDefault;
      break;
    }
    case ATTRIBUTE_TYPE_STEPMENU: {
      auto* c = static_cast<CEntityAttribute_StepRelationShipMenu*>(a);
      // Step entries are appended in record order and keep their parent, text and step values as
      // stored.
      for (const xdic::StepEntry& e : r.stepMenu.items) c->m_Items.Add(StepMenuItem{e.parent, e.text, e.step});
      c->STEPRELATIONSHIPMENU_ALLOWEDIT = r.stepMenu.allowEdit;
      c->STEPRELATIONSHIPMENU_TOTALSTEP = r.stepMenu.totalStep;
      for (int i = 0; i < 5; ++i) c->STEPRELATIONSHIPMENU_STEPTITLE[i] = r.stepMenu.titles[i];
      break;
    }
    default:
      break;
  }
  return a;
}

// Null attribute entries are skipped, so the record can hold fewer attributes than m_Attributes.
// For example, entries {A, null, B} are written as two attributes, A then B.
xdic::Feature ToRecord(const CEntity& e) {
  xdic::Feature f;
  f.name = e.m_Head.EntityName;
  f.note = e.m_Head.Note;
  f.type = e.m_Head.Type;
  f.point = {e.StylePoint.strFontName, e.StylePoint.nIndex, e.StylePoint.clrPoint, e.StylePoint.nSize};
  f.line = {e.StyleLine.nStyle, e.StyleLine.clrLine, e.StyleLine.nWidth};
  f.plane = {e.StylePlane.nOutlineStyle, e.StylePlane.clrOutline, e.StylePlane.nOutlineWidth,
             e.StylePlane.nFillStyle, e.StylePlane.clrFill};
  f.label1 = e.LABEL1;
  f.label2 = e.LABEL2;
  for (INT_PTR i = 0; i < e.m_Attributes.GetSize(); ++i)
    if (const CEntityAttribute* a = e.m_Attributes[i]) f.attributes.push_back(ToRecord(*a));
  return f;
}

// Builds a new entity whose attributes are in record order. The pointer goes to Load, which stores
// it in m_Entities.
CEntity* FromRecord(const xdic::Feature& f) {
  auto* e = new CEntity;
  e->m_Head.EntityName = f.name;
  e->m_Head.Note = f.note;
  e->m_Head.Type = f.type;
  e->StylePoint = {f.point.fontName, f.point.index, f.point.color, f.point.size};
  e->StyleLine = {f.line.style, f.line.color, f.line.width};
  e->StylePlane = {f.plane.outlineStyle, f.plane.outlineColor, f.plane.outlineWidth, f.plane.fillStyle,
                   f.plane.fillColor};
  e->LABEL1 = f.label1;
  e->LABEL2 = f.label2;
  for (const xdic::Attribute& a : f.attributes) e->m_Attributes.Add(FromRecord(a));
  return e;
}

}  // namespace

CEntityDictionary::~CEntityDictionary() {
  // Deleting a null entry does nothing, so the null entries the header allows need no check here.
  for (INT_PTR i = 0; i < m_Entities.GetSize(); ++i) delete m_Entities[i];
}

// xdic::Read caps the count at kMaxEntities. On failure it returns before any member is touched.
// Existing entities stay, so loading two files, or one file twice, leaves all their types in the
// array. m_Name is neither read nor changed.
BOOL CEntityDictionary::Load(CString path) {
  xdic::Dictionary d;
  if (!xdic::Read(path, d, kMaxEntities)) return FALSE;
  m_Version = d.version;
  m_Tip = d.tip;
  for (const xdic::Feature& f : d.features) m_Entities.Add(FromRecord(f));
  return TRUE;
}

// Writes only m_Version, m_Tip and the non-null entities in array order. m_Name is not written.
BOOL CEntityDictionary::Save(CString path) {
  xdic::Dictionary d;
  d.version = m_Version;
  d.tip = m_Tip;
  for (INT_PTR i = 0; i < m_Entities.GetSize(); ++i)
    if (const CEntity* e = m_Entities[i]) d.features.push_back(ToRecord(*e));
  return xdic::Write(path, d);
}
