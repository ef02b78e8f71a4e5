#include "app/status_band.h"

#include "ui/caption_colour.h"

#include <QLabel>

namespace frameloom {

StatusBand::StatusBand(QWidget* window, ControlBuilder& build)
    : startPosition_(build.Label(window, "StartPosLbl", QRect(24, 588, 196, 16))),
      endPosition_(build.Label(window, "EndPosLbl", QRect(226, 588, 196, 16)))
{
    for (QLabel* label : {startPosition_, endPosition_}) {
        SetCaptionColour(label, QColor(214, 222, 232));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
    }
}

void StatusBand::SetCropPositions(const QString& start, const QString& end)
{
    startPosition_->setText(start);
    endPosition_->setText(end);
}

void StatusBand::ShowCropPositions(bool start, bool end)
{
    startPosition_->setVisible(start);
    endPosition_->setVisible(end);
}

}  // namespace frameloom
