/*
 * The point-type filter dialog, run on the import-option template through the protected
 * constructor.
 */
#include "coordsys/InputCoordinateLibImportOptionDlg.h"

#include "res/CoordinateLibraryDialogs.h"

CInputCoordinateLibImportOptionDlg::CInputCoordinateLibImportOptionDlg(CWnd* parent)
    : CInputCoordinateLibOptionDlg(IDD_INPUT_COORDINATE_LIB_IMPORT_OPTION, parent) {}
