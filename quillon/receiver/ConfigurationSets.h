// Configuration sets: named snapshots of the receiver configuration in the
// receiver settings file's format ("*.set"), kept in "InsConfig" of the
// program folder or, shared, in the project's Share folder. Saving from the
// set-up dialogs, applying a set to the stored working mode, and sharing and
// fetching sets through the network file service.
#pragma once

#include "datalink/ShareContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CGPSConfig;
class CGPSManage;
class CWnd;

enum class ConfigSetKind { Base, Rover, Static, Share };

// "%s\InsConfig\" of the program folder.
CString ConfigSetFolder(const CString& programFolder);
// "%s\%s.set" of folder (with or without its closing backslash) and name.
CString ConfigSetPath(const CString& folder, const CString& name);
// "<project>_Base_YYYYMMDD" (Rover, Static, Share alike): the date of the
// current fix when its year is 2013 or later, else the controller's.
CString ProposedSetName(const CString& projectName, ConfigSetKind kind, const CGPSPositionData* fix);

// Saving from a set-up dialog: asks for the name in "InsConfig" and writes
// the stored configuration with the dialog's working mode and, from the base
// or rover dialog, its antenna. The stored configuration is not changed.
BOOL SaveConfigurationSet(const ShareContext& context, const Config_WorkingMode& mode, ConfigSetKind kind,
                          const Config_Antenna* antenna, CWnd* parent);
// The set's mode parts and the four satellite switches sent over the stored
// working mode; stored only when the receiver acknowledged every command.
BOOL ApplyConfigurationSet(CGPSManage& manage, CGPSConfig& stored, const CGPSConfig& set, CWnd* parent);
// Writes the stored configuration as a shared set into the Share folder and
// opens the upload for sets. FALSE when the set could not be written.
BOOL ShareConfigurationSet(const ShareContext& context, CWnd* parent);
// Downloads a shared set and applies it; FALSE when nothing was applied.
BOOL ApplySharedConfigurationSet(const ShareContext& context, CWnd* parent);
