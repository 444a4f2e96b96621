// The curve stakeout's point files ("<data folder>\<curve name>.dat", one
// point a line "name,x,y,h,code" in the ANSI code page) and the curve line
// that its list settings keep.
#pragma once

#include <vector>

#include "cartwell/SurveyCoord.h"
#include "design/CurveData.h"
#include "platform/afx.h"

// Reads every point of the file, however many lines and however long; the
// list is emptied first once the file is open. FALSE when the path is
// empty, the file cannot be read, or it holds no point.
BOOL ReadCurvePointFile(CString path, std::vector<SurveyCoord>& points);
// Replaces the file with the points, "%s,%.6f,%.6f,%.6f,%s\r\n" each; a crash
// leaves the old file or the new one. FALSE when the path is empty or the
// file cannot be written.
BOOL WriteCurvePointFile(CString path, const std::vector<SurveyCoord>& points);

// The curve as one line of 29 comma-terminated fields: the 27 of the
// curve record, then the input mode and the centre side, without which a
// circle given by its ends and radius would come back as another curve.
CString FormatCurveParameter(const CurveData& curve);
// The curve of such a line; missing fields read as empty (numbers 0), so a
// 27-field line gives input mode and centre side 0.
CurveData ParseCurveParameter(CString line);
