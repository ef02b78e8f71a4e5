#include "app/confirm.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace frameloom {

namespace {

enum Geometry : int {
    kClientWidth = 372,
    kClientHeight = 102,
    kLabelLeft = 12,
    kLabelTop = 12,
    kLabelWidth = 345,
    kLabelHeight = 37,
    kButtonTop = 59,
    kButtonWidth = 89,
    kButtonHeight = 25,
    kMinTextWidth = 300,
    kSideMargin = 35,
    kButtonGap = 12,
};

}  // namespace

int ConfirmLabelWidth(int textWidth)
{
    return std::clamp(textWidth, static_cast<int>(kMinTextWidth), kConfirmMaxLabelWidth);
}

ConfirmLayout ComputeConfirmLayout(int textWidth, int okWidth, int wrappedHeight)
{
    ConfirmLayout layout{};
    layout.labelWidth = ConfirmLabelWidth(textWidth);
    layout.dialogWidth = layout.labelWidth + kSideMargin;
    const int half = (layout.dialogWidth + 1) / 2;
    layout.okLeft = half - okWidth - kButtonGap;
    layout.cancelLeft = half + kButtonGap;
    layout.labelHeight = std::max(wrappedHeight, static_cast<int>(kLabelHeight));
    const int grown = layout.labelHeight - kLabelHeight;
    layout.buttonTop = kButtonTop + grown;
    layout.dialogHeight = kClientHeight + grown;
    return layout;
}

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      label_(new QLabel(this)), ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("CANCEL"), this))
{
    setObjectName(QStringLiteral("TConfirm"));
    setModal(true);
    setWindowTitle(QStringLiteral("Confirm"));
    setFixedSize(kClientWidth, kClientHeight);

    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);

    ok_->setObjectName(QStringLiteral("OK"));
    cancel_->setObjectName(QStringLiteral("CANCEL"));
    ok_->setDefault(true);
    const ConfirmLayout layout = ComputeConfirmLayout(kClientWidth - kSideMargin, kButtonWidth);
    ok_->setGeometry(layout.okLeft, kButtonTop, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(layout.cancelLeft, kButtonTop, kButtonWidth, kButtonHeight);

    connect(ok_, &QPushButton::clicked, this, [this] { done(kResultOk); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(kResultCancel); });
}

void ConfirmDialog::SetTexts(const ConfirmTexts& texts)
{
    setWindowTitle(texts.caption);
    ok_->setText(texts.ok);
    cancel_->setText(texts.cancel);
}

void ConfirmDialog::SetQuestion(const QString& text)
{
    label_->setText(text);
    // The whole text measured as one line in the label's font, rounded up (a
    // label cut to the rounded-down width wraps its last word); one too long
    // for the bound is wrapped at it.
    const int textWidth = qCeil(QFontMetricsF(label_->font()).horizontalAdvance(text));
    const int wrappedHeight = label_->heightForWidth(ConfirmLabelWidth(textWidth));
    const ConfirmLayout layout = ComputeConfirmLayout(textWidth, ok_->width(), wrappedHeight);
    label_->setGeometry(kLabelLeft, kLabelTop, layout.labelWidth, layout.labelHeight);
    setFixedSize(layout.dialogWidth, layout.dialogHeight);
    ok_->move(layout.okLeft, layout.buttonTop);
    cancel_->move(layout.cancelLeft, layout.buttonTop);
}

bool ConfirmDialog::Ask(const QString& text, QWidget* owner)
{
    SetQuestion(text);
    // The dialog has no parent widget; its owner's window is its transient
    // parent, which keeps it above that window and lets a window system that
    // places windows itself (Wayland) put it over the window.
    if (owner && owner->window()->windowHandle()) {
        create();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    return exec() == kResultOk;
}

void ConfirmDialog::reject()
{
    done(kResultCancel);
}

}  // namespace frameloom
