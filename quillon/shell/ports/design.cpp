// The design library dialogs the frame and the map view open.
#include "design/InputCurveDlg.h"
#include "design/InputGeologyLibraryDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/InputTowerLibraryDlg.h"
#include "design/InputVerCurveDlg.h"
#include "shell/DialogPorts.h"

namespace {

// When the target is null the copy is skipped. Otherwise the target is emptied first, so its old
// rows never mix with the dialog's list, and an empty source leaves it empty.
template <class T>
void CopyOut(const CArray<T, T>& from, CArray<T, T>* to) {
  if (!to) return;
  to->RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to->Add(from[i]);
}

// A null pointer means the caller does not want that result, so the write is simply skipped.
template <class T>
void Set(T* out, T value) {
  if (out) *out = value;
}

}  // namespace

// lines is filled whatever the result; chosen gets the selected line only on IDOK and -1
// otherwise.
INT_PTR RunInputLineLibraryDlg(CString dataFolder, CString configFolder, CArray<LineLibraryItem, LineLibraryItem>* lines,
                               int* chosen) {
  CInputLineLibraryDlg dlg;
  // Both folders are set before DoModal so the dialog can load its library from them.
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  const INT_PTR result = dlg.DoModal();
  CopyOut(dlg.m_LineLibrary.m_LineArray, lines);
  Set(chosen, result == IDOK ? dlg.m_nSelectedLine : -1);
  return result;
}

INT_PTR RunInputCurveDlg(CString dataFolder, CString configFolder) {
  CInputCurveDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  return dlg.DoModal();
}

// forStakeout goes into the dialog unchanged. roads is copied on any result, while chosen and
// stakeKind fall back to -1 and 0 unless the dialog closes with IDOK.
INT_PTR RunInputRoadLibraryDlg(CString dataFolder, CString configFolder, BOOL forStakeout,
                               CArray<RoadLibraryItem, RoadLibraryItem>* roads, int* chosen, int* stakeKind) {
  CInputRoadLibraryDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  dlg.ForStakeout = forStakeout;
  const INT_PTR result = dlg.DoModal();
  CopyOut(dlg.m_RoadLibrary.Items, roads);
  // The dialog keeps the chosen road, not its row: the first entry equal to it.
  int index = -1;
  if (result == IDOK) {
    const auto& items = dlg.m_RoadLibrary.Items;
    // The index < 0 test stops the loop at the first item that matches on both FilePath and Name.
    // If no item matches, chosen stays -1 even on OK.
    for (INT_PTR i = 0; i < items.GetSize() && index < 0; ++i)
      if (items[i].FilePath == dlg.SelectedRoad.FilePath && items[i].Name == dlg.SelectedRoad.Name)
        index = static_cast<int>(i);
  }
  Set(chosen, index);
  Set(stakeKind, result == IDOK ? dlg.StakeKind : 0);
  return result;
}

// towers is copied on any result. Without IDOK, chosen and corner are set to -1 and selectMode to
// 0.
INT_PTR RunInputTowerLibraryDlg(CString dataFolder, CString configFolder,
                                CArray<TowerLibraryItem, TowerLibraryItem>* towers, int* chosen, int* corner,
                                int* selectMode) {
  CInputTowerLibraryDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  const INT_PTR result = dlg.DoModal();
  CopyOut(dlg.m_TowerLibrary.m_TowerArray, towers);
  Set(chosen, result == IDOK ? dlg.m_nSelectedTower : -1);
  Set(corner, result == IDOK ? dlg.m_nSelectedCorner : -1);
  Set(selectMode, result == IDOK ? dlg.m_nStakeMode : 0);
  return result;
}

INT_PTR RunInputGeologyLibraryDlg(CString dataFolder, CString configFolder,
                                  CArray<LineLibraryItem, LineLibraryItem>* lines, int* chosen, int* stakeMode) {
  CInputGeologyLibraryDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  const INT_PTR result = dlg.DoModal();
  CopyOut(dlg.m_LineLibrary.m_LineArray, lines);
  // chosen is -1 unless the dialog closes with IDOK.
  Set(chosen, result == IDOK ? dlg.m_nSelectedLine : -1);
  // Its one stake command stakes pegs along the line.
  Set(stakeMode, result == IDOK && dlg.m_bStakeout ? 1 : 0);
  return result;
}

// The vertical-curve dialog gets only a data folder, with no config folder, and passes nothing
// back.
INT_PTR RunInputVerCurveDlg(CString dataFolder) {
  CInputVerCurveDlg dlg;
  dlg.SetDataPath(dataFolder);
  return dlg.DoModal();
}
