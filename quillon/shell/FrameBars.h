// Every information bar of the frame.
#pragma once

#include "shell/InfobarGIS_InformationDlg.h"
#include "shell/InfobarGeneralDlg.h"
#include "shell/InfobarMenuDlg.h"
#include "shell/InfoBarContinueSaveDlg.h"
#include "shell/InfoBarCoordinateDlg.h"
#include "shell/InfoBarEntitySaveDlg.h"
#include "shell/InfoBarRightDlg.h"
#include "shell/InfoBarRightElectricToolDlg.h"
#include "shell/InfoBarRightStakeoutDlg.h"
#include "shell/InfoBarStakeoutCurveDlg.h"
#include "shell/InfoBarStakeoutLineDlg.h"
#include "shell/InfoBarStakeoutPointDlg.h"
#include "shell/InfoBarStakeoutRoadDlg.h"
#include "shell/InfoBarTopDlg.h"
#include "shell/InforBarExistingLineToolDlg.h"
