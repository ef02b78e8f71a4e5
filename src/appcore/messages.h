#pragma once
// The message-box paths of the program. Every box goes through the modal
// seam; texts come from the message catalogue.

#include "appcore/message_keys.h"
#include "appcore/modal_seam.h"

#include <QString>

namespace frameloom {

struct MessageCatalog;

// The application title, set by the program entry; the caption of
// ShowAppMessage boxes (and so of the fatal-error box).
inline constexpr const char kApplicationTitle[] = "Frameloom";

// ---- ReportErrorCode -------------------------------------------------------

// code < 0: `Errors`/0; 0..13: `Errors`/code; above 13: "Error:" + code.
QString ErrorCodeText(const MessageCatalog& catalog, int code);
// A box with that text, caption "Error", the warning icon and OK. Used with
// the result codes of the panel-file writers (1) and readers (7), the frame
// limit of the generator (9) and the picture loader's codes.
void ReportErrorCode(ModalSeam& seam, const MessageCatalog& catalog, int code);
// The same box with the text of key.
void ReportError(ModalSeam& seam, const MessageCatalog& catalog, ErrorMessage key);
// The same box with a text of its own (an error text with the reason below it).
void ReportErrorText(ModalSeam& seam, const QString& text);

// ---- ShowAppMessage --------------------------------------------------------

enum class AppMessageType : int {
    Warning,
    Error,
    Information,
    Confirmation,
    Custom,  // no icon
};

// The set of buttons a caller asks for; ShowAppMessage turns it into one of
// the box layouts (see AppMessageButtons).
enum AppButton : unsigned {
    kButtonOk = 1u << 0,
    kButtonCancel = 1u << 1,
    kButtonYes = 1u << 2,
    kButtonNo = 1u << 3,
    kButtonAbort = 1u << 4,
    kButtonRetry = 1u << 5,
    kButtonIgnore = 1u << 6,
};
using AppButtons = unsigned;

MessageIcon AppMessageIcon(AppMessageType type);
// OK in the set: OK+Cancel when Cancel is in it too, else OK. Otherwise Yes:
// Yes+No+Cancel with Cancel, else Yes+No. Otherwise Abort: Abort+Retry+
// Ignore. Otherwise OK.
MessageButtons AppMessageButtons(AppButtons buttons);
// A box captioned with the application title; returns the MessageResult of
// the pressed button.
int ShowAppMessage(ModalSeam& seam, const QString& text, AppMessageType type, AppButtons buttons);

// ---- warning box -----------------------------------------------------------

// `Cautions`/index with caption `Cautions`/`Caption`, warning icon, OK.
void ShowCaution(ModalSeam& seam, const MessageCatalog& catalog, Caution caution);
// The same box with a text of its own (a caution with its numbers).
void ShowCautionText(ModalSeam& seam, const MessageCatalog& catalog, const QString& text);

// ---- ReportFatalError ------------------------------------------------------

// `Errors`/10, CR LF, `Errors`/11.
QString FatalErrorText(const MessageCatalog& catalog);
// The error box for an unexpected failure (ShowAppMessage, type error, OK).
// Then the program is told to end: the settings write-back is blocked
// (BlockSettingsWriteBack) and every running event loop is asked to stop, so
// the program ends without the quit question and without writing settings.
// The failure's own description is not shown. Only the first call shows the
// box; a failure while it is up only ends the program.
void ReportFatalError(ModalSeam& seam, const MessageCatalog& catalog);

// Runs `command`; an exception escaping it goes to ReportFatalError. For the
// commands whose failures are fatal (source and output playing and
// stepping, load) and for the application-wide handler.
template <class Command> void RunGuarded(ModalSeam& seam, const MessageCatalog& catalog, Command&& command)
{
    try {
        command();
    } catch (...) {
        ReportFatalError(seam, catalog);
    }
}

// ---- the quit question --------------------------------------------------------

// Text `DialogMessage`/`EndConfirm` (`EndConfirmUnsaved` while output frames
// are not saved), caption `Caption`/`EndConfirm`, question icon, OK and Cancel. True exactly when OK was pressed: only then may the
// window close.
bool AskQuit(ModalSeam& seam, const MessageCatalog& catalog, bool outputUnsaved = false);

}  // namespace frameloom
