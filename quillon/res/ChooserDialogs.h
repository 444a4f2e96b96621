// Dialog templates of the file and folder choosers.
#pragma once

#include "platform/Types.h"

#define IDD_SELECT_FILE 362
#define IDD_SELECT_FOLDER 226
#define IDC_DIR_TREE 1335
#define IDC_FILE_TYPE 1336
#define IDC_FILE_NAME 1337

// Registers the templates with the platform; safe to call more than once.
void RegisterChooserDialogs();
