#include "appcore/messages.h"

#include "appcore/message_catalog.h"
#include "appcore/settings.h"

#include <QCoreApplication>

#include <cstdlib>

namespace frameloom {

QString ErrorCodeText(const MessageCatalog& catalog, int code)
{
    if (code < 0)
        return catalog.Text(ErrorMessage::PictureNotLoaded);
    // The codes with a text of their own are the keys of `Errors`.
    if (code < kErrorMessageCount)
        return catalog.Text(ErrorMessage(code));
    return QStringLiteral("Error:") + QString::number(code);
}

void ReportErrorCode(ModalSeam& seam, const MessageCatalog& catalog, int code)
{
    ReportErrorText(seam, ErrorCodeText(catalog, code));
}

void ReportError(ModalSeam& seam, const MessageCatalog& catalog, ErrorMessage key)
{
    ReportErrorText(seam, catalog.Text(key));
}

void ReportErrorText(ModalSeam& seam, const QString& text)
{
    seam.ShowMessage({text, QStringLiteral("Error"), MessageIcon::Warning, MessageButtons::Ok});
}

MessageIcon AppMessageIcon(AppMessageType type)
{
    switch (type) {
    case AppMessageType::Warning:
        return MessageIcon::Warning;
    case AppMessageType::Error:
        return MessageIcon::Error;
    case AppMessageType::Information:
        return MessageIcon::Information;
    case AppMessageType::Confirmation:
        return MessageIcon::Question;
    case AppMessageType::Custom:
        break;
    }
    return MessageIcon::None;
}

MessageButtons AppMessageButtons(AppButtons buttons)
{
    if (buttons & kButtonOk)
        return (buttons & kButtonCancel) ? MessageButtons::OkCancel : MessageButtons::Ok;
    if (buttons & kButtonYes)
        return (buttons & kButtonCancel) ? MessageButtons::YesNoCancel : MessageButtons::YesNo;
    if (buttons & kButtonAbort)
        return MessageButtons::AbortRetryIgnore;
    return MessageButtons::Ok;
}

int ShowAppMessage(ModalSeam& seam, const QString& text, AppMessageType type, AppButtons buttons)
{
    return seam.ShowMessage(
        {text, QString::fromLatin1(kApplicationTitle), AppMessageIcon(type), AppMessageButtons(buttons)});
}

void ShowCaution(ModalSeam& seam, const MessageCatalog& catalog, Caution caution)
{
    ShowCautionText(seam, catalog, catalog.Text(caution));
}

void ShowCautionText(ModalSeam& seam, const MessageCatalog& catalog, const QString& text)
{
    seam.ShowMessage({text, catalog.cautionCaption, MessageIcon::Warning, MessageButtons::Ok});
}

QString FatalErrorText(const MessageCatalog& catalog)
{
    return catalog.Text(ErrorMessage::FatalFirstLine) + QStringLiteral("\r\n")
           + catalog.Text(ErrorMessage::FatalSecondLine);
}

void ReportFatalError(ModalSeam& seam, const MessageCatalog& catalog)
{
    // A failure while the box is up (its event loop still runs timers) would
    // otherwise stack a second box on the first: the program is ending anyway.
    static bool reported = false;
    const bool first = !reported;
    reported = true;
    // Block first: whatever the box or a nested event loop does next, the
    // settings are not written.
    BlockSettingsWriteBack();
    if (first)
        ShowAppMessage(seam, FatalErrorText(catalog), AppMessageType::Error, kButtonOk);
    // exit() stops every event loop of the thread, nested modal ones too. A
    // failure before the main loop runs (during start-up) would be missed by
    // it, so the same request is also queued for the loop yet to start.
    QCoreApplication::exit(EXIT_FAILURE);
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
}

bool AskQuit(ModalSeam& seam, const MessageCatalog& catalog, bool outputUnsaved)
{
    const QString& text =
        outputUnsaved && !catalog.quitUnsavedText.isEmpty() ? catalog.quitUnsavedText : catalog.quitText;
    return seam.ShowMessage({text, catalog.quitCaption, MessageIcon::Question, MessageButtons::OkCancel}) == kIdOk;
}

}  // namespace frameloom
