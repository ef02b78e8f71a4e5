#pragma once
// The help button's pop-up menu (Help, About), the user manual and the web
// page. The manual is shown in the program's own help window, so it needs no
// browser; the web page is opened by the desktop. Dialogs and boxes go
// through the modal seam.

#include "appcore/modal_seam.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace frameloom {

struct DataLocations;
struct MessageCatalog;

// Asks the desktop to open a URL; true when it could. Tests pass their own.
using UrlOpener = std::function<bool(const QUrl&)>;
// The desktop's launcher, xdg-open, watched by RunUrlLauncher; without it
// Qt's own choice (QDesktopServices::openUrl).
UrlOpener DesktopUrlOpener();

// Runs a launcher program with arguments and watches it for up to watchMs
// (user input to the window waits meanwhile): false when it cannot be started
// or ends in failure within that time (xdg-open with no browser to start
// ends at once with status 3 or 4); true when it ends in success or is still
// running then, as xdg-open is while it runs a browser in the foreground
// (no desktop environment). A launcher still running is left to end on its
// own, even after the program has ended.
bool RunUrlLauncher(const QString& program, const QStringList& arguments, int watchMs);
inline constexpr int kUrlLauncherWatchMs = 3000;

// Product name and version shown in the About box, with its copyright
// notice, the licence's text and the product's home page.
inline constexpr const char kProductName[] = "Frameloom";
QString ProductVersion();  // the build's version, e.g. "1.0.0"
inline constexpr const char kCopyrightNotice[] = "Copyright \u00a9 2026-2027 The Frameloom developers";
inline constexpr const char kLicenceAddress[] = "https://www.gnu.org/licenses/gpl-3.0.html";
inline constexpr const char kHomepage[] = "https://frameloom.example.org/";

// ---- help menu --------------------------------------------------------------

// Where the menu opens: under the help button's left edge, i.e. window
// top-left + (button left, button top + button height). The main window has
// no frame, so its client and window origins coincide.
QPoint HelpMenuPosition(QPoint windowTopLeft, const QRect& helpButtonGeometry);

// Shows a manual file (HelpWindow by default); tests pass their own.
using ManualViewer = std::function<void(const QString& manualPath)>;
ManualViewer HelpWindowViewer();

// The click of `abbHelp`: shows the menu (items captioned `Caption`/`HelpBtn1`
// and `Caption`/`HelpBtn2`) and runs the chosen item: Help -> ShowManual,
// About -> ShowAboutBox.
void RunHelpMenu(ModalSeam& seam, const MessageCatalog& catalog, QPoint windowTopLeft, const QRect& helpButtonGeometry,
                 const ManualViewer& viewer = HelpWindowViewer());

// ---- the manual -------------------------------------------------------------

// The manual of a portable copy, relative to the executable's folder.
inline constexpr const char kHelpFile[] = "manual/index.html";

// The manual in `language`: manual/<language>/index.html in the data folders,
// else a portable copy's manual/index.html beside the executable, else the
// English manual. Empty when there is none.
QString ManualPath(const DataLocations& locations, const QString& language);
// The manual in the language of the texts in use.
QString ManualPath();

// Result codes of showing the manual, numbered like the platform shell's
// failures (any value of 32 or less is a failure).
enum HelpResult : int {
    kHelpFileNotFound = 2,
    kHelpOpened = 42,  // success: above 32
};

// The Help item: shows the manual in the help window. A missing manual shows
// "Error:2", caption "Error", OK, no icon. Returns the result code.
int ShowManual(ModalSeam& seam, const QString& manualPath, const ManualViewer& viewer);
int ShowManual(ModalSeam& seam, const ManualViewer& viewer = HelpWindowViewer());

// ---- About box --------------------------------------------------------------

// ProductName + " Ver" + FileVersion, e.g. "Frameloom Ver1.0.0".
QString AboutLabelText();
// Reads `Caption`/`AboutTitle` and `Caption`/`AboutLicence` afresh (so an
// edited file shows at the next opening) and shows the About box: name and
// version, copyright, licence and home page.
void ShowAboutBox(ModalSeam& seam);
void ShowAboutBox(ModalSeam& seam, const QString& messageFilePath);

// ---- web page ---------------------------------------------------------------

// Only absolute http and https addresses with a host are opened: the address
// comes from the settings file, and a file: or other URL there must not be
// able to start a program or open a local file.
bool IsWebAddress(const QString& address);

// Outcome of the web button.
enum class WebPageResult {
    Opened,
    NotAWebAddress,  // the settings hold no http or https address
    NoBrowser,       // the desktop could not start a browser
};
// The click of `abbHPAccess`: opens the address, or says plainly why not in
// a warning box (caption `Cautions`/`Caption`) with the message file's
// `DialogMessage`/`NoBrowser` or `DialogMessage`/`NotWebAddress`, the
// address in place of "%1". The texts are read from `messageFilePath` at
// each use.
WebPageResult OpenWebPage(ModalSeam& seam, const QString& address, const QString& messageFilePath,
                          const UrlOpener& opener = DesktopUrlOpener());
// The same with the message file in use.
WebPageResult OpenWebPage(ModalSeam& seam, const QString& address);

}  // namespace frameloom
