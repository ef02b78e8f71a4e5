/*
 * Builds the position label texts for start and end rectangles through one shared formatter.
 */
#include "generate/crop_rect.h"

namespace frameloom {

namespace {

// format must take five ints in exactly this order.
QString posText(const char* format, const CropRect& r)
{
    return QString::asprintf(format, r.Frame, r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
}

}  // namespace

QString StartPosText(const CropRect& r)
{
    return posText("Start %d:(%d,%d)-(%d,%d)", r);
}
QString EndPosText(const CropRect& r)
{
    return posText("End %d:(%d,%d)-(%d,%d)", r);
}

}  // namespace frameloom
