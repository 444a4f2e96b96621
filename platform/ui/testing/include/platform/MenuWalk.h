// Walks pop-up menus as a pen user meets them, at the configured screen:
// each pop-up is opened as the user opens it; every row of it and of its
// sub-menus lies on the screen or is brought there by taps on the pop-up's
// ▲/▼ rows, and a tap on a command row chooses that command; a tap outside
// the pop-up, and one on its owner, close it without a command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;

namespace platform::testing {

// One pop-up as a user opens it.
struct MenuOpening {
  std::string name;            // starts each fault's text
  std::function<void()> open;  // the user's action; it may return before or after the pop-up closes
  RECT owner{};                // screen rectangle of the owner (the button or bar cell tapped), or empty
};

// Checks one pop-up, opening it once for each of its rows and twice more.
// The pop-up runs as the platform shows it (platform::RunPopupMenu), and
// its caller is told nothing was chosen, so no command of the program runs.
// The faults, each starting with the opening's name.
std::vector<std::string> WalkMenu(const MenuOpening& opening);

// Every pop-up of every registered menu template (the templates' top-level
// pop-ups; a template whose top level holds commands only is a soft-key bar
// and has none), each opened from `owner` with TrackPopupMenu where the
// programs open theirs: upwards from a bar at the foot of the screen at its
// left and at its right end, and downwards from the middle of the screen.
std::vector<MenuOpening> TemplateOpenings(CWnd& owner);

// The walk of every registered template's pop-ups at the configured screen,
// from a full-screen window of the walk's own. Faults name the template.
std::vector<std::string> WalkMenuTemplates();

}  // namespace platform::testing
