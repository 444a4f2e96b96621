// What the two file-loaded overlays share when they open their data file.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "platform/Types.h"

class CPointManage;

namespace gis {

// The caller's manager, or a new one the layer owns.
CPointManage* UseLayerFile(CPointManage* given, std::unique_ptr<CPointManage>& owned);
// Opens the file unless the manager has it open already: reopening the
// frame's own manager would replace the dictionary the frame works with.
BOOL OpenLayerFile(CPointManage& manage, const CString& path);
// Closes a manager the layer opened itself, with the dictionary its Open
// loaded (whoever opens a file owns its dictionary), and forgets it.
void CloseOwnedFile(std::unique_ptr<CPointManage>& owned);
// The text after the last backslash, or the whole path without one.
CString LayerFileName(const CString& path);

}  // namespace gis
