// What the four stakeout readout bars share: six cells whose item codes are
// kept by the stakeout tasks rather than by the bar, the item table of
// guidance texts and status texts, the direction rule of the north, east and
// up differences, and the tap that opens a bar's item menu upwards from the
// cell. Each bar says which tasks it reads and writes, which menu it opens
// and which items it knows; the rest is here.
#pragma once

#include <iterator>

#include "platform/ControlBar.h"
#include "shell/InfoBarCommon.h"
#include "stakeout/StakeoutTask.h"

// The guidance texts of one task: target, distance, azimuth, north, east and
// up differences, time to go, then the task's own (a line task's mileage,
// offset, start and end distances; a road's mileage, offset, design height).
struct StakeoutGuidanceTexts {
  const CString* text = nullptr;
  int count = 0;
  CString At(int i) const { return (text != nullptr && i >= 0 && i < count) ? text[i] : CString(); }
};
// Any task's m_InfoText.
template <class Task>
StakeoutGuidanceTexts GuidanceTextsOf(const Task& task) {
  return {task.m_InfoText, static_cast<int>(std::size(task.m_InfoText))};
}

// The direction rule: the text's leading number (its unit ignored) picks
// `above` when it is at least 1e-6, else `below`; the value is the text
// itself when it is exactly "?" or empty (no guidance yet), else the
// number's magnitude as "%.3fm".
void StakeoutDirection(const CString& text, const char16_t* above, const char16_t* below, CString& label,
                       CString& value);

// The stakeout bars, as the columns of their command table.
enum class StakeoutBar { Point, Line, Curve, Road };
// The item code a menu command sets in a bar; -1 when the bar has no entry
// for the command.
int StakeoutBarCommandCode(StakeoutBar bar, UINT command);

// The six codes in cell order, and back.
int ShowInformationCode(const Stakeout_ShowInformation& info, int index);
void SetShowInformationCode(Stakeout_ShowInformation& info, int index, int code);

class CInfoBarStakeoutDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarStakeoutDlg)
 public:
  CInfoBarStakeoutDlg(StakeoutBar kind, UINT idd, int fontHeight);

  // The six cells' texts from the bar's code source; nothing before the
  // window exists.
  void RefreshItems();
  // "%s:%s" of the item's label and value; a code the bar does not know
  // shows only the colon.
  CString FormatItem(int code);
  // Replaces the code of a cell (11, 12, 21, 22, 31 or 32) among the
  // source's six, writes them to the bar's code targets and refreshes;
  // returns 1.
  int SetItem(int cell, int code);
  // Opens the bar's item menu with its bottom at the screen point.
  void ShowItemMenu(int x, int y);
  // The code a menu command sets in this bar, -1 when it has none here.
  int CommandCode(UINT command) const { return StakeoutBarCommandCode(m_Kind, command); }
  // The item menu the next tap opens.
  virtual UINT ItemMenu() = 0;

  void OnUpdateCmdUI(CFrameWnd* target, BOOL) override { CDialogBar::OnUpdateCmdUI(target, FALSE); }

  CInfoBarCells m_Cells;
  int m_nActiveCell = -1;

 protected:
  // The six codes the cells show.
  virtual Stakeout_ShowInformation ReadCodes() = 0;
  // Where a changed layout is written.
  virtual void WriteCodes(const Stakeout_ShowInformation& codes) = 0;
  // Label and value of a code the bar knows; FALSE for any other.
  virtual BOOL Item(int code, CString& label, CString& value) = 0;
  // The status-text items of every stakeout bar (codes 1 to 12, 21 to 26),
  // code 3 under `heightLabel`.
  static BOOL StatusItem(int code, const char16_t* heightLabel, CString& label, CString& value);
  // Items 50 to 56 of a task's guidance texts; `point` gives the point forms
  // of the labels (distance, azimuth and directions).
  static BOOL GuidanceItem(const StakeoutGuidanceTexts& texts, int code, BOOL point, CString& label, CString& value);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  void OnCellTap(UINT id);
  void OnItemCommand(UINT command);
  DECLARE_MESSAGE_MAP()

 private:
  StakeoutBar m_Kind;
  int m_nFontHeight;
};

// The message-map line of one item command.
#define ON_STAKEOUT_ITEM(id) ON_COMMAND_RANGE(id, id, OnItemCommand)
