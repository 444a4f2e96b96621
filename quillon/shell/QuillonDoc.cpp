/*
 * Lets the single-document template create the empty document at run time.
 */
#include "shell/QuillonDoc.h"

// The template builds the document from this runtime class, so the class needs no members of its
// own.
IMPLEMENT_DYNCREATE(CQuillonDoc, CDocument)
