// Walks every registered dialog template at the configured screen and
// checks that each window, and each control a user has to reach, lies
// within the screen's work area, within its parent's client area, under no
// sibling button and clear of the dialog's soft-key bar, and that every
// shown text shows whole; the pages a dialog hosts in its tab controls are
// checked where they are hosted, each shown by a tap on its tab.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;
class CDialog;

namespace platform::testing {

struct DialogFit {
  UINT id = 0;
  RECT window{};                    // screen pixels
  std::vector<std::string> faults;  // empty when the dialog fits
};

// The soft-key bar that a program's dialog class makes in its
// initialisation (SHCreateMenuBar), which a template alone does not show:
// the template, the bar's menu, and whether the class drops the caption
// first, as the full-screen dialogs with a bar do.
struct SoftKeyBar {
  UINT id = 0;
  UINT menu = 0;
  bool dropsCaption = true;
};

// A dialog whose class fills what its template leaves empty as it opens
// (the lists of its combo boxes): how the program makes it, so that the
// walk checks what the user sees.
struct DialogOpening {
  UINT id = 0;
  std::function<std::unique_ptr<CDialog>()> make;
};

// Builds each registered template once (a top-level one as a modal dialog,
// a child one inside a host window the size of the work area); a template
// named in `bars` opens with that bar, as its class opens it, and one named
// in `openings` is opened through its class. When screenshotFolder is not
// empty each dialog's picture goes there as dialog_<id>_<w>x<h>.png.
std::vector<DialogFit> WalkDialogTemplates(const std::string& screenshotFolder = std::string(),
                                           const std::vector<SoftKeyBar>& bars = {},
                                           const std::vector<DialogOpening>& openings = {});

// The shown window tree under `top`: every visible, enabled control lies
// within its parent's client area and no sibling button covers it; every
// tab of a tab control lies within its bar (none is reached only through
// the bar's scroll arrows). `where` starts each fault's text.
void CheckReachable(CWnd& top, const std::string& where, std::vector<std::string>& faults);

// The shown window tree under `top`: every static text, push button,
// check box, radio button and group box shows its whole text in its own
// font as the platform draws it (a multi-line one wrapped, an icon beside a
// caption taking its room), every combo box the longest item of its list
// on its face beside the drop arrow (an editable one also the text it
// holds), and no other control lies over the text. A control its owner
// draws is left to the owner's tests.
void CheckTexts(CWnd& top, const std::string& where, std::vector<std::string>& faults);

// The shown controls of `dialog` that its soft-key bar covers.
void CheckSoftKeyBar(CWnd& dialog, const std::string& where, std::vector<std::string>& faults);

// Taps each tab of every tab control under `top` in turn, as a user does,
// and checks the window tree and its texts with that tab's page shown.
void CheckTabPages(CWnd& top, std::vector<std::string>& faults);

// A dialog whose pages the program adds to its tab control in code: the
// template it is built from and how the program makes it.
struct PageHost {
  UINT id = 0;
  std::function<std::unique_ptr<CDialog>()> make;
};

// Opens each host modally and checks it with each of its pages shown, and
// with the soft-key bar its class makes.
// When screenshotFolder is not empty each page's picture goes there as
// hosted_<id>_<page>_<w>x<h>.png.
std::vector<DialogFit> WalkPageHosts(const std::vector<PageHost>& hosts,
                                     const std::string& screenshotFolder = std::string());

// The registered templates that hold a tab control: each hosts pages, so a
// test names a PageHost for each.
std::vector<UINT> TemplatesWithTabs();

// A program's whole walk at both screens of the controller, 480 x 640 and
// 240 x 320: its templates, the hosts' pages, and every template with a tab
// control named by a host. A program's landscape templates, which it lays
// out only on a screen wider than tall, are left out: both screens are
// portrait. The templates named in `bars` open with their soft-key bars,
// those named in `openings` through their classes.
// Each fault as "dialog <id> at <w>x<h>: <fault>"; the screen is 480 x 640
// again afterwards.
std::vector<std::string> FitFaultsAtBothScreens(const std::vector<PageHost>& hosts = {},
                                                const std::vector<UINT>& landscape = {},
                                                const std::vector<SoftKeyBar>& bars = {},
                                                const std::vector<DialogOpening>& openings = {});

}  // namespace platform::testing
