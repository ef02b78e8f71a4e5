#pragma once

// StatusBand: the dark strip along the bottom of the window. It shows where
// the crop rectangles being marked lie on their source frames, and beside
// them the status line: the source frame shown ("12 / 300"), the file it
// comes from, the output frame ("frame 6 / 30"), and the short message the
// last save, load or bulk save left ("Saved leaf.qpa, 30 frames,
// 150 786 bytes"). The status line starts where the crop labels shown end,
// so it never covers them; when the band is short of room the file name
// gives way first, then the message is cut.

#include "app/control_table.h"

#include <QObject>
#include <QString>

class QLabel;

namespace frameloom {

class Workspace;

class StatusBand : public QObject {
    Q_OBJECT
public:
    StatusBand(QWidget* window, Workspace& work, ControlBuilder& build);
    // Follows the source viewer and the output; once, after start-up.
    void Connect();

    void SetCropPositions(const QString& start, const QString& end);
    void ShowCropPositions(bool start, bool end);

    // The source frame shown (0 of 0: no sources) and its file.
    void ShowSourceFrame(int frame, int total, const QString& fileName);
    // The output part anew from the current sequence.
    void ShowOutputFrame();
    // The message of the last save, load or bulk save; empty removes it.
    void ShowMessage(const QString& text);

    // What the status line says, part by part (empty when a part is not
    // shown), and where it starts.
    [[nodiscard]] QString SourceText() const;
    [[nodiscard]] QString FileText() const;
    [[nodiscard]] QString OutputText() const;
    [[nodiscard]] QString MessageText() const;
    [[nodiscard]] int StatusLeft() const;

private:
    void layOut();

    Workspace& work_;
    QLabel* startPosition_;
    QLabel* endPosition_;
    QLabel* sourceFrame_;
    QLabel* fileName_;
    QLabel* outputFrame_;
    QLabel* message_;
    // The texts before eliding.
    QString fileNameText_;
    QString messageText_;
};

}  // namespace frameloom
