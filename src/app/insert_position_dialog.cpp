#include "app/insert_position_dialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace frameloom {

TdlgIns::TdlgIns(const InsertPositionRequest& request, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgIns"));
    // A dialog border without the title bar's icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(request.caption);
    setModal(true);

    Label2 = new QLabel(QStringLiteral("%1Frames").arg(request.frameCount), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    RadioGroup1 = new QGroupBox(request.groupCaption, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    rbPos1 = new QRadioButton(request.beforeText, RadioGroup1);
    rbPos1->setObjectName(QStringLiteral("rbPos1"));
    rbPos2 = new QRadioButton(request.afterText, RadioGroup1);
    rbPos2->setObjectName(QStringLiteral("rbPos2"));
    rbPos2->setChecked(true);
    auto* radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(rbPos1);
    radios->addWidget(rbPos2);

    OkBtn = new QPushButton(request.okCaption.isEmpty() ? QStringLiteral("OK") : request.okCaption, this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(
        request.cancelCaption.isEmpty() ? QStringLiteral("CANCEL") : request.cancelCaption, this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &TdlgIns::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        result_ = InsertPosition::Cancel;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgIns::OkBtnClick()
{
    result_ = rbPos1->isChecked() ? InsertPosition::Before : InsertPosition::After;
    accept();
}

InsertPosition ShowInsertPositionDialog(QWidget* owner, const InsertPositionRequest& request)
{
    TdlgIns dialog(request, owner);
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    dialog.exec();
    return dialog.Result();
}

}  // namespace frameloom
