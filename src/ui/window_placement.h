#pragma once

// Whether the window system lets the program place its windows and tells it
// where they are. X11 does; a Wayland compositor places every window itself
// (a dialog relative to its transient parent) and keeps their places to
// itself, so there a window is neither moved nor asked where it is, and a
// place kept from another session is left as it was.

#include <optional>

namespace frameloom {

bool CanPlaceWindows();

// Tests stand in for a window system that places windows itself (false), or
// go back to the real one (nullopt).
void SetWindowPlacementOverride(std::optional<bool> canPlace);

}  // namespace frameloom
