/*
 * Checks what becomes of the program's arguments on their way in. Qt's own options are taken out
 * of the list, the remaining ones are parsed into an action with language, files and texts, and
 * the file names are sorted by what lies on disk. Parsing and filtering work on plain string
 * lists, so tables of arguments cover them; only the sorting test needs a temporary folder with
 * real files.
 */
#include "desktop_fixture.h"

#include "appcore/qt_options.h"
#include "appcore/window_command_line.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using Action = WindowCommandLine::Action;

TEST(WindowCommandLine, OptionsAndFiles)
{
    struct Case {
        QStringList arguments;  // after the program's name
        Action action;
        const char* language;
        QStringList files;
    };
    const Case cases[] = {
        {{}, Action::Run, "", {}},
        {{"a.qpa", "b.jpg"}, Action::Run, "", {"a.qpa", "b.jpg"}},
        {{"--lang", "ja"}, Action::Run, "ja", {}},
        {{"--lang=en", "clip.avi"}, Action::Run, "en", {"clip.avi"}},
        {{"clip.avi", "--lang", "en"}, Action::Run, "en", {"clip.avi"}},
        {{"--", "--help", "-v"}, Action::Run, "", {"--help", "-v"}},  // file names after --
        {{"--help"}, Action::Help, "", {}},
        {{"-h"}, Action::Help, "", {}},
        {{"a.qpa", "--help"}, Action::Help, "", {}},
        {{"--bogus", "--help"}, Action::Help, "", {}},  // help even beside an unknown option
        {{"--version"}, Action::Version, "", {}},
        {{"-v"}, Action::Version, "", {}},
        {{"--bogus"}, Action::Error, "", {}},
        {{"--lang"}, Action::Error, "", {}},
        {{"--lang", "../../etc"}, Action::Error, "", {}},
        {{"--lang", "JA"}, Action::Error, "", {}},
    };
    // The program's name goes in front because the parser takes the whole argument list, as main
    // receives it. The joined arguments label a failing row.
    for (const Case& c : cases) {
        const WindowCommandLine line = ParseWindowCommandLine(QStringList{"Frameloom"} + c.arguments);
        const std::string where = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action, c.action) << where;
        // Language and files are compared for Run rows only, so the empty values in the Help,
        // Version and Error rows are not checked.
        if (c.action == Action::Run) {
            EXPECT_EQ(line.language, c.language) << where;
            EXPECT_EQ(line.files, c.files) << where;
        }
        // An error carries both its own message and the help text, so a caller can show the two
        // together.
        if (c.action == Action::Error) {
            EXPECT_FALSE(line.error.isEmpty()) << where;
            EXPECT_TRUE(line.helpText.contains("--lang")) << where;
        }
    }
}

TEST(WindowCommandLine, HelpNamesTheOptionsAndTheFiles)
{
    const WindowCommandLine line = ParseWindowCommandLine({"Frameloom", "--help"});
    for (const char* word : {"--lang", "--version", "--help", "FILE", ".qpa"})
        EXPECT_TRUE(line.helpText.contains(word)) << word << "\n" << line.helpText.toStdString();
}

TEST(WindowCommandLine, QtsOwnOptionsAreLeftOutBeforeTheApplicationObjectExists)
{
    struct Case {
        QStringList arguments;  // after the program's name
        QStringList left;
    };
    // An option that takes a value removes the next argument too, while -style=fusion and -reverse
    // remove only themselves. The first row thus keeps --version but loses offscreen. Names must
    // match in full, which is why -platformx stays with its argument, and everything from -- on is
    // kept.
    const Case cases[] = {
        {{"-platform", "offscreen", "--version"}, {"--version"}},
        {{"--platform", "xcb", "a.qpa"}, {"a.qpa"}},
        {{"-style=fusion", "-reverse", "--lang", "en"}, {"--lang", "en"}},
        {{"-display", ":1", "-geometry", "800x600", "b.jpg", "-qwindowtitle", "T"}, {"b.jpg"}},
        {{"--bogus", "-stylesheet", "x.qss"}, {"--bogus"}},
        {{"-platformx", "a"}, {"-platformx", "a"}},                            // not Qt's
        {{"--", "-platform", "offscreen"}, {"--", "-platform", "offscreen"}},  // file names
        {{"-"}, {"-"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutQtOptions(QStringList{"Frameloom"} + c.arguments), QStringList{"Frameloom"} + c.left)
            << c.arguments.join(' ').toStdString();
}

TEST(WindowCommandLine, HelpAllListsQtsOptionsToo)
{
    const WindowCommandLine all = ParseWindowCommandLine({"Frameloom", "--help-all"});
    EXPECT_EQ(all.action, Action::Help);
    const WindowCommandLine help = ParseWindowCommandLine({"Frameloom", "--help"});
    // The longer text begins with the whole short one, so Qt's options may only be added after it.
    EXPECT_TRUE(all.helpText.startsWith(help.helpText));
    // The line break, the indent and the space after the name make each match a complete entry: an
    // entry for -stylesheet cannot pass for -style.
    for (const QtOption& option : QtOptions())
        EXPECT_TRUE(all.helpText.contains(QStringLiteral("\n  -%1 ").arg(QLatin1String(option.name)))) << option.name;
    EXPECT_FALSE(help.helpText.contains("-platform"));
}

TEST(WindowCommandLine, FilesAreSortedIntoPanelFilesToLoadAndSourcesToImport)
{
    test::FakeProgram folder;
    for (const char* name : {"a.qpa", "B.QPW", "c.Qpl", "photo.jpg", "clip.AVI", "notes.txt", "sub/d.qpb"})
        test::WriteFile(folder.path(name), "x");
    QDir().mkpath(folder.path("e.qpm"));  // a folder, not a file
    // Relative names are resolved against the folder given as second argument, and the results are
    // absolute: ./sub/../c.Qpl comes back as c.Qpl directly under the root.
    const StartupFiles sorted = SortStartupFiles({"photo.jpg", "a.qpa", folder.path("B.QPW"), "clip.AVI",
                                                  "./sub/../c.Qpl", "missing.qpa", "notes.txt", "sub/d.qpb", "e.qpm"},
                                                 folder.root.path());
    // The suffix decides whatever its case, and each list keeps the order of the arguments.
    EXPECT_EQ(sorted.panelFiles, QStringList({folder.path("a.qpa"), folder.path("B.QPW"), folder.path("c.Qpl"),
                                              folder.path("sub/d.qpb")}));
    // Any existing file without a panel suffix lands here, even notes.txt; its content is not
    // judged at this point.
    EXPECT_EQ(sorted.sources,
              QStringList({folder.path("photo.jpg"), folder.path("clip.AVI"), folder.path("notes.txt")}));
    // A folder counts as missing although it exists and has a panel suffix.
    EXPECT_EQ(sorted.missing, QStringList({folder.path("missing.qpa"), folder.path("e.qpm")}));
}

}  // namespace
}  // namespace frameloom
