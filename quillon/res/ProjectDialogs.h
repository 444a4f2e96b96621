// Dialog templates of the project family: project manager (30283), new
// project (30282), question (30188), new and open data file (30179, 30183),
// project options (30230) and survey-area range (30237).
#pragma once

#include "platform/Types.h"

#define IDD_PROJECT_MANAGE 30283
#define IDD_PROJECT_NEW 30282
#define IDD_PROJECT_QUESTION 30188
#define IDD_RECORD_FILE_NEW 30179
#define IDD_RECORD_FILE_OPEN 30183
#define IDD_WORK_OPTION 30230
#define IDD_WORK_RANGE 30237

void RegisterProjectDialogs();
