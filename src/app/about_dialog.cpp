/*
 * Builds a fixed-size dialog from the strings of one request: a column of centred labels, plain or
 * with a link, above an OK button that accepts. The widgets are children of the dialog, so the
 * returned pointer owns the whole box. The size is fixed after the last widget is added and the
 * position comes last, since centring needs the final size.
 */
#include "app/about_dialog.h"

#include "ui/window_placement.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace frameloom {

namespace {

enum AboutMetrics : int {
    kAboutWidth = 360,  // wide enough for the licence's lines to wrap well
    kAboutMargin = 12,
};

QLabel* AddLabel(QDialog& dialog, QVBoxLayout& column, const char* name, const QString& text, bool link)
{
    auto* label = new QLabel(&dialog);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Rich text is read as HTML, so a caller that asks for a link must escape its strings first;
    // the plain branch shows markup characters as typed.
    if (link) {
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    } else {
        label->setTextFormat(Qt::PlainText);
    }
    label->setText(text);
    column.addWidget(label);
    return label;
}

QString Link(const QString& address, const QString& text)
{
    // Escaping keeps a quote in the address from ending the href early. One arg call fills both
    // markers in a single pass, so a percent sign in an address, as in a%20b, is not taken for a
    // marker.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

std::unique_ptr<QDialog> MakeAboutDialog(QWidget* owner, const AboutRequest& request)
{
    auto dialog = std::make_unique<QDialog>(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setObjectName(QStringLiteral("TAbout"));
    dialog->setWindowTitle(request.title);
    auto* column = new QVBoxLayout(dialog.get());
    column->setContentsMargins(kAboutMargin, kAboutMargin, kAboutMargin, kAboutMargin);
    AddLabel(*dialog, *column, "Label1", request.text, false);
    if (!request.copyright.isEmpty())
        AddLabel(*dialog, *column, "CopyrightLabel", request.copyright, false);
    if (!request.licence.isEmpty()) {
        const QString licence = request.licenceAddress.isEmpty()
                                    ? request.licence.toHtmlEscaped()
                                    : request.licence.toHtmlEscaped() + QStringLiteral("<br>")
                                          + Link(request.licenceAddress, request.licenceAddress);
        AddLabel(*dialog, *column, "LicenceLabel", licence, true);
    }
    if (!request.homepage.isEmpty())
        AddLabel(*dialog, *column, "HomepageLabel", Link(request.homepage, request.homepage), true);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    dialog->setFixedWidth(kAboutWidth);
    dialog->setFixedHeight(dialog->sizeHint().height());
    // Where a window may not place itself (Wayland), the desktop centres the
    // dialog over its parent.
    if (owner && CanPlaceWindows()) {
        // move() takes the top left corner: around a centre of (500, 400), a box 360 by 200 goes
        // to (320, 300).
        const QPoint centre = owner->geometry().center();
        dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    return dialog;
}

}  // namespace frameloom
