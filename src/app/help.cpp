/*
 * Serves the help menu, the manual, the about box and the opening of web pages. RunHelpMenu asks
 * for a choice through the ModalSeam and passes it to ShowManual or ShowAboutBox; menus, messages
 * and the about box go through that seam, while the manual window and the browser are reached
 * through the ManualViewer and UrlOpener callables. The short overloads fill in the current data
 * locations, language and message file, then call the full ones. Failures are shown to the user
 * and also returned as a result code.
 */
#include "app/help.h"

#include "app/help_window.h"
#include "appcore/data_files.h"
#include "appcore/ini_file.h"
#include "appcore/language.h"
#include "appcore/message_catalog.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifndef FRAMELOOM_VERSION
#error "FRAMELOOM_VERSION must be defined by the build (the project version)"
#endif

namespace frameloom {

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) {
        // Qt starts xdg-open detached and counts that as success, so a
        // desktop with no browser to start would go unsaid.
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (launcher.isEmpty())
            return QDesktopServices::openUrl(url);
        // The fully encoded form hands the launcher spaces and non-ASCII characters as percent
        // escapes.
        return RunUrlLauncher(launcher, {url.toString(QUrl::FullyEncoded)}, kUrlLauncherWatchMs);
    };
}

// Watches the launcher for up to watchMs. Failing to start, crashing or ending with a non-zero
// exit code within that time gives false; ending with code 0 or still running when the time is up
// gives true.
bool RunUrlLauncher(const QString& program, const QStringList& arguments, int watchMs)
{
    // No parent: a launcher that keeps running outlives the window, and
    // destroying it would kill it.
    auto* launcher = new QProcess;
    launcher->setProgram(program);
    launcher->setArguments(arguments);
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop watch;
    // With watch as the context object, a timer that fires after this function has returned calls
    // nothing.
    QTimer::singleShot(watchMs, &watch, &QEventLoop::quit);
    QObject::connect(launcher, &QProcess::finished, &watch, &QEventLoop::quit);
    launcher->start();
    if (!launcher->waitForStarted()) {
        delete launcher;
        return false;
    }
    // The process may already have ended inside waitForStarted(). Its finished signal would then
    // have come before the loop ran, and the loop would sit out the whole watch time. User input
    // is held back while waiting, so a second click cannot re-enter this code.
    if (launcher->state() == QProcess::Running)
        watch.exec(QEventLoop::ExcludeUserInputEvents);
    if (launcher->state() == QProcess::NotRunning) {
        const bool opened = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
        delete launcher;
        return opened;
    }
    // From here the process object owns itself and is deleted once the launcher ends.
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    return true;
}

QString ProductVersion()
{
    return QStringLiteral(FRAMELOOM_VERSION);
}

// Gives the point just below the button's left edge. For a window at (100, 50) and a button at
// (700, 10) that is 24 high, it is (800, 84); QRect::bottom() would give one pixel less.
QPoint HelpMenuPosition(QPoint windowTopLeft, const QRect& helpButtonGeometry)
{
    return QPoint(windowTopLeft.x() + helpButtonGeometry.left(),
                  windowTopLeft.y() + helpButtonGeometry.top() + helpButtonGeometry.height());
}

ManualViewer HelpWindowViewer()
{
    return [](const QString& manualPath) { HelpWindow::Instance().ShowManual(manualPath); };
}

void RunHelpMenu(ModalSeam& seam, const MessageCatalog& catalog, QPoint windowTopLeft, const QRect& helpButtonGeometry,
                 const ManualViewer& viewer)
{
    const HelpMenuChoice choice = seam.ShowHelpMenu(
        {HelpMenuPosition(windowTopLeft, helpButtonGeometry), catalog.helpCaption, catalog.aboutCaption});
    switch (choice) {
    case HelpMenuChoice::Help:
        ShowManual(seam, viewer);
        break;
    case HelpMenuChoice::About:
        ShowAboutBox(seam);
        break;
    case HelpMenuChoice::None:
        break;
    }
}

// Tries the manual of the given language, then the help file beside the executable, then the
// manual of the fallback language. The code is checked before it becomes part of a path. The
// result is empty when none is found, which ShowManual reports as a missing file.
QString ManualPath(const DataLocations& locations, const QString& language)
{
    const auto manualIn = [&locations](const QString& code) {
        return IsLanguageCode(code) ? locations.findFile(QStringLiteral("manual/%1/index.html").arg(code)) : QString();
    };
    if (const QString own = manualIn(language); !own.isEmpty())
        return own;
    const QString portable = locations.executableFolder() + u'/' + QString::fromLatin1(kHelpFile);
    if (QFileInfo(portable).isFile())
        return portable;
    return manualIn(QString::fromLatin1(kFallbackLanguage));
}

QString ManualPath()
{
    return ManualPath(CurrentDataLocations(), CurrentLanguage());
}

namespace {

void ShowHelpError(ModalSeam& seam, int result)
{
    seam.ShowMessage({QStringLiteral("Error:") + QString::number(result), QStringLiteral("Error"), MessageIcon::None,
                      MessageButtons::Ok});
}

}  // namespace

int ShowManual(ModalSeam& seam, const QString& manualPath, const ManualViewer& viewer)
{
    if (manualPath.isEmpty() || !QFileInfo(manualPath).isFile()) {
        ShowHelpError(seam, kHelpFileNotFound);
        return kHelpFileNotFound;
    }
    viewer(manualPath);
    return kHelpOpened;
}

int ShowManual(ModalSeam& seam, const ManualViewer& viewer)
{
    return ShowManual(seam, ManualPath(), viewer);
}

QString AboutLabelText()
{
    return QString::fromLatin1(kProductName) + QStringLiteral(" Ver") + ProductVersion();
}

void ShowAboutBox(ModalSeam& seam, const QString& messageFilePath)
{
    AboutRequest about;
    about.title = ReadAboutTitle(messageFilePath);
    about.text = AboutLabelText();
    about.copyright = QString::fromUtf8(kCopyrightNotice);
    about.licence = ReadAboutLicence(messageFilePath);
    about.licenceAddress = QString::fromLatin1(kLicenceAddress);
    about.homepage = QString::fromLatin1(kHomepage);
    seam.ShowAbout(about);
}

void ShowAboutBox(ModalSeam& seam)
{
    ShowAboutBox(seam, ResolveDataFile(QStringLiteral(".MSG")));
}

// A bare host name without a scheme parses as a relative URL and is refused, as is a file URL
// without a host.
bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

WebPageResult OpenWebPage(ModalSeam& seam, const QString& address, const QString& messageFilePath,
                          const UrlOpener& opener)
{
    WebPageResult result = WebPageResult::NotAWebAddress;
    // The opener sees only addresses that passed the check; otherwise result keeps NotAWebAddress
    // and picks the message below.
    if (IsWebAddress(address))
        result = opener(QUrl(address.trimmed(), QUrl::StrictMode)) ? WebPageResult::Opened : WebPageResult::NoBrowser;
    if (result == WebPageResult::Opened)
        return result;

    IniFile file;
    file.Load(messageFilePath);
    const QString key =
        result == WebPageResult::NoBrowser ? QStringLiteral("NoBrowser") : QStringLiteral("NotWebAddress");
    const QString fallback =
        result == WebPageResult::NoBrowser
            ? QStringLiteral("No web browser could be started to open %1")
            : QStringLiteral("The web page address in the settings file is not an http or https address: %1");
    QString text = file.ReadString(QStringLiteral("DialogMessage"), key, fallback);
    // A plain replacement leaves a message text without the %1 marker unchanged.
    text.replace(QLatin1String("%1"), address.trimmed());
    seam.ShowMessage(
        {text, file.ReadString(QStringLiteral("Cautions"), QStringLiteral("Caption"), QStringLiteral("Cautions")),
         MessageIcon::Warning, MessageButtons::Ok});
    return result;
}

WebPageResult OpenWebPage(ModalSeam& seam, const QString& address)
{
    return OpenWebPage(seam, address, ResolveDataFile(QStringLiteral(".MSG")));
}

}  // namespace frameloom
