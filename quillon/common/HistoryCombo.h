// A combo box that keeps a history of earlier entries in the application
// profile and completes what is typed from it.
#pragma once

#include "platform/ui.h"

class CHistoryCombo : public CComboBox {
  DECLARE_DYNAMIC(CHistoryCombo)
 public:
  explicit CHistoryCombo(BOOL keepSortStyle = FALSE);

  CString LoadFromProfile(const char16_t* profileSection, const char16_t* keyPrefix, BOOL saveRestoreCurrent = TRUE,
                          const char16_t* currentItemKey = nullptr);
  void SaveToProfile(BOOL addCurrent = TRUE);
  int AddToHistory(const CString& text);
  void StoreCurrentText(BOOL ignoreIfEmpty = TRUE);
  // "Last" without a prefix, else the prefix itself, unless a key was given.
  CString CurrentItemKey() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnEditUpdate();

  CString profileSection;
  CString keyPrefix;
  CString currentItemKey;
  BOOL saveRestoreCurrent = TRUE;
  BOOL autoComplete;
  BOOL completeNow;
  int maxItems = 10;
  BOOL keepSortStyle;
  // Class-wide default of autoComplete for new combos.
  static BOOL defaultAutoComplete;

 protected:
  DECLARE_MESSAGE_MAP()
};
