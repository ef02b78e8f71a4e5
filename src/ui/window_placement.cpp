/*
 * Answers from the override when one is set, else from Qt's platform name.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>

namespace frameloom {

namespace {

// Empty until set; kept in a function so that it exists on first use.
std::optional<bool>& placementOverride()
{
    static std::optional<bool> canPlace;
    return canPlace;
}

}  // namespace

bool CanPlaceWindows()
{
    if (placementOverride())
        return *placementOverride();
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SetWindowPlacementOverride(std::optional<bool> canPlace)
{
    placementOverride() = canPlace;
}

}  // namespace frameloom
