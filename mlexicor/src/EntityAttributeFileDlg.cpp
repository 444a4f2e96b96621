/*
 * Both dialogs only pass their template and kind to the base, which handles name, note and entry
 * modes.
 */
#include "EntityAttributeFileDlg.h"

#include "res/LexicorResource.h"

CEntityAttributeFileDlg::CEntityAttributeFileDlg(CWnd* parent)
    : CAttributeKindDlg(IDD_ATTRIBUTE_FILE, ATTRIBUTE_KIND_FILE, parent) {}

CEntityAttributeSeparatorDlg::CEntityAttributeSeparatorDlg(CWnd* parent)
    : CAttributeKindDlg(IDD_ATTRIBUTE_SEPARATOR, ATTRIBUTE_KIND_SEPARATOR, parent) {}
