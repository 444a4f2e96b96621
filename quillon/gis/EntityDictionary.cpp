#include "gis/EntityDictionary.h"

#include "platform/Markup.h"

namespace {

const char16_t* const kTypeBlocks[] = {
    u"ATTRIBUTE_STYLE_MENU", u"ATTRIBUTE_STYLE_NUMERIC", u"ATTRIBUTE_STYLE_TEXT",
    u"ATTRIBUTE_STYLE_DATE", u"ATTRIBUTE_STYLE_TIME",    u"ATTRIBUTE_STYLE_FILE",
    u"ATTRIBUTE_STYLE_SEPARATOR", u"ATTRIBUTE_STYLE_STEPRELATIONSHIPMENU",
};

CString ChildData(CMarkup& xml, const char16_t* name, bool* found = nullptr) {
  bool ok = xml.FindChildElem(name);
  if (found) *found = ok;
  return ok ? xml.GetChildData() : CString();
}

}  // namespace

CEntityDictionary::~CEntityDictionary() {
  for (INT_PTR i = 0; i < m_Entities.GetSize(); ++i) delete m_Entities[i];
}

BOOL CEntityDictionary::Load(CString path) {
  CMarkup xml;
  if (!xml.Load(path)) return FALSE;
  if (!xml.FindElem()) return FALSE;
  xml.IntoElem();
  if (xml.FindElem(u"HEAD")) {
    bool found = false;
    CString v = ChildData(xml, u"VERSION", &found);
    if (found) m_Version = v;
    v = ChildData(xml, u"TIP", &found);
    if (found) m_Tip = v;
  }
  int count = 0;
  while (count < 10000 && xml.FindElem(u"ENTITY")) {
    ++count;
    auto* entity = new CEntity;
    xml.IntoElem();
    if (xml.FindElem(u"ENTITY_NAME")) entity->m_Head.EntityName = xml.GetData();
    if (xml.FindElem(u"ENTITY_NOTE")) entity->m_Head.Note = xml.GetData();
    if (xml.FindElem(u"ENTITY_TYPE")) entity->m_Head.Type = _ttoi(xml.GetData());
    if (xml.FindElem(u"ENTITY_LABEL1")) entity->LABEL1 = xml.GetData();
    if (xml.FindElem(u"ENTITY_LABEL2")) entity->LABEL2 = xml.GetData();
    if (xml.FindElem(u"ATTRIBUTELIST")) {
      xml.IntoElem();
      while (xml.FindElem(u"ATTRIBUTE")) {
        AttributeHead head;
        head.ATTRIBUTE_NAME = ChildData(xml, u"ATTRIBUTE_NAME");
        head.ATTRIBUTE_TYPE = _ttoi(ChildData(xml, u"ATTRIBUTE_TYPE"));
        head.ATTRIBUTE_NOTE = ChildData(xml, u"ATTRIBUTE_NOTE");
        head.ATTRIBUTE_ENTER_CREATE = _ttoi(ChildData(xml, u"ATTRIBUTE_ENTER_CREATE"));
        head.ATTRIBUTE_ENTER_UPDATE = _ttoi(ChildData(xml, u"ATTRIBUTE_ENTER_UPDATE"));
        // An attribute is made only when the block of its type is there.
        if (head.ATTRIBUTE_TYPE >= 0 && head.ATTRIBUTE_TYPE <= 7 &&
            xml.FindChildElem(kTypeBlocks[head.ATTRIBUTE_TYPE])) {
          auto* a = new CEntityAttribute;
          a->m_Head = head;
          entity->m_Attributes.Add(a);
        }
      }
      xml.OutOfElem();
    }
    xml.OutOfElem();
    m_Entities.Add(entity);
  }
  return TRUE;
}

BOOL CEntityDictionary::Save(CString path) {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n");
  xml.AddElem(u"LEXICOR");
  xml.AddChildElem(u"HEAD");
  xml.IntoElem();
  xml.AddChildElem(u"VERSION", m_Version);
  xml.AddChildElem(u"TIP", m_Tip);
  xml.OutOfElem();
  for (INT_PTR i = 0; i < m_Entities.GetSize(); ++i) {
    CEntity* e = m_Entities[i];
    if (!e) continue;
    xml.AddChildElem(u"ENTITY");
    xml.IntoElem();
    xml.AddChildElem(u"ENTITY_NAME", e->m_Head.EntityName);
    xml.AddChildElem(u"ENTITY_NOTE", e->m_Head.Note);
    xml.AddChildElem(u"ENTITY_TYPE", e->m_Head.Type);
    xml.AddChildElem(u"ENTITY_LABEL1", e->LABEL1);
    xml.AddChildElem(u"ENTITY_LABEL2", e->LABEL2);
    xml.AddChildElem(u"ATTRIBUTELIST");
    xml.IntoElem();
    for (INT_PTR k = 0; k < e->m_Attributes.GetSize(); ++k) {
      CEntityAttribute* a = e->m_Attributes[k];
      if (!a) continue;
      xml.AddChildElem(u"ATTRIBUTE");
      xml.IntoElem();
      xml.AddChildElem(u"ATTRIBUTE_NAME", a->m_Head.ATTRIBUTE_NAME);
      xml.AddChildElem(u"ATTRIBUTE_TYPE", a->m_Head.ATTRIBUTE_TYPE);
      xml.AddChildElem(u"ATTRIBUTE_NOTE", a->m_Head.ATTRIBUTE_NOTE);
      xml.AddChildElem(u"ATTRIBUTE_ENTER_CREATE", a->m_Head.ATTRIBUTE_ENTER_CREATE);
      xml.AddChildElem(u"ATTRIBUTE_ENTER_UPDATE", a->m_Head.ATTRIBUTE_ENTER_UPDATE);
      if (a->m_Head.ATTRIBUTE_TYPE >= 0 && a->m_Head.ATTRIBUTE_TYPE <= 7)
        xml.AddChildElem(kTypeBlocks[a->m_Head.ATTRIBUTE_TYPE]);
      xml.OutOfElem();
    }
    xml.OutOfElem();
    xml.OutOfElem();
  }
  return xml.Save(path) ? TRUE : FALSE;
}
