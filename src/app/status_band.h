#pragma once

// StatusBand: the dark strip along the bottom of the window. It shows where
// the crop rectangles being marked lie on their source frames.

#include "app/control_table.h"

#include <QObject>

class QLabel;

namespace frameloom {

class StatusBand : public QObject {
    Q_OBJECT
public:
    StatusBand(QWidget* window, ControlBuilder& build);

    void SetCropPositions(const QString& start, const QString& end);
    void ShowCropPositions(bool start, bool end);

private:
    QLabel* startPosition_;
    QLabel* endPosition_;
};

}  // namespace frameloom
