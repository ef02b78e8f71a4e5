/*
 * Checks where the help menu opens, how the manual is shown, what the about box says and which web
 * addresses are opened. ScriptedModalSeam records the dialogs, and callbacks that only note their
 * argument stand in for the manual viewer and the browser. Message files are written to a
 * temporary folder and handed over by path, so a test can change or omit one between calls. The
 * last test differs in starting real processes through sh.
 */
#include "app/about_dialog.h"
#include "app/help.h"
#include "appcore/message_catalog.h"
#include "encoding/cp932.h"

#include "support/files.h"
#include "support/scripted_modal_seam.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Stands in for the desktop: notes each address it is given and returns a preset answer.
struct Opener {
    std::vector<QUrl> opened;
    bool answer = true;
    UrlOpener Get()
    {
        // The callback holds a pointer to this object, so the Opener must outlive it and stay
        // where it is. The answer is read when the callback runs, not when Get is called.
        return [this](const QUrl& url) {
            opened.push_back(url);
            return answer;
        };
    }
};

TEST(HelpMenu, OpensUnderTheButtonsLeftEdgeWithTheCatalogueCaptions)
{
    // 200 + 340 = 540 and 150 + 38 + 44 = 232, the row just under the button. QRect::bottom()
    // would give one less, since it returns top + height - 1.
    EXPECT_EQ(HelpMenuPosition({200, 150}, QRect(340, 38, 50, 44)), QPoint(540, 232));
    MessageCatalog catalog;
    catalog.helpCaption = "ヘルプ";
    catalog.aboutCaption = "バージョン情報";
    ScriptedModalSeam seam;
    QStringList shown;
    RunHelpMenu(seam, catalog, {0, 0}, QRect(340, 38, 50, 44), [&shown](const QString& path) { shown << path; });
    ASSERT_EQ(seam.HelpMenus().size(), 1u);
    EXPECT_EQ(seam.HelpMenus()[0].screenPos, QPoint(340, 82));
    EXPECT_EQ(seam.HelpMenus()[0].helpCaption, "ヘルプ");
    EXPECT_EQ(seam.HelpMenus()[0].aboutCaption, "バージョン情報");
    EXPECT_TRUE(seam.Messages().empty());  // closed without a choice
    EXPECT_TRUE(seam.Abouts().empty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST(HelpFile, AMissingManualGivesError2AndAPresentOneIsShownInTheHelpWindow)
{
    QTemporaryDir dir;
    ScriptedModalSeam seam;
    QStringList shown;
    const ManualViewer viewer = [&shown](const QString& path) { shown << path; };
    // The folder is still empty, so the path leads nowhere. The viewer must not be called in that
    // case.
    EXPECT_EQ(ShowManual(seam, dir.filePath("manual/index.html"), viewer), kHelpFileNotFound);
    ASSERT_EQ(seam.Messages().size(), 1u);
    EXPECT_EQ(seam.Messages()[0].text, "Error:2");
    EXPECT_EQ(seam.Messages()[0].caption, "Error");
    EXPECT_EQ(seam.Messages()[0].icon, MessageIcon::None);
    EXPECT_EQ(seam.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(shown.isEmpty());

    const QString path = dir.filePath("index.html");
    ASSERT_TRUE(WriteBytes(path, "<html></html>"));
    EXPECT_EQ(ShowManual(seam, path, viewer), kHelpOpened);
    EXPECT_EQ(shown, QStringList{path});
    // Still the one message from the missing manual: a successful opening adds none.
    EXPECT_EQ(seam.Messages().size(), 1u);
}

TEST(AboutBox, NameVersionAndACaptionReadAtEachOpening)
{
    // Anchored at both ends, so nothing may follow the three numbers, while the version itself can
    // change without touching the test.
    EXPECT_TRUE(QRegularExpression(R"(^Frameloom Ver\d+\.\d+\.\d+$)").match(AboutLabelText()).hasMatch())
        << AboutLabelText().toStdString();
    QTemporaryDir dir;
    const QString msg = dir.filePath("Frameloom.MSG");
    // The message file is read as CP932, so Japanese text has to be converted before it is
    // written; UTF-8 bytes would come back garbled.
    ASSERT_TRUE(WriteBytes(msg, ToCp932(QStringLiteral("[Caption]\nAboutTitle=Frameloom について\n"))));
    ScriptedModalSeam seam;
    ShowAboutBox(seam, msg);
    // The same path with new content: a caption kept from the first opening would show up as the
    // wrong second title.
    ASSERT_TRUE(WriteBytes(msg, ToCp932(QStringLiteral("[Caption]\nAboutTitle=About\n"))));
    ShowAboutBox(seam, msg);
    ShowAboutBox(seam, dir.filePath("missing.MSG"));
    ASSERT_EQ(seam.Abouts().size(), 3u);
    EXPECT_EQ(seam.Abouts()[0].title, QStringLiteral("Frameloom について"));
    EXPECT_EQ(seam.Abouts()[1].title, "About");
    // A missing message file leaves the title empty and does not keep the box from opening.
    EXPECT_EQ(seam.Abouts()[2].title, "");
    EXPECT_EQ(seam.Abouts()[0].text, AboutLabelText());
}

TEST(AboutBox, SaysTheCopyrightTheLicenceAndTheHomePage)
{
    QTemporaryDir dir;
    const QString msg = dir.filePath("Frameloom.MSG");
    ASSERT_TRUE(WriteBytes(msg, ToCp932(QStringLiteral("[Caption]\nAboutLicence=GPL 3 以降で再頒布できます。\n"))));
    ScriptedModalSeam seam;
    ShowAboutBox(seam, msg);
    ShowAboutBox(seam, dir.filePath("missing.MSG"));
    ASSERT_EQ(seam.Abouts().size(), 2u);
    const AboutRequest about = seam.Abouts()[0];
    // Only the beginning is compared, so the rest of the line can change freely.
    EXPECT_TRUE(about.copyright.startsWith(QStringLiteral("Copyright \u00a9 2026"))) << about.copyright.toStdString();
    EXPECT_EQ(about.licence, QStringLiteral("GPL 3 以降で再頒布できます。"));
    EXPECT_EQ(about.licenceAddress, "https://www.gnu.org/licenses/gpl-3.0.html");
    EXPECT_EQ(about.homepage, "https://frameloom.example.org/");
    // Without a message file the licence is still said, in English.
    EXPECT_TRUE(seam.Abouts()[1].licence.contains("GNU General Public License, version 3 or any later version"));

    // The box shows each of them, the addresses as links to open.
    const std::unique_ptr<QDialog> dialog = MakeAboutDialog(nullptr, about);
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), AboutLabelText());
    EXPECT_EQ(dialog->findChild<QLabel*>("CopyrightLabel")->text(), about.copyright);
    // The licence and the home page labels hold rich text with a link, hence the search for a part
    // of it and not for the whole.
    const QLabel* licence = dialog->findChild<QLabel*>("LicenceLabel");
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(licence->text().contains(about.licence));
    EXPECT_TRUE(licence->text().contains("<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">"));
    const QLabel* homepage = dialog->findChild<QLabel*>("HomepageLabel");
    ASSERT_NE(homepage, nullptr);
    EXPECT_TRUE(homepage->text().contains("<a href=\"https://frameloom.example.org/\">"));
    // Without this property a QLabel only emits linkActivated and opens nothing by itself.
    EXPECT_TRUE(homepage->openExternalLinks());
    EXPECT_EQ(dialog->findChild<QPushButton*>("Button1")->text(), "OK");
    EXPECT_EQ(dialog->windowTitle(), about.title);
}

TEST(WebPage, OnlyHttpAndHttpsAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool opened;
    };
    // Upper-case schemes and surrounding blanks are accepted. A web scheme alone is not enough:
    // the last two https entries have no host and are refused, as are plain paths and bare names.
    const Case cases[] = {
        {"https://frameloom.example.org/panels/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/x?y=1", true},
        {"  https://example.org/  ", true},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"smb://host/share", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
    };
    QTemporaryDir dir;
    const QString msg = dir.filePath("Frameloom.MSG");
    // Pure ASCII has the same bytes in CP932, so no conversion is needed here.
    ASSERT_TRUE(WriteBytes(msg, "[DialogMessage]\nNoBrowser=no browser: %1\nNotWebAddress=not a web address: %1\n"));
    for (const Case& c : cases) {
        ScriptedModalSeam seam;
        Opener opener;
        opener.answer = true;
        const WebPageResult result = OpenWebPage(seam, c.address, msg, opener.Get());
        EXPECT_EQ(result, c.opened ? WebPageResult::Opened : WebPageResult::NotAWebAddress) << c.address;
        // The number of calls matters as much as the result: a refused address must not reach the
        // opener at all.
        ASSERT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.address;
        if (c.opened) {
            // The opener gets the address without its surrounding blanks, and the refusal message
            // below quotes it trimmed as well.
            EXPECT_EQ(opener.opened[0], QUrl(QString(c.address).trimmed())) << c.address;
        }
        // A refused address is said, never silently dropped.
        EXPECT_EQ(seam.MessageTexts(),
                  c.opened ? QStringList{} : QStringList{"not a web address: " + QString(c.address).trimmed()})
            << c.address;
        EXPECT_EQ(IsWebAddress(c.address), c.opened) << c.address;
    }

    // The desktop refusing a valid address is said too.
    ScriptedModalSeam seam;
    Opener refusing;
    refusing.answer = false;
    // The opener is called once and answers false. That gives NoBrowser and its own message, apart
    // from the refusal of an address that was never tried.
    EXPECT_EQ(OpenWebPage(seam, "https://example.org/", msg, refusing.Get()), WebPageResult::NoBrowser);
    EXPECT_EQ(refusing.opened.size(), 1u);
    EXPECT_EQ(seam.MessageTexts(), QStringList{"no browser: https://example.org/"});
}

TEST(WebPage, TheLauncherCountsAsFailedOnlyWhenItCannotStartOrEndsInFailureWhileWatched)
{
    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
        // An upper bound in milliseconds on how long the launcher is observed; one still running
        // after that counts as opened.
        int watchMs;
        bool opened;
    };
    // After sh -c and its script, the next argument becomes $0 and only the one after it $1, hence
    // the extra "sh" before the address. The blank in the address would split it in two if it
    // passed through a shell unquoted. In the last case $# is 1, so the test for 0 fails and the
    // launcher counts as failed.
    const Case cases[] = {
        {"ends in success", "sh", {"-c", "exit 0"}, 5000, true},
        {"no browser to start (xdg-open's 3)", "sh", {"-c", "exit 3"}, 5000, false},
        {"the browser failed (xdg-open's 4)", "sh", {"-c", "exit 4"}, 5000, false},
        {"killed", "sh", {"-c", "kill -9 $$"}, 5000, false},
        {"no such launcher", "/nonexistent/launcher", {}, 5000, false},
        // A browser in the foreground keeps the launcher running.
        {"still running when the watch ends", "sh", {"-c", "sleep 1"}, 50, true},
        {"the address reaches it as one argument",
         "sh",
         {"-c", "test \"$1\" = 'https://example.org/a b'", "sh", "https://example.org/a b"},
         5000,
         true},
        {"and nothing else", "sh", {"-c", "test $# -eq 0", "sh", "https://example.org/"}, 5000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunUrlLauncher(c.program, c.arguments, c.watchMs), c.opened) << c.what;
}

}  // namespace
}  // namespace frameloom
