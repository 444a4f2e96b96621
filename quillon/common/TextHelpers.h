// Text, time and file helpers: where wide text meets 8-bit text, where dates
// and times come as text, and where whole files or folders are copied,
// appended or deleted.
#pragma once

#include <string>

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"

// Converts zero-terminated text to the ANSI code page with its terminator.
// Returns the byte count without the terminator, or -1 when the text does
// not fit the caller's buffer of bufferSize bytes.
int WideToMultiByte(LPCTSTR text, char* buffer, int bufferSize);
// A new zero-terminated buffer holding the text in the code page (0 = ANSI,
// 65001 = UTF-8); released by the caller with delete[]. Null on failure.
char* CStringToMultiByte(CString text, UINT codePage);
CString EncodeNonAscii(CString text, BOOL percent);
CString DecodePercentHex(CString text);

DateData StringToDate(CString text);
TimeData StringToTime(CString text);
BOOL StringToDateTime(CString text, DateData& date, TimeData& time);
BOOL ParseDateTime(CString text, DateData& date, TimeData& time);
TimeData SecondsToTime(int seconds);
int CalcTimeSpan(TimeData from, TimeData to);
CString BuildDateToString(CString buildDate);

// Appends (or, with truncate set, rewrites) a file in "\Application Data\".
void AppendTextFile(CString fileName, CString text, BOOL truncate);
BOOL CopyFileData(CString source, CString target);
// Deletes a device folder ("\...") with everything in it; symbolic links are
// removed, never followed; sub-folders whose names begin with '.' are kept.
void DeleteFolderTree(const std::u16string& folder);

// Stable, case-insensitive ascending sort.
void SortStringArray(CStringArray& names);
