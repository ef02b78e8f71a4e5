/*
 * Tests the manual and the opening of web pages: the text of the shipped pages, the choice of the
 * page to show, the window that shows it and the messages that appear when nothing can be opened.
 * Tests that need files build a FakeProgram and write into it step by step, so the order of the
 * writes decides which answer is right at each point. A ScriptedModalSeam takes the place of real
 * dialogs and records the requests, and lambdas stand in for the viewer and the browser. A test
 * can thus check both what was shown and what was never tried.
 */
#include "desktop_fixture.h"

#include "app/help.h"
#include "app/help_window.h"
#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "encoding/cp932.h"
#include "source/file_extension.h"
#include "support/scripted_modal_seam.h"

#include <QFile>
#include <QTextBrowser>

namespace frameloom {
namespace {

using test::FakeProgram;
using test::WriteFile;

TEST(Manual, BothLanguagesNameEveryClipKindAndWhereAnInstalledProgramKeepsItsSettings)
{
    // The first character of each extension is dropped before the search, so an entry written
    // ".avi" is looked for as "avi". Case is ignored, so "AVI" in the text counts.
    for (const char* language : {"en", "ja"}) {
        QFile file(QStringLiteral(FRAMELOOM_SOURCE_DIR "/docs/manual/%1/index.html").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        const QString manual = QString::fromUtf8(file.readAll());
        // Every container the import takes, by its name (AVI, MP4, WebM, ...).
        for (const QString& extension : MovieExtensions())
            EXPECT_TRUE(manual.contains(extension.mid(1), Qt::CaseInsensitive))
                << language << " " << extension.toStdString();
        // The Japanese page may use full-width brackets, which are other characters than the ASCII
        // ones, so both spellings of a list that names AVI alone are ruled out.
        EXPECT_FALSE(manual.contains("(AVI)") || manual.contains(QStringLiteral("（AVI）"))) << language;
        EXPECT_TRUE(manual.contains("~/.config/frameloom/Frameloom.INI")) << language;
        // The window's newer habits are described too.
        for (const char* word : {"Ctrl+U", "--lang", "frameloom-cli", "GNU"})
            EXPECT_TRUE(manual.contains(QLatin1String(word))) << language << " " << word;
    }
}

// The manual names the controls it tells about by the captions the window
// shows in that language, marked up as a caption.
TEST(Manual, NamesTheControlsByTheCaptionsOfItsLanguage)
{
    // A language is paired with the message file that holds its captions. A caption reworded in
    // the message file but not in the manual, or the other way round, fails here.
    for (const auto& [language, messages] : {std::pair{"en", FRAMELOOM_MSG_EN}, std::pair{"ja", FRAMELOOM_MSG_JA}}) {
        QFile file(QStringLiteral(FRAMELOOM_SOURCE_DIR "/docs/manual/%1/index.html").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        const QString manual = QString::fromUtf8(file.readAll());
        IniFile texts;
        ASSERT_EQ(texts.Load(QString::fromUtf8(messages)), IniFile::LoadStatus::Loaded) << messages;
        const std::pair<const char*, const char*> captions[] = {
            {"Caption", "ZoomFit"},  {"Caption", "ckFix"},    {"Caption", "HelpBtn2"},
            {"Buttons", "Start"},    {"Buttons", "End"},      {"Buttons", "Submit"},
            {"Buttons", "OneFrame"}, {"Buttons", "AllFrame"}, {"Buttons", "MotionPlay"},
        };
        for (const auto& [section, key] : captions) {
            const QString caption = texts.ReadString(QLatin1String(section), QLatin1String(key), QString());
            // This must come before the search: with an empty caption the text looked for would be
            // "><", which almost any HTML holds, and the check would pass for nothing.
            ASSERT_FALSE(caption.isEmpty()) << language << " " << key;
            // The caption has to fill an element by itself: for "Start", "<b>Start</b>" matches
            // and "<b>Start now</b>" does not. The raw HTML is searched, so a caption with a
            // character that HTML escapes, such as an ampersand, would not match its escaped form.
            EXPECT_TRUE(manual.contains(QLatin1Char('>') + caption + QLatin1Char('<')))
                << language << " " << key << ": " << caption.toStdString();
        }
    }
}

// The files are added from the weakest candidate to the strongest, so each new one has to win over
// those already there.
TEST(Manual, InTheLanguageOfTheTextsElseAPortableCopysElseEnglish)
{
    FakeProgram program;
    // With no manual on disk the answer is an empty path, not the path of a file that does not
    // exist.
    EXPECT_EQ(ManualPath(program.locations, "ja"), "");
    WriteFile(program.installed("manual/en/index.html"), "<title>en</title>");
    EXPECT_EQ(ManualPath(program.locations, "ja"), program.installed("manual/en/index.html"));
    WriteFile(program.bin("manual/index.html"), "<title>portable</title>");
    EXPECT_EQ(ManualPath(program.locations, "ja"), program.bin("manual/index.html"));
    WriteFile(program.installed("manual/ja/index.html"), "<title>ja</title>");
    EXPECT_EQ(ManualPath(program.locations, "ja"), program.installed("manual/ja/index.html"));
    EXPECT_EQ(ManualPath(program.locations, "en"), program.installed("manual/en/index.html"));
    // German has no manual of its own, so the portable copy's is taken although an installed
    // English one exists.
    EXPECT_EQ(ManualPath(program.locations, "de"), program.bin("manual/index.html"));
    // A text that is no language code ends where a language without a manual does.
    EXPECT_EQ(ManualPath(program.locations, "../ja"), program.bin("manual/index.html"));
}

TEST(Manual, TheHelpItemShowsTheManualOrSaysError2WhenThereIsNone)
{
    FakeProgram program;
    const QString manual = program.installed("manual/en/index.html");
    QStringList shown;
    const ManualViewer viewer = [&shown](const QString& path) { shown << path; };

    ScriptedModalSeam seam;
    // The path is a plausible one, but its file is written further down; a missing file and an
    // empty path must give the same result and the same message.
    EXPECT_EQ(ShowManual(seam, manual, viewer), kHelpFileNotFound);
    EXPECT_EQ(ShowManual(seam, QString(), viewer), kHelpFileNotFound);
    EXPECT_TRUE(shown.isEmpty());
    // Stops the test if no message was recorded, since the pointer to the last one is used right
    // after.
    ASSERT_EQ(seam.CountOf(ModalKind::Message), 2);
    const auto* message = seam.Last<MessageRequest>(ModalKind::Message);
    EXPECT_EQ(message->text, "Error:2");
    EXPECT_EQ(message->caption, "Error");
    EXPECT_EQ(message->icon, MessageIcon::None);
    EXPECT_EQ(message->buttons, MessageButtons::Ok);

    WriteFile(manual, "<title>Manual</title>");
    EXPECT_EQ(ShowManual(seam, manual, viewer), kHelpOpened);
    EXPECT_EQ(shown, QStringList{manual});
    // Still the two messages of the failed calls: a manual that opens adds none.
    EXPECT_EQ(seam.CountOf(ModalKind::Message), 2);
}

TEST(Manual, TheHelpMenuLeadsToTheManualWithoutALauncher)
{
    FakeProgram program;
    MessageCatalog catalog;
    ScriptedModalSeam seam;
    // Queued before the menu runs, because the seam gives the answer while RunHelpMenu is working.
    seam.QueueHelpChoice(HelpMenuChoice::Help);
    QStringList shown;
    // No locations are passed, so the test does not control whether a manual is found. Either the
    // viewer gets one path or one message is shown, and the sum is 1 both ways.
    RunHelpMenu(seam, catalog, {0, 0}, QRect(340, 38, 50, 44), [&shown](const QString& path) { shown << path; });
    // The running test program has no manual of its own beside it.
    EXPECT_EQ(shown.size() + seam.CountOf(ModalKind::Message), 1);
}

TEST(HelpWindow, ShowsBothShippedManualsWithTheirTitles)
{
    const struct {
        const char* language;
        const char* titleWord;
    } manuals[] = {{"en", "manual"}, {"ja", "マニュアル"}};
    // One window serves both languages, so the second call has to replace the title and the text
    // of the first.
    HelpWindow window;
    for (const auto& m : manuals) {
        const QString path = QStringLiteral(FRAMELOOM_SOURCE_DIR "/docs/manual/%1/index.html").arg(m.language);
        window.ShowManual(path);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ManualPath(), path);
        EXPECT_TRUE(window.windowTitle().contains(QString::fromUtf8(m.titleWord)))
            << window.windowTitle().toStdString();
        // Counts the text without markup, so a window that opens with a title but a blank page
        // fails.
        EXPECT_GT(window.Browser()->toPlainText().size(), 1000) << m.language;
    }
    // The window does not keep the program running after the main window.
    EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose));
}

TEST(HelpWindow, AnEditedManualShowsWhenOpenedAgain)
{
    FakeProgram program;
    const QString path = program.installed("manual/en/index.html");
    WriteFile(path, "<html><head><title>One</title></head><body>first</body></html>");
    HelpWindow window;
    window.ShowManual(path);
    EXPECT_EQ(window.windowTitle(), "One");
    WriteFile(path, "<html><head><title>Two</title></head><body>second</body></html>");
    // Same path, new content: a window that skipped loading because the path had not changed would
    // still show "One".
    window.ShowManual(path);
    EXPECT_EQ(window.windowTitle(), "Two");
    EXPECT_TRUE(window.Browser()->toPlainText().contains("second"));
}

TEST(WebPage, SaysPlainlyWhenNoBrowserCanBeStartedOrTheAddressIsNoWebAddress)
{
    FakeProgram program;
    const QString msg = program.path("Frameloom.MSG");
    // Written in CP932 with CRLF line ends, so the Japanese texts compared below match only if the
    // message file is decoded correctly.
    WriteFile(msg, ToCp932(QStringLiteral("[Cautions]\r\nCaption=注意\r\n[DialogMessage]\r\n"
                                          "NoBrowser=ブラウザーなし: %1\r\nNotWebAddress=アドレス不正: %1\r\n")));
    struct Case {
        const char* address;
        bool browserStarts;
        WebPageResult result;
        const char* text;  // empty: no message
    };
    // In the third case the blanks around the address are gone from the message. The last two are
    // refused although the browser would start, so the address is judged first.
    const Case cases[] = {
        {"https://frameloom.example.org/panels/", true, WebPageResult::Opened, ""},
        {"https://frameloom.example.org/panels/", false, WebPageResult::NoBrowser,
         "ブラウザーなし: https://frameloom.example.org/panels/"},
        {" http://example.org/ ", false, WebPageResult::NoBrowser, "ブラウザーなし: http://example.org/"},
        {"file:///usr/bin/xterm", true, WebPageResult::NotAWebAddress, "アドレス不正: file:///usr/bin/xterm"},
        {"", true, WebPageResult::NotAWebAddress, "アドレス不正: "},
    };
    for (const Case& c : cases) {
        ScriptedModalSeam seam;
        QList<QUrl> asked;
        const UrlOpener opener = [&](const QUrl& url) {
            // Noted before the answer is given, so the list counts attempts and not successes.
            asked << url;
            return c.browserStarts;
        };
        EXPECT_EQ(OpenWebPage(seam, c.address, msg, opener), c.result) << c.address;
        // A refused address must not reach the opener at all. A browser that fails to start still
        // counts as one attempt, with no second try.
        EXPECT_EQ(asked.size(), c.result == WebPageResult::NotAWebAddress ? 0 : 1) << c.address;
        if (QString(c.text).isEmpty()) {
            EXPECT_EQ(seam.CountOf(ModalKind::Message), 0) << c.address;
            continue;
        }
        ASSERT_EQ(seam.CountOf(ModalKind::Message), 1) << c.address;
        const auto* message = seam.Last<MessageRequest>(ModalKind::Message);
        EXPECT_EQ(message->text, QString::fromUtf8(c.text));
        EXPECT_EQ(message->caption, QStringLiteral("注意"));
        EXPECT_EQ(message->icon, MessageIcon::Warning);
        EXPECT_EQ(message->buttons, MessageButtons::Ok);
    }
}

TEST(WebPage, AMessageFileWithoutTheTextsStillSaysWhatHappened)
{
    FakeProgram program;
    ScriptedModalSeam seam;
    // The message file does not exist, so both the text and the caption have to come from built-in
    // defaults, with the address still filled in.
    OpenWebPage(seam, "https://example.org/", program.path("missing.MSG"), [](const QUrl&) { return false; });
    ASSERT_EQ(seam.CountOf(ModalKind::Message), 1);
    EXPECT_EQ(seam.Last<MessageRequest>(ModalKind::Message)->text,
              "No web browser could be started to open https://example.org/");
    EXPECT_EQ(seam.Last<MessageRequest>(ModalKind::Message)->caption, "Cautions");
}

}  // namespace
}  // namespace frameloom
