/*
 * Extends Qt's file dialog with a panel that draws the selected picture. The dialog's selection
 * signals lead through a duplicate check to the virtual ShowPreviewOf, which loads a picture and
 * stores it; storing it repaints the box, and the box calls back into the dialog for the drawing.
 * The derived dialog replaces only the loading step and falls back on the base class when the
 * engine gives nothing. The free functions set up such a dialog from a request and run it.
 */
#include "app/open_picture_dialog.h"

#include "app/modal_qt.h"
#include "source/picture_loader.h"
#include "source/viewer_layout.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace frameloom {
namespace {

// The border leaves 140 - 2 * 6 = 128 pixels of width for the contents. Of the height, 184 - 12 -
// 23 = 149 pixels remain for the paint area and the check box.
enum PreviewPanelMetrics : int {
    kPanelWidth = 140,
    kPanelHeight = 184,
    kPanelBorder = 6,
    kLabelHeight = 23,
};

}  // namespace

PreviewBox::PreviewBox(PicturePreviewDialog* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
{
    setObjectName(QStringLiteral("PaintBox"));
    setFixedSize(sizeHint());
}

QSize PreviewBox::sizeHint() const
{
    return QSize(kPreviewSquare + 1, kPreviewSquare + 1);
}

// Runs the same drawing code as the paint event on an image, so the dialog need not be on screen.
QImage PreviewBox::Rendered() const
{
    QImage image(sizeHint(), QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    dialog_->PaintPreview(painter);
    return image;
}

void PreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    dialog_->PaintPreview(painter);
}

PicturePreviewDialog::PicturePreviewDialog(QWidget* parent) : QFileDialog(parent)
{
    // Comes first because the grid layout and the list view looked up below belong to Qt's own
    // widgets, which a native dialog does not offer.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    QStringList formats;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        formats << QStringLiteral("*.") + QString::fromLatin1(format);
    // A starting filter only: ApplyFileDialogRequest replaces it when the request brings usable
    // filters of its own.
    setNameFilter(tr("Pictures (%1)").arg(formats.join(QLatin1Char(' '))));

    previewPanel = new QWidget(this);
    previewPanel->setObjectName(QStringLiteral("PicturePanel"));
    previewPanel->setFixedSize(kPanelWidth, kPanelHeight);
    auto* column = new QVBoxLayout(previewPanel);
    column->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    column->setSpacing(0);
    previewLabel = new QLabel(previewPanel);
    previewLabel->setObjectName(QStringLiteral("PictureLabel"));
    previewLabel->setFixedHeight(kLabelHeight);
    previewArea = new QWidget(previewPanel);
    previewArea->setObjectName(QStringLiteral("PaintPanel"));
    auto* paintColumn = new QVBoxLayout(previewArea);
    paintColumn->setContentsMargins(0, 0, 0, 0);
    previewBox = new PreviewBox(this, previewArea);
    paintColumn->addWidget(previewBox, 0, Qt::AlignTop | Qt::AlignHCenter);
    paintColumn->addStretch();
    previewCheck = new QCheckBox(QStringLiteral("Preview(&V)"), previewPanel);
    previewCheck->setObjectName(QStringLiteral("IsShowChk"));
    column->addWidget(previewLabel);
    column->addWidget(previewArea, 1);
    column->addWidget(previewCheck);
    // clicked is emitted for the user's clicks and not for setChecked, so setting the box from
    // code does not come through here.
    connect(previewCheck, &QCheckBox::clicked, this, &PicturePreviewDialog::PreviewToggled);

    // Qt's own dialog lays its controls out in a grid: the panel takes a new
    // column on the right, across every row.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(previewPanel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& name) { previewSelection(name); });
    // A file chosen by typing its name is selected without becoming current.
    if (auto* view = findChild<QAbstractItemView*>(QStringLiteral("listView")); view && view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            const QStringList files = selectedFiles();
            // With several files selected this signal names no single one, and the preview follows
            // currentChanged alone.
            if (files.size() == 1)
                previewSelection(files.first());
        });
    // Tool tips of the file list would stay above the closed dialog.
    connect(this, &QDialog::finished, this, [] { QToolTip::hideText(); });
}

void PicturePreviewDialog::previewSelection(const QString& fileName)
{
    // Both signals may report the same file; decode it once.
    if (fileName == previewedName_)
        return;
    // Stored before loading and whatever the result, so a file that cannot be read is not tried
    // again until another one has been selected.
    previewedName_ = fileName;
    ShowPreviewOf(fileName);
}

void PicturePreviewDialog::SetPreviewPicture(const QImage& picture)
{
    preview_ = picture;
    previewBox->update();
}

// A missing file, a folder or an unreadable file stores a null picture, which clears the previous
// preview instead of leaving it beside the wrong name.
void PicturePreviewDialog::ShowPreviewOf(const QString& fileName)
{
    QImage picture;
    const QFileInfo info(fileName);
    if (info.isFile() && info.isReadable()) {
        QImageReader reader(fileName);
        if (!reader.read(&picture))
            picture = QImage();
    }
    SetPreviewPicture(picture);
}

void PicturePreviewDialog::PaintPreview(QPainter& painter) const
{
    const QRect square(0, 0, kPreviewSquare, kPreviewSquare);
    painter.fillRect(square, QColor(128, 128, 128));
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's size: its right and bottom lines
    // lie at coordinate kPreviewSquare, the last one in the box.
    painter.drawRect(square);
    // A null picture has width 0, so "nothing loaded" and "preview off" both end in the crossed
    // square.
    if (!previewCheck->isChecked() || preview_.width() == 0) {
        painter.drawLine(0, 0, kPreviewSquare, kPreviewSquare);
        painter.drawLine(kPreviewSquare, 0, 0, kPreviewSquare);
        return;
    }
    const QRect place = PreviewPlacement(preview_.width(), preview_.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(place, preview_);
}

// Repainting is enough, because the picture is loaded even while the box is unchecked and
// PaintPreview tests the check state itself.
void PicturePreviewDialog::PreviewToggled()
{
    previewBox->update();
}

OpenPictureDialog::OpenPictureDialog(QWidget* parent) : PicturePreviewDialog(parent)
{
    previewCheck->setChecked(true);
}

// Tries up to three loaders in turn: the program's loader, the engine's own Load, and Qt's reader
// in the base class. The last also serves when an engine call succeeds but leaves no bitmap.
void OpenPictureDialog::ShowPreviewOf(const QString& fileName)
{
    // With the preview off the engine is spared, but the base class still stores a picture, so
    // switching the preview on has something to show. For a name that is no file, the base class
    // clears the preview.
    if (!QFileInfo(fileName).isFile() || !previewCheck->isChecked()) {
        PicturePreviewDialog::ShowPreviewOf(fileName);
        return;
    }
    // One engine object per selection, gone when this returns.
    ImagingEngine temporary;
    // Drawn scaled into the preview square: a JPEG needs no more pixels.
    bool ok = LoadPicture(temporary, fileName, 0, 1, nullptr, QSize(kPreviewArea, kPreviewArea)) != 0;
    if (!ok)
        ok = temporary.Load(fileName, 24, 1, 1) == kEngineOk;
    if (ok && temporary.HasBitmap())
        SetPreviewPicture(temporary.Bitmap().convertToFormat(QImage::Format_RGB888));
    else
        PicturePreviewDialog::ShowPreviewOf(fileName);
}

void ConfigureOpenPictureDialog(OpenPictureDialog& dialog, const FileDialogRequest& request)
{
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.previewCaption.isEmpty())
        dialog.previewCheck->setText(request.previewCaption);
    // The constructor has already set the accept mode to open, which ApplyFileDialogRequest tests
    // before it adds the recent files choice.
    ApplyFileDialogRequest(dialog, request);
    dialog.setSizeGripEnabled(false);
}

FileDialogAnswer ShowOpenPictureDialog(QWidget* owner, const FileDialogRequest& request)
{
    OpenPictureDialog dialog(owner);
    ConfigureOpenPictureDialog(dialog, request);
    return RunFileDialog(dialog);
}

}  // namespace frameloom
