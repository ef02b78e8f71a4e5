/*
 * Fits a picture to a display by resampling it in a scratch engine, and gives displays their
 * common set-up.
 */
#include "app/picture_display.h"

#include "engine/imaging_engine.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

namespace frameloom {

void ShowScaled(const ImagingEngine& source, PictureView* target)
{
    if (!target || !source.HasBitmap())
        return;
    // The resize runs on a local engine, so source is not the one resized.
    ImagingEngine scaled;
    scaled.SetBitmap(source.Bitmap());
    if (scaled.Size(target->width(), target->height()) != kEngineOk)
        return;
    target->SetPicture(scaled.Bitmap());
}

void SetUpDisplay(PictureView* display)
{
    display->setFocusPolicy(Qt::NoFocus);
    display->SetBackColor(ChromeColors::ViewFace());
}

}  // namespace frameloom
