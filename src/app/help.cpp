#include "app/help.h"

#include "app/data_files.h"
#include "app/message_catalog.h"

#include <QDesktopServices>
#include <QFileInfo>

#ifndef FRAMELOOM_VERSION
#error "FRAMELOOM_VERSION must be defined by the build (the project version)"
#endif

namespace frameloom {

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString ProductVersion()
{
    return QStringLiteral(FRAMELOOM_VERSION);
}

QPoint HelpMenuPosition(QPoint windowTopLeft, const QRect& helpButtonGeometry)
{
    return QPoint(windowTopLeft.x() + helpButtonGeometry.left(),
                  windowTopLeft.y() + helpButtonGeometry.top() + helpButtonGeometry.height());
}

void RunHelpMenu(ModalSeam& seam, const MessageCatalog& catalog, QPoint windowTopLeft,
                 const QRect& helpButtonGeometry, const UrlOpener& opener)
{
    const HelpMenuChoice choice = seam.ShowHelpMenu(
        {HelpMenuPosition(windowTopLeft, helpButtonGeometry), catalog.helpCaption, catalog.aboutCaption});
    switch (choice) {
    case HelpMenuChoice::Help:
        OpenHelpFile(seam, opener);
        break;
    case HelpMenuChoice::About:
        ShowAboutBox(seam);
        break;
    case HelpMenuChoice::None:
        break;
    }
}

QString HelpFilePath()
{
    return ExecutableFolder() + u'/' + QString::fromLatin1(kHelpFile);
}

int OpenHelpFile(ModalSeam& seam, const QString& helpFilePath, const UrlOpener& opener)
{
    int result = kHelpOpened;
    if (!QFileInfo(helpFilePath).isFile())
        result = kHelpFileNotFound;
    else if (!opener(QUrl::fromLocalFile(helpFilePath)))
        result = kHelpNoAssociation;
    if (result != kHelpOpened)
        seam.ShowMessage({QStringLiteral("Error:") + QString::number(result), QStringLiteral("Error"),
                          MessageIcon::None, MessageButtons::Ok});
    return result;
}

int OpenHelpFile(ModalSeam& seam, const UrlOpener& opener)
{
    return OpenHelpFile(seam, HelpFilePath(), opener);
}

QString AboutLabelText()
{
    return QString::fromLatin1(kProductName) + QStringLiteral(" Ver") + ProductVersion();
}

void ShowAboutBox(ModalSeam& seam, const QString& messageFilePath)
{
    seam.ShowAbout({ReadAboutTitle(messageFilePath), AboutLabelText()});
}

void ShowAboutBox(ModalSeam& seam)
{
    ShowAboutBox(seam, ResolveDataFile(QStringLiteral(".MSG")));
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void OpenWebPage(const QString& address, const UrlOpener& opener)
{
    if (IsWebAddress(address))
        opener(QUrl(address.trimmed(), QUrl::StrictMode));
}

}  // namespace frameloom
