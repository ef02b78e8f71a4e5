#pragma once

// The picture open dialog: Qt's own file dialog (never the desktop's native
// one, which cannot take extra controls) with a preview panel in the right
// column of its grid layout. The preview shows the selected file's picture
// (a still, or a movie's first frame) in a 128-pixel square.
//
// PicturePreviewDialog previews through Qt's picture formats;
// OpenPictureDialog, the one the import uses, previews through the program's
// loader and the imaging engine and starts with the preview switched on.

#include "appcore/modal_seam.h"

#include <QFileDialog>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace frameloom {

class PicturePreviewDialog;

// The square the preview is drawn in (kPreviewSquare + 1 pixels, for the frame).
class PreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBox(PicturePreviewDialog* dialog, QWidget* parent);
    [[nodiscard]] QSize sizeHint() const override;
    // The box as painted, for tests.
    [[nodiscard]] QImage Rendered() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PicturePreviewDialog* dialog_;
};

class PicturePreviewDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit PicturePreviewDialog(QWidget* parent = nullptr);

    // Replaces the preview for the file now selected (empty name: none).
    virtual void ShowPreviewOf(const QString& fileName);
    // Draws the preview square onto painter (in paint-box pixels).
    void PaintPreview(QPainter& painter) const;
    void PreviewToggled();

    [[nodiscard]] const QImage& PreviewPicture() const { return preview_; }

    QWidget* previewPanel = nullptr;
    QLabel* previewLabel = nullptr;
    QCheckBox* previewCheck = nullptr;
    QWidget* previewArea = nullptr;
    PreviewBox* previewBox = nullptr;

protected:
    void SetPreviewPicture(const QImage& picture);

private:
    void previewSelection(const QString& fileName);
    QImage preview_;
    QString previewedName_;
};

class OpenPictureDialog : public PicturePreviewDialog {
    Q_OBJECT
public:
    explicit OpenPictureDialog(QWidget* parent = nullptr);
    void ShowPreviewOf(const QString& fileName) override;
};

// Applies the import's request (start folder, title, filter, multiple
// selection, check box caption) to dialog.
void ConfigureOpenPictureDialog(OpenPictureDialog& dialog, const FileDialogRequest& request);

// The real presenter for the modal seam: runs an OpenPictureDialog.
FileDialogAnswer ShowOpenPictureDialog(QWidget* owner, const FileDialogRequest& request);

}  // namespace frameloom
