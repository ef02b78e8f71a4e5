// The Frameloom program itself where it has no window to open: its command
// line is answered without a display, and without a display it says so and
// exits with the command line's error status instead of Qt's abort.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

struct ProgramRun {
    int status = -1;  // -1: it did not exit normally (a crash, an abort)
    QString out;
    QString err;
};

ProgramRun RunProgram(const QStringList& arguments, const QString& display = QString())
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FRAMELOOM_PROGRAM), arguments);
    ProgramRun run;
    if (!program.waitForFinished(30000))
        return run;
    if (program.exitStatus() == QProcess::NormalExit)
        run.status = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

TEST(WindowProgram, TheCommandLineIsAnsweredWithoutADisplay)
{
    const ProgramRun bogus = RunProgram({"--bogus"});
    EXPECT_EQ(bogus.status, 2);
    EXPECT_TRUE(bogus.err.startsWith("Frameloom: Unknown option 'bogus'.")) << bogus.err.toStdString();
    EXPECT_FALSE(bogus.err.contains("platform plugin")) << bogus.err.toStdString();

    const ProgramRun all = RunProgram({"--help-all"});
    EXPECT_EQ(all.status, 0);
    for (const char* word : {"--lang", "FILE", "Qt's own options", "-platform NAME", "-style STYLE"})
        EXPECT_TRUE(all.out.contains(word)) << word << "\n" << all.out.toStdString();

    // Qt's own options are known: they are no mistake.
    const ProgramRun version = RunProgram({"-platform", "xcb", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Frameloom " FRAMELOOM_VERSION "\n");
    const ProgramRun language = RunProgram({"--lang", "../x"});
    EXPECT_EQ(language.status, 2);
    EXPECT_TRUE(language.err.contains("not a language code")) << language.err.toStdString();
}

TEST(WindowProgram, WithoutADisplayItSaysSoAndExitsWithStatusTwo)
{
    struct Case {
        QStringList arguments;
        QString display;     // empty: none set
        const char* detail;  // what Qt said about the display, when one was set
    };
    const Case cases[] = {
        {{}, QString(), nullptr},
        {{"picture.png", "walk.qpa"}, QString(), nullptr},
        {{"--lang", "en"}, QStringLiteral(":97"), "could not connect to display :97"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(c.arguments, c.display);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("Frameloom: no display found")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("DISPLAY or WAYLAND_DISPLAY")) << run.err.toStdString();
        if (c.detail) {
            EXPECT_TRUE(run.err.contains(c.detail)) << run.err.toStdString();
        }
        EXPECT_FALSE(run.err.contains("Reinstalling")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
}  // namespace frameloom
