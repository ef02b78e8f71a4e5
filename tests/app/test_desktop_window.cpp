// The main window as the desktop starts it: files named on the command line
// or dropped on the window, its title, the desktop's recent files, the web
// button, and the settings file that cannot be read or written.

#include "app/command_line_files.h"
#include "app/confirm.h"
#include "app/recent_files_choice.h"
#include "app/window_title.h"
#include "appcore/data_files.h"
#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "appcore/recent_files.h"
#include "appcore/settings.h"
#include "engine/imaging_engine.h"
#include "panelfile/panel_file_writer.h"
#include "support/files.h"
#include "support/source_fixtures.h"
#include "support/window_test.h"
#include "ui/window_placement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

// A window whose settings live in settingsFile, with the catalogue's texts
// named by their keys.
struct DesktopWindow {
    // The window takes ownership of the scripted seam, so the raw pointer has to be taken before
    // the move. It stays usable for as long as form holds the window.
    explicit DesktopWindow(const QString& settingsFile)
    {
        auto scripted = std::make_unique<ScriptedModalSeam>();
        seam = scripted.get();
        form = std::make_unique<MainWindow>(std::move(scripted), settingsFile);
        // Runs after the window is built, because the catalogue to rename belongs to the window.
        // Tests can then expect fixed strings such as "Cautions/10" whatever language the machine
        // runs in. The caution caption is set by hand on the next line.
        NameMessagesByKey(form->Work().catalog);
        form->Work().catalog.cautionCaption = "Cautions/Caption";
    }
    // Closes through the quit question, answered OK.
    bool CloseWithOk()
    {
        // The answer has to be waiting before close() is called, because the quit question is
        // asked inside that call. The result is QWidget's own: true when the window accepted the
        // close.
        seam->QueueMessage(kIdOk);
        return form->close();
    }
    // Not owned here: the object belongs to the window in form, so it must not be used once form
    // is reset.
    ScriptedModalSeam* seam = nullptr;
    std::unique_ptr<MainWindow> form;
};

// ---- settings --------------------------------------------------------------

TEST(DesktopWindowSettings, AFailedWriteOnCloseIsSaidWithItsReasonAndTheProgramStillQuits)
{
    QTemporaryDir dir;
    // A regular file where the settings folder should be: refused under root too.
    ASSERT_TRUE(WriteBytes(dir.filePath("plain"), "not a folder"));
    // The path goes through "plain" as if it were a folder, so neither reading nor creating the
    // file can succeed.
    DesktopWindow w(dir.filePath("plain/Frameloom.INI"));
    w.form->show();
    EXPECT_TRUE(w.CloseWithOk());
    const QStringList texts = w.seam->MessageTexts();
    // Two boxes in a fixed order: the quit question first, then the caution about the write. The
    // assertion is fatal because the lines below index both entries.
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], w.form->Work().catalog.quitText);
    EXPECT_TRUE(texts[1].startsWith("Cautions/10\n")) << texts[1].toStdString();
    // The reason's wording is not pinned, only that something follows the key and its line break,
    // which take 12 characters together.
    EXPECT_GT(texts[1].size(), QString("Cautions/10\n").size()) << "the reason follows the caution";
    const MessageRequest* caution = w.seam->LastMessage();
    EXPECT_EQ(caution->caption, "Cautions/Caption");
    EXPECT_EQ(caution->icon, MessageIcon::Warning);
    EXPECT_EQ(caution->buttons, MessageButtons::Ok);
    EXPECT_FALSE(w.form->isVisible());
    // The failed write must not have replaced the file that stands in the folder's place.
    EXPECT_EQ(ReadBytes(dir.filePath("plain")), "not a folder");
}

TEST(DesktopWindowSettings, AWrittenFileGivesNoCautionAndHoldsTheWindowsPlace)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Frameloom.INI");
    ASSERT_TRUE(WriteBytes(ini, "[MainForm]\r\nLeft=40\r\nTop=30\r\n"));
    DesktopWindow w(ini);
    // Reading 40 here shows the file was really loaded, so the 123 found after closing can only
    // come from the move.
    EXPECT_EQ(w.form->Work().settings.left, 40);
    w.form->move(123, 77);
    EXPECT_TRUE(w.CloseWithOk());
    EXPECT_EQ(w.seam->MessageTexts(), QStringList{w.form->Work().catalog.quitText});
    IniFile written;
    ASSERT_EQ(written.Load(ini), IniFile::LoadStatus::Loaded);
    // The fallback of -1 differs from both the old and the new place, so a key missing from the
    // written file fails the test too.
    EXPECT_EQ(written.ReadInteger("MainForm", "Left", -1), 123);
    EXPECT_EQ(written.ReadInteger("MainForm", "Top", -1), 77);
}

// Where the window system places windows itself and keeps their places to
// itself (Wayland), the window is not moved to the kept place at start, and
// the kept place is not overwritten with one the window never knew.
TEST(DesktopWindowSettings, AWindowSystemThatPlacesWindowsItselfLeavesTheKeptPlaceAlone)
{
    // Set before the window is built, since the kept place would be applied during construction.
    // The override is not tied to the window, which is why it is withdrawn explicitly further
    // down.
    SetWindowPlacementOverride(false);
    QTemporaryDir dir;
    const QString ini = dir.filePath("Frameloom.INI");
    ASSERT_TRUE(WriteBytes(ini, "[MainForm]\r\nLeft=40\r\nTop=30\r\n"));
    {
        // The block ends the window's life while the override still holds, so building, closing
        // and destroying it all happen under the same answer about placement.
        DesktopWindow w(ini);
        // The kept place was 40, 30; a position of 0, 0 shows it was read but not applied.
        EXPECT_EQ(w.form->pos(), QPoint(0, 0));
        w.form->move(123, 77);  // what Qt would believe without knowing
        EXPECT_TRUE(w.CloseWithOk());
    }
    SetWindowPlacementOverride(std::nullopt);
    IniFile written;
    ASSERT_EQ(written.Load(ini), IniFile::LoadStatus::Loaded);
    // The file still holds 40 and 30, not the 123 and 77 that the widget itself would report after
    // the move.
    EXPECT_EQ(written.ReadInteger("MainForm", "Left", -1), 40);
    EXPECT_EQ(written.ReadInteger("MainForm", "Top", -1), 30);
}

// The question dialog has no parent widget; it is shown as a transient
// window of the main window, so that a window system that places windows
// itself puts it over the window and keeps it above it.
TEST(DesktopWindowDialogs, TheQuestionDialogIsATransientOfTheMainWindow)
{
    QTemporaryDir dir;
    DesktopWindow w(dir.filePath("Frameloom.INI"));
    // Shown first so that the main window has a native window handle; until a widget's native
    // window is created, windowHandle() gives null.
    w.form->show();
    ConfirmDialog dialog;
    QWindow* transient = nullptr;
    // Ask blocks until the dialog is finished, so the check is queued beforehand and runs inside
    // the dialog's event loop. The transient parent is read there, while the dialog is up, and
    // reject() then ends the loop and makes Ask return false.
    QTimer::singleShot(0, &dialog, [&] {
        transient = dialog.windowHandle() ? dialog.windowHandle()->transientParent() : nullptr;
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Ask(QStringLiteral("Quit?"), w.form.get()));
    // Checked before the comparison, because two null pointers would compare equal and let the
    // test pass without any transient link.
    ASSERT_NE(w.form->windowHandle(), nullptr);
    EXPECT_EQ(transient, w.form->windowHandle());
}

TEST(DesktopWindowSettings, AFileTooLargeToReadIsSaidAtStartAndKeptAsItIs)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Frameloom.INI");
    // The two leading lines take 20 bytes, so the file is 20 bytes over the limit. Left=5 stands
    // at the very front, where a reader that stopped at the limit instead of refusing the file
    // would still pick it up.
    const QByteArray big = "[MainForm]\r\nLeft=5\r\n" + QByteArray(IniFile::kMaxFileBytes, ';');
    ASSERT_TRUE(WriteBytes(ini, big));
    DesktopWindow w(ini);
    EXPECT_EQ(w.form->Work().settings.left, Settings().left) << "nothing of it was read";
    EXPECT_TRUE(w.seam->MessageTexts().isEmpty()) << "said once the window is up, not while it is built";
    w.form->show();
    // The test makes this call itself after show(); building the window only records the problem,
    // as the empty message list above shows.
    w.form->ReportSettingsProblem();
    const QStringList texts = w.seam->MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(ini)) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QString::number(IniFile::kMaxFileBytes))) << texts[0].toStdString();
    EXPECT_EQ(w.seam->LastMessage()->caption, "Cautions/Caption");
    EXPECT_EQ(w.seam->LastMessage()->icon, MessageIcon::Warning);

    // Closing neither writes over it nor cautions a second time.
    EXPECT_TRUE(w.CloseWithOk());
    // The two messages are the report made at the start and the quit question. A third would be a
    // caution about writing.
    EXPECT_EQ(w.seam->MessageTexts().size(), 2);
    EXPECT_EQ(ReadBytes(ini), big);
}

TEST(DesktopWindowSettings, AReadableFileOrNoneAtAllIsNotMentioned)
{
    QTemporaryDir dir;
    // Covers a first start, where the file does not exist, and an ordinary start with a small
    // readable file. Each pass builds its own window.
    for (const QString& ini : {dir.filePath("missing.INI"), dir.filePath("Frameloom.INI")}) {
        if (ini.endsWith("Frameloom.INI")) {
            ASSERT_TRUE(WriteBytes(ini, "[MainForm]\r\nLeft=5\r\n"));
        }
        DesktopWindow w(ini);
        w.form->ReportSettingsProblem();
        EXPECT_TRUE(w.form->SettingsProblem().isEmpty()) << ini.toStdString();
        EXPECT_TRUE(w.seam->MessageTexts().isEmpty()) << ini.toStdString();
    }
}

// A message file that cannot be used (here an empty English one) gives way
// to the other language's, and the window says so once it is up.
TEST(DesktopWindowMessages, AMessageFileThatCannotBeReadIsSaidAndTheOtherLanguageUsed)
{
    QTemporaryDir dir;
    const QByteArray names[] = {"XDG_DATA_HOME", "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::pair<QByteArray, QByteArray>> saved;
    // The environment belongs to the whole process, so the old values are saved before the first
    // change and put back at the end for the tests that follow.
    for (const QByteArray& name : names)
        saved.emplace_back(name, qgetenv(name.constData()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    qputenv("LANG", "en_US.UTF-8");
    // These variables take precedence over LANG, so a value left over from the machine could
    // choose another language than the English set above.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        qunsetenv(name);
    ASSERT_TRUE(QDir(dir.path()).mkdir("frameloom"));
    // The message files carry the executable's base name, which here is that of the test program,
    // so it is asked for rather than written out.
    const QString base = dir.filePath("frameloom/") + CurrentDataLocations().executableBaseName();
    ASSERT_TRUE(WriteBytes(base + ".en.MSG", {}));
    // The Japanese file holds just the one sentence the report needs. Its JA prefix shows which
    // file the sentence came from, and %1 is filled with the path of the rejected file and the
    // reason.
    ASSERT_TRUE(WriteBytes(base + ".ja.MSG",
                           "[Application]\r\nLanguage=ja\r\n[DialogMessage]\r\nMessageFileNotRead=JA %1\r\n"));
    {
        DesktopWindow w(dir.filePath("Frameloom.INI"));
        w.form->show();
        w.form->ReportMessageFileProblem();
        const QStringList texts = w.seam->MessageTexts();
        ASSERT_EQ(texts.size(), 1);
        // The path names the English file that was refused, while the sentence around it comes
        // from the Japanese one. This text is not a catalogue key, although the window's catalogue
        // was renamed.
        EXPECT_EQ(texts[0], "JA " + base + ".en.MSG: holds none of the program's texts");
        EXPECT_EQ(w.seam->LastMessage()->icon, MessageIcon::Warning);
    }
    for (const auto& [name, value] : saved) {
        // A variable that was not set was saved as a null array, which differs from one set to an
        // empty value. Writing it back with qputenv would leave it set but empty, so it is removed
        // instead.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

// ---- the web button ----------------------------------------------------------

TEST(DesktopWindowWebButton, AnAddressThatIsNoWebPageIsSaidNotOpened)
{
    QTemporaryDir dir;
    DesktopWindow w(dir.filePath("Frameloom.INI"));
    w.form->Work().settings.animeUrl = "file:///usr/bin/xterm";
    // The address is refused because of its scheme, and the box must quote it so that the user can
    // see which setting is meant.
    Button(*w.form, "abbHPAccess")->click();
    const QStringList texts = w.seam->MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("file:///usr/bin/xterm")) << texts[0].toStdString();
    EXPECT_EQ(w.seam->LastMessage()->icon, MessageIcon::Warning);
    EXPECT_EQ(w.seam->LastMessage()->buttons, MessageButtons::Ok);
}

// The desktop's launcher stands in for xdg-open: it notes the address it was
// given and ends with status.
class FakeLauncher {
public:
    explicit FakeLauncher(int status) : oldPath_(qgetenv("PATH"))
    {
        // The script writes its first argument without a trailing newline, so the noted file can
        // be compared byte for byte with the address. %1 becomes the path of that file and %2 the
        // exit status.
        EXPECT_TRUE(WriteBytes(
            dir_.filePath("xdg-open"),
            QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(AskedFile()).arg(status).toUtf8()));
        // Without the execute permission the search through PATH would pass over the script.
        QFile::setPermissions(dir_.filePath("xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script's folder goes in front, so it is found before an xdg-open installed on the
        // machine. The old entries stay behind it for whatever else is looked up.
        qputenv("PATH", dir_.path().toLocal8Bit() + ':' + oldPath_);
    }
    // The destructor body runs before the members are destroyed, so PATH stops naming the
    // temporary folder before that folder is deleted.
    ~FakeLauncher() { qputenv("PATH", oldPath_); }
    QString AskedFile() const { return dir_.filePath("asked"); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

TEST(DesktopWindowWebButton, ALauncherWithNoBrowserToStartIsSaid)
{
    QTemporaryDir dir;
    // With status 3 the launcher reports failure and a message is due; with 0 it reports success
    // and there must be none. The launcher is made anew in each pass, so PATH is restored between
    // them.
    for (const int status : {3, 0}) {
        FakeLauncher launcher(status);
        DesktopWindow w(dir.filePath("Frameloom.INI"));
        w.form->Work().settings.animeUrl = "https://frameloom.example.org/panels/";
        Button(*w.form, "abbHPAccess")->click();
        // Read straight after click(), with no event processing in between, so the handler has to
        // wait for the launcher to end before it returns. The exit status it judges by is known
        // only then as well.
        EXPECT_EQ(ReadBytes(launcher.AskedFile()), "https://frameloom.example.org/panels/") << status;
        const QStringList texts = w.seam->MessageTexts();
        if (status == 0) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
            continue;
        }
        // The address was good; the browser is missing.
        QString expected =
            ReadDialogMessage(ResolveDataFile(".MSG"), "NoBrowser", "No web browser could be started to open %1");
        // The expected text was read by the same lookup of the message file, with an English
        // fallback, so the comparison holds whichever message file is found. Only the address is
        // filled in here.
        expected.replace("%1", "https://frameloom.example.org/panels/");
        EXPECT_EQ(texts, QStringList{expected});
        EXPECT_EQ(w.seam->LastMessage()->icon, MessageIcon::Warning);
    }
}

// ---- files on the command line -------------------------------------------------

class CommandLineFiles : public ::testing::Test {
protected:
    CommandLineFiles() : window(dir.filePath("Frameloom.INI"))
    {
        // Done in the constructor's body because clock is declared after window and does not exist
        // yet while window is being built.
        window.form->Parts().sourceCommands.SetImportClock(&clock);
    }

    // Writes a 24 by 12 PNG into the test's folder and returns its full path. The shade goes into
    // the top left pixel, so pictures made with different shades differ in content.
    QString Still(const char* name, int shade)
    {
        const QString file = dir.filePath(name);
        QImage picture = fixtures::TestPattern(24, 12);
        picture.setPixel(0, 0, qRgb(shade, shade, shade));
        EXPECT_TRUE(fixtures::WriteStill(file, picture, "PNG"));
        return file;
    }
    // Writes a panel file with large frames of 256 by 64 and returns its full path. Callers choose
    // the kind by the extension: .qpa for an animation, .qpl for stills.
    QString PanelFile(const char* name, int large)
    {
        ImagingEngine pictures;
        for (int i = 0; i < large; ++i) {
            QImage frame(256, 64, QImage::Format_RGB32);
            // Gives each frame its own colour: frame 0 is (0, 0, 255) and frame 2 is (32, 0, 223).
            // The values stay within 0 to 255 up to frame 15, so more than 16 frames would need
            // another formula.
            frame.fill(qRgb(16 * i, 0, 255 - 16 * i));
            pictures.InsertBitmapListItem(-1, frame);
        }
        const QString file = dir.filePath(name);
        EXPECT_EQ(WritePanelFile(file, pictures, ImagingEngine(), nullptr), PanelFileStatus::Ok);
        return file;
    }
    // Takes the two steps of a start: names are sorted out against the working folder, here the
    // test's folder, and the result is opened in the window. Dialogs come up during this call, so
    // their answers must be queued before it.
    void Open(const QStringList& names) { OpenCommandLineFiles(*window.form, SortStartupFiles(names, dir.path())); }
    QStringList SourceNames() const
    {
        QStringList names;
        for (int i = 0; i < window.form->Work().sources.ItemCount(); ++i)
            names << window.form->Work().sources.Item(i).FileName;
        return names;
    }

    // Must stay ahead of window, which takes its settings path from this folder while the members
    // are being built.
    QTemporaryDir dir;
    DesktopWindow window;
    FixedClock clock;
};

TEST_F(CommandLineFiles, PicturesAreImportedInMovieModeInTheImportsOrderOfNames)
{
    const QString b = Still("b.png", 10);
    const QString a = Still("a.png", 20);
    // A name relative to the working folder is found there.
    Open({"b.png", a});
    Workspace& work = window.form->Work();
    EXPECT_EQ(work.workMode, WorkMode::Movie);
    // b.png was created first and named first, yet a.png leads, so the order comes from the names
    // and not from the command line. Both appear with their full paths.
    EXPECT_EQ(SourceNames(), QStringList({a, b}));
    EXPECT_TRUE(Button(*window.form, "abbInPic")->isChecked());
    EXPECT_TRUE(window.seam->MessageTexts().isEmpty()) << window.seam->MessageTexts().join(" | ").toStdString();
    EXPECT_EQ(window.seam->CountOf(ModalKind::OpenFiles), 0) << "no dialog is shown for them";
}

TEST_F(CommandLineFiles, APanelFileIsLoadedAndThePicturesJoinItsMode)
{
    const QString stills = PanelFile("one.qpl", 1);
    const QString picture = Still("p.png", 30);
    // The picture is named first on purpose. Pictures alone would choose movie mode, so ending in
    // still mode shows that the panel file set the mode before the picture was imported.
    Open({picture, stills});
    Workspace& work = window.form->Work();
    EXPECT_EQ(work.workMode, WorkMode::Still);
    EXPECT_EQ(work.largeFrameCount, 1);
    EXPECT_EQ(SourceNames(), QStringList{picture});
    EXPECT_TRUE(Button(*window.form, "PictBtn")->isChecked());
    EXPECT_TRUE(window.seam->MessageTexts().isEmpty()) << window.seam->MessageTexts().join(" | ").toStdString();
    EXPECT_EQ(window.seam->Unanswered(), 0);
}

// Still mode reached by loading stills shows bulk save as a still import does.
TEST_F(CommandLineFiles, StillsLoadedFromPanelFilesCanBeBulkSaved)
{
    MainWindow& form = *window.form;
    Open({PanelFile("one.qpl", 1)});
    ASSERT_EQ(form.Work().workMode, WorkMode::Still);
    window.seam->QueueOpenFiles({PanelFile("two.qpl", 1)});
    window.seam->QueueInsertPosition(InsertPosition::After);
    Button(form, "abbFLoad")->click();
    ASSERT_EQ(form.Work().largeFrameCount, 2);
    // The window is never shown in this test, so isVisible() would be false for any button.
    // isVisibleTo() asks whether the button would appear if the window were shown.
    EXPECT_TRUE(Button(form, "abbFSaveAll")->isVisibleTo(&form));
    EXPECT_TRUE(Button(form, "abbFSaveAll")->isEnabled());
}

// Frames of two files together are in neither file: the title marks them,
// Clear asks before it drops them, and quitting says they are not saved.
TEST_F(CommandLineFiles, APanelFileLoadedIntoSavedFramesLeavesFramesNoFileHolds)
{
    MainWindow& form = *window.form;
    Open({PanelFile("first.qpa", 2)});
    // Frames from a single file count as saved. This has to hold before the second load, or the
    // modified mark checked below would prove nothing.
    ASSERT_FALSE(form.isWindowModified());
    window.seam->QueueOpenFiles({PanelFile("second.qpa", 3)});
    window.seam->QueueInsertPosition(InsertPosition::After);
    Button(form, "abbFLoad")->click();
    ASSERT_EQ(form.Work().largeFrameCount, 5);
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_FALSE(form.Work().AllOutputSaved());

    // The confirmation is answered with no, so the 2 + 3 = 5 frames must still be there after
    // Clear.
    window.seam->QueueConfirm(false);
    Button(form, "abbOutPreClr")->click();
    EXPECT_EQ(window.seam->CountOf(ModalKind::Confirm), 1) << "Clear asks first";
    EXPECT_EQ(form.Work().largeFrameCount, 5);
}

TEST_F(CommandLineFiles, TheSecondPanelFileAsksWhereItsPicturesGoAsTheLoadAlwaysDoes)
{
    const QString first = PanelFile("first.qpa", 2);
    const QString second = PanelFile("second.qpa", 3);
    // One answer is enough for two files: the first goes into an empty list and has no position to
    // ask about, the second finds two frames already there.
    window.seam->QueueInsertPosition(InsertPosition::After);
    Open({first, second});
    Workspace& work = window.form->Work();
    EXPECT_EQ(work.workMode, WorkMode::Movie);
    EXPECT_EQ(work.largeFrameCount, 5);
    EXPECT_EQ(window.seam->CountOf(ModalKind::InsertPosition), 1);
    EXPECT_EQ(window.seam->Unanswered(), 0);
}

TEST_F(CommandLineFiles, MissingNamesAreSaidInOneBoxAndTheRestIsOpened)
{
    const QString picture = Still("here.png", 40);
    Open({"gone.png", picture, "gone.qpa"});
    EXPECT_EQ(window.form->Work().workMode, WorkMode::Movie);
    EXPECT_EQ(SourceNames(), QStringList{picture});
    const QStringList texts = window.seam->MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    // The names were given relative to the working folder, but the box shows them with their full
    // paths. A missing picture and a missing panel file share the one box.
    EXPECT_TRUE(texts[0].contains(dir.filePath("gone.png"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(dir.filePath("gone.qpa"))) << texts[0].toStdString();
    EXPECT_EQ(window.seam->LastMessage()->icon, MessageIcon::Warning);
}

TEST_F(CommandLineFiles, AMissingNameWithANewlineStaysOneLineOfTheBox)
{
    Open({"two\nlines.png"});
    const QStringList texts = window.seam->MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    // The name is quoted as a shell would take it, in three joined pieces: the path up to "two" in
    // quotes, then $'\n' for the line break, then 'lines.png'. The real line break before the
    // first quote is the one that starts the entry's line.
    EXPECT_TRUE(texts[0].endsWith("\n'" + dir.filePath("two") + "'$'\\n''lines.png'")) << texts[0].toStdString();
}

TEST_F(CommandLineFiles, AFileThatIsNoPanelFileIsReportedAsTheLoadReportsIt)
{
    const QString bad = dir.filePath("bad.qpa");
    // The size is given because the text contains zero bytes, at which a plain string conversion
    // would stop. The 21 bytes are the four leading ones, sixteen of text and the closing zero.
    ASSERT_TRUE(WriteBytes(bad, QByteArray("pa\0\0not a panel file", 21)));
    Open({bad});
    EXPECT_EQ(window.form->Work().largeFrameCount, 0);
    EXPECT_EQ(window.seam->MessageTexts(), QStringList{"Errors/7"}) << "the load's own error box";
    EXPECT_EQ(window.seam->CountOf(ModalKind::OpenFiles), 0);
}

TEST_F(CommandLineFiles, LaterDialogsAreTheUsersAgain)
{
    Open({Still("one.png", 50)});
    // The next import asks the user, who cancels: nothing is added.
    window.seam->QueueOpenFiles({});
    Button(*window.form, "abbInPic")->click();
    // The single request comes from the button; opening the file from the command line asked for
    // none.
    EXPECT_EQ(window.seam->CountOf(ModalKind::OpenFiles), 1);
    EXPECT_EQ(SourceNames().size(), 1);
    // The window must be back on its own seam after the files were opened. Anything left in its
    // place would answer dialogs that are meant for the user.
    EXPECT_EQ(&window.form->Work().Modal(), window.seam);
}

// ---- files dropped on the window ----------------------------------------------

class DroppedFiles : public CommandLineFiles {
protected:
    // Drops data on the window; true when the window took it.
    bool Drop(QMimeData& data)
    {
        // The result is kept before events are processed, so it tells whether the drop was
        // accepted and not how the opening went.
        const bool taken = DropOnto(*window.form, data);
        // The files are opened once the drop has ended.
        QCoreApplication::processEvents();
        return taken;
    }
    bool DropFiles(const QStringList& files)
    {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        // Lives until Drop has returned, which covers both the drop and the event processing after
        // it.
        QMimeData data;
        data.setUrls(urls);
        return Drop(data);
    }
};

TEST_F(DroppedFiles, AreOpenedAsTheCommandLinesFilesAre)
{
    const QString stills = PanelFile("one.qpl", 1);
    const QString picture = Still("p.png", 30);
    ASSERT_TRUE(DropFiles({picture, stills}));
    Workspace& work = window.form->Work();
    EXPECT_EQ(work.workMode, WorkMode::Still);
    EXPECT_EQ(work.largeFrameCount, 1);
    EXPECT_EQ(SourceNames(), QStringList{picture});
    EXPECT_EQ(window.seam->CountOf(ModalKind::OpenFiles), 0) << "no dialog is shown for them";
    EXPECT_TRUE(window.seam->MessageTexts().isEmpty()) << window.seam->MessageTexts().join(" | ").toStdString();

    // A second panel file asks where its pictures go, as the load always does.
    window.seam->QueueInsertPosition(InsertPosition::After);
    // This time frames are already loaded, so the insert position is asked for, and the answer
    // queued above is used while Drop processes events.
    ASSERT_TRUE(DropFiles({PanelFile("two.qpl", 1)}));
    EXPECT_EQ(window.seam->CountOf(ModalKind::InsertPosition), 1);
    EXPECT_EQ(window.seam->Unanswered(), 0);
}

TEST_F(DroppedFiles, OnlyLocalFilesAreTaken)
{
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.png")});
    EXPECT_FALSE(Drop(web));
    QMimeData text;
    // The text is the path of a file that exists, so the refusal is due to the data holding plain
    // text instead of URLs, not to a missing file.
    text.setText(Still("t.png", 10));
    EXPECT_FALSE(Drop(text));
    EXPECT_EQ(window.form->Work().workMode, WorkMode::None);
    // An empty history means that no dialog or message of any kind was asked for, so a refused
    // drop is silent.
    EXPECT_TRUE(window.seam->History().empty());

    // Of a mixed drag, the local file is opened.
    QMimeData mixed;
    mixed.setUrls({QUrl("https://example.org/b.png"), QUrl::fromLocalFile(Still("m.png", 20))});
    EXPECT_TRUE(Drop(mixed));
    EXPECT_EQ(SourceNames(), QStringList{dir.filePath("m.png")});
}

// ---- the window's title ---------------------------------------------------------

TEST_F(CommandLineFiles, TheTitleNamesTheFileAndMarksFramesThatAreNotSaved)
{
    MainWindow& form = *window.form;
    const QString caption = window.form->Title().Caption();
    ASSERT_FALSE(caption.isEmpty());
    // [*] is Qt's placeholder for the modified mark. windowTitle() returns it as written, so the
    // mark itself is checked through isWindowModified().
    EXPECT_EQ(form.windowTitle(), caption + "[*]");
    EXPECT_FALSE(form.isWindowModified());

    const QString loaded = PanelFile("walk.qpa", 3);
    Open({loaded});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("walk.qpa[*] \u2014 ") + caption);
    EXPECT_EQ(form.windowFilePath(), loaded);
    EXPECT_FALSE(form.isWindowModified());

    Button(form, "abbOutPreDel")->click();
    // Deleting takes one of the three frames, so what is left no longer matches walk.qpa and the
    // title has to show it as modified.
    ASSERT_EQ(form.Work().largeFrameCount, 2);
    EXPECT_TRUE(form.isWindowModified());

    const QString saved = dir.filePath("short.qpa");
    window.seam->QueueSaveFile(saved);
    Button(form, "abbFSave")->click();
    ASSERT_TRUE(QFile::exists(saved));
    // Saving under a new name moves the title and the file path to that file and clears the
    // modified mark.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("short.qpa[*] \u2014 ") + caption);
    EXPECT_EQ(form.windowFilePath(), saved);
    EXPECT_FALSE(form.isWindowModified());

    // With the frames gone the file goes from the title.
    window.seam->QueueConfirm(true);
    Button(form, "abbOutPreClr")->click();
    ASSERT_EQ(form.Work().largeFrameCount, 0);
    EXPECT_EQ(form.windowTitle(), caption + "[*]");
    EXPECT_TRUE(form.windowFilePath().isEmpty());

    // Loaded by the Open button into the mode already chosen: as loaded, not modified.
    window.seam->QueueOpenFiles({saved});
    Button(form, "abbFLoad")->click();
    // The two frames are those saved to short.qpa. The list was empty before the load, so no
    // insert position is asked for and none is queued.
    ASSERT_EQ(form.Work().largeFrameCount, 2);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("short.qpa[*] \u2014 ") + caption);
    EXPECT_FALSE(form.isWindowModified());
}

TEST(WindowTitleText, HoldsTheFilesNameAndTheCaption)
{
    // An empty path leaves the caption alone, with no dash before it. With a file, the placeholder
    // follows the file's name rather than the caption, and the folder is left out.
    EXPECT_EQ(WindowTitleText("Frameloom", ""), "Frameloom[*]");
    EXPECT_EQ(WindowTitleText("Frameloom", "/home/u/panels/walk.qpa"), QStringLiteral("walk.qpa[*] \u2014 Frameloom"));
}

TEST(DesktopWindowSettings, TheCaptionWrittenBackIsTheSettingsNotTheTitleWithItsFile)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("Frameloom.INI");
    ASSERT_TRUE(WriteBytes(settings, "[MainForm]\r\nCaption=My panels\r\n"));
    {
        DesktopWindow window(settings);
        ImagingEngine pictures;
        pictures.InsertBitmapListItem(-1, QImage(256, 64, QImage::Format_RGB32));
        ASSERT_EQ(WritePanelFile(dir.filePath("a.qpa"), pictures, ImagingEngine(), nullptr), PanelFileStatus::Ok);
        OpenCommandLineFiles(*window.form, SortStartupFiles({dir.filePath("a.qpa")}, dir.path()));
        // Makes sure the title and the caption differ when the window closes; otherwise writing
        // back the wrong one would go unnoticed.
        ASSERT_TRUE(window.form->windowTitle().startsWith("a.qpa"));
        ASSERT_TRUE(window.CloseWithOk());
    }
    EXPECT_TRUE(ReadBytes(settings).contains("Caption=My panels\r\n")) << ReadBytes(settings).constData();
}

// ---- the desktop's recent files -------------------------------------------------

TEST_F(CommandLineFiles, OpenedAndSavedFilesAreRecentAndTheOpenDialogsOfferThem)
{
    const QString panel = PanelFile("walk.qpa", 2);
    const QString picture = Still("p.png", 30);
    Open({panel, picture});
    const QString saved = dir.filePath("walk2.qpa");
    window.seam->QueueSaveFile(saved);
    Button(*window.form, "abbFSave")->click();
    ASSERT_TRUE(QFile::exists(saved));

    // In the desktop's own list, where every file chooser reads it.
    const RecentFiles desktop(RecentFiles::DefaultFile());
    // Confirms that the list lies under the data folder named by the environment, since the test
    // both writes to it and reads from it.
    EXPECT_TRUE(RecentFiles::DefaultFile().startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));
    // Newest first: the panel file was opened, then the picture, and the save came last.
    EXPECT_EQ(desktop.Files(10), (QStringList{saved, picture, panel}));

    // The load dialog offers the panel files, the import dialog the sources.
    window.seam->QueueOpenFiles({});
    Button(*window.form, "abbFLoad")->click();
    // The request is checked before the next dialog is asked for, because the second lookup below
    // returns the latest request of the same kind.
    const FileDialogRequest* load = window.seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->recentFiles, (QStringList{saved, panel}));
    EXPECT_FALSE(load->recentCaption.isEmpty());
    window.seam->QueueOpenFiles({});
    Button(*window.form, "abbInPic")->click();
    const FileDialogRequest* import = window.seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
    ASSERT_NE(import, nullptr);
    // Tells the import dialog's request from the load dialog's, as both are of the kind OpenFiles.
    ASSERT_TRUE(import->picturePreview);
    EXPECT_EQ(import->recentFiles, QStringList{picture});
}

TEST(RecentFilesChoice, QtsOwnDialogListsTheFilesItsFilterTakesAndSelectsTheOneChosen)
{
    QTemporaryDir dir;
    // The upper case extension checks that the filter ignores case, and the PNG is there to be
    // left out by it.
    const QStringList files{dir.filePath("a/walk.qpa"), dir.filePath("b/still.QPL"), dir.filePath("c/photo.png")};
    for (const QString& file : files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(WriteBytes(file, "x"));
    }
    QFileDialog dialog;
    // Qt's own dialog is built from widgets, so a list can be added to it and found again by name;
    // a native dialog offers no such place.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Captions and patterns alternate, separated by bars, which is not the form QFileDialog takes
    // for its own filters.
    const QString filter = "Large animation (*.qpa)|*.qpa|Large still (*.qpl)|*.qpl|";
    AddRecentFilesChoice(dialog, files, filter, "Recent files:");
    auto* list = dialog.findChild<QComboBox*>("RecentFiles");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);  // nothing, walk.qpa, still.QPL
    EXPECT_TRUE(list->itemText(1).startsWith("walk.qpa"));
    EXPECT_TRUE(list->itemText(2).startsWith("still.QPL"));
    EXPECT_EQ(dialog.findChild<QLabel*>("RecentFilesLabel")->text(), "Recent files:");

    list->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated, which Qt sends for a choice made by the user, so
    // the test emits it to stand in for the click.
    emit list->activated(2);
    // The chosen file lies in folder b, so the dialog has to change its folder as well as select
    // the file.
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QFileInfo(files[1]).absolutePath());
    EXPECT_EQ(dialog.selectedFiles(), QStringList{files[1]});

    QFileDialog none;
    none.setOption(QFileDialog::DontUseNativeDialog, true);
    AddRecentFilesChoice(none, {files[2]}, filter, "Recent files:");
    EXPECT_EQ(none.findChild<QComboBox*>("RecentFiles"), nullptr) << "no file passes the filter";
}

}  // namespace
}  // namespace frameloom::test
