#pragma once
// The help button's pop-up menu (Help, About), the help file and the web
// page. The help file and the page are opened by the desktop; dialogs and
// boxes go through the modal seam.

#include "app/modal_seam.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

namespace frameloom {

struct MessageCatalog;

// Asks the desktop to open a URL (QDesktopServices::openUrl by default);
// true when it could. Tests pass their own.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener DesktopUrlOpener();

// Product name and version shown in the About box.
inline constexpr const char kProductName[] = "Frameloom";
QString ProductVersion();  // the build's version, e.g. "1.0.0"

// ---- help menu (step M) ----------------------------------------------------

// Where the menu opens: under the help button's left edge, i.e. window
// top-left + (button left, button top + button height). The main window has
// no frame, so its client and window origins coincide.
QPoint HelpMenuPosition(QPoint windowTopLeft, const QRect& helpButtonGeometry);

// The click of `abbHelp`: shows the menu (items captioned `Caption`/`HelpBtn1`
// and `Caption`/`HelpBtn2`) and runs the chosen item: Help -> OpenHelpFile,
// About -> ShowAboutBox.
void RunHelpMenu(ModalSeam& seam, const MessageCatalog& catalog, QPoint windowTopLeft,
                 const QRect& helpButtonGeometry, const UrlOpener& opener = DesktopUrlOpener());

// ---- help file (step H) ----------------------------------------------------

// The user manual beside the executable: <executable folder>/manual/index.html.
inline constexpr const char kHelpFile[] = "manual/index.html";
QString HelpFilePath();

// Result codes of opening the help file, numbered like the platform shell's
// failures (any value of 32 or less is a failure).
enum HelpResult : int {
    kHelpFileNotFound = 2,
    kHelpNoAssociation = 31,  // the desktop has no program for the file
    kHelpOpened = 42,         // success: above 32
};

// Asks the desktop to open the help file. A failure shows "Error:" + code,
// caption "Error", OK, no icon. Returns the result code.
int OpenHelpFile(ModalSeam& seam, const UrlOpener& opener = DesktopUrlOpener());
int OpenHelpFile(ModalSeam& seam, const QString& helpFilePath, const UrlOpener& opener);

// ---- About box (step A) ----------------------------------------------------

// ProductName + " Ver" + FileVersion, e.g. "Frameloom Ver1.0.0".
QString AboutLabelText();
// Reads `Caption`/`AboutTitle` afresh (so an edited file shows at the next
// opening) and shows the About box.
void ShowAboutBox(ModalSeam& seam);
void ShowAboutBox(ModalSeam& seam, const QString& messageFilePath);

// ---- web page (step W) -----------------------------------------------------

// Only absolute http and https addresses with a host are opened: the address
// comes from the settings file, and a file: or other URL there must not be
// able to start a program or open a local file.
bool IsWebAddress(const QString& address);
// Opens `URL`/`AnimeURL` in the browser. Nothing is reported, neither a
// refused address nor a failure to open.
void OpenWebPage(const QString& address, const UrlOpener& opener = DesktopUrlOpener());

}  // namespace frameloom
