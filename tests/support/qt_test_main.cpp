// The main() of every widget test: GoogleTest under a QApplication. Test
// discovery runs the executables outside ctest's environment, so the
// offscreen platform is the default when none is named; the end-to-end
// test is built with FRAMELOOM_TEST_ON_DISPLAY and takes the platform
// (a virtual X server) from its environment. The window registers the files
// it opens in the desktop's recent files: every widget test keeps that list
// in a data folder of its own, never in the user's.

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef FRAMELOOM_TEST_ON_DISPLAY
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
