// The system's message texts for error codes (FormatMessage), as the
// controller shows them in its language: every code the platform returns
// has its text; any other code reads "错误 <code>".
#pragma once

#include <cstdarg>

#include "platform/CString.h"
#include "platform/Types.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u

using HLOCAL = void*;

// FORMAT_MESSAGE_FROM_SYSTEM only. With FORMAT_MESSAGE_ALLOCATE_BUFFER,
// `buffer` is really a char16_t** that receives a block freed by LocalFree;
// otherwise the text goes into buffer (size characters). Returns the
// length in characters, 0 on failure.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, char16_t* buffer, DWORD size,
                    va_list* arguments);
HLOCAL LocalFree(HLOCAL block);

namespace platform {
// The text FormatMessage gives for a code.
CString SystemMessageText(DWORD code);
}  // namespace platform
