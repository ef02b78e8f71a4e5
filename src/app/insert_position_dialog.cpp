/*
 * Builds a small modal question from the texts in a request and turns the user's click into an
 * InsertPosition. The constructor creates the controls and connects both buttons; each handler
 * stores result_ and then closes the dialog. ShowInsertPositionDialog runs one dialog on the stack
 * and reads the stored answer after exec() returns.
 */
#include "app/insert_position_dialog.h"

#include "ui/window_placement.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace frameloom {

InsertPositionDialog::InsertPositionDialog(const InsertPositionRequest& request, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgIns"));
    // A dialog border without the title bar's icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(request.caption);
    setModal(true);

    // An empty text in the request falls back to a built-in one: a frameCount of 12 without
    // countText shows "12 Frames".
    countLabel = new QLabel(
        request.countText.isEmpty() ? QStringLiteral("%1 Frames").arg(request.frameCount) : request.countText, this);
    countLabel->setObjectName(QStringLiteral("Label2"));
    positionGroup = new QGroupBox(request.groupCaption, this);
    positionGroup->setObjectName(QStringLiteral("RadioGroup1"));
    beforeButton = new QRadioButton(request.beforeText, positionGroup);
    beforeButton->setObjectName(QStringLiteral("rbPos1"));
    afterButton = new QRadioButton(request.afterText, positionGroup);
    afterButton->setObjectName(QStringLiteral("rbPos2"));
    // Radio buttons with the same parent exclude each other, so from here on exactly one is
    // checked and choosePosition needs to test only beforeButton.
    afterButton->setChecked(true);
    auto* radios = new QVBoxLayout(positionGroup);
    radios->addWidget(beforeButton);
    radios->addWidget(afterButton);

    okButton = new QPushButton(request.okCaption.isEmpty() ? QStringLiteral("OK") : request.okCaption, this);
    okButton->setObjectName(QStringLiteral("OkBtn"));
    okButton->setDefault(true);
    cancelButton =
        new QPushButton(request.cancelCaption.isEmpty() ? QStringLiteral("CANCEL") : request.cancelCaption, this);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    connect(okButton, &QPushButton::clicked, this, &InsertPositionDialog::choosePosition);
    // Escape calls reject() without passing through here; the answer is then still Cancel, the
    // initial value of result_.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        result_ = InsertPosition::Cancel;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(countLabel);
    layout->addWidget(positionGroup);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so longer captions widen it and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void InsertPositionDialog::choosePosition()
{
    result_ = beforeButton->isChecked() ? InsertPosition::Before : InsertPosition::After;
    accept();
}

InsertPosition ShowInsertPositionDialog(QWidget* owner, const InsertPositionRequest& request)
{
    InsertPositionDialog dialog(request, owner);
    // The size must be settled before the centring below, which works from the dialog's geometry.
    dialog.adjustSize();
    // Where the window system places windows itself, it places the dialog
    // over its owner.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && CanPlaceWindows()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    dialog.exec();
    return dialog.Result();
}

}  // namespace frameloom
