// The main() of every widget test: GoogleTest under a QApplication. Test
// discovery runs the executables outside ctest's environment, so the
// offscreen platform is the default when none is named; the end-to-end
// test is built with FRAMELOOM_TEST_ON_DISPLAY and takes the platform
// (a virtual X server) from its environment.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef FRAMELOOM_TEST_ON_DISPLAY
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
