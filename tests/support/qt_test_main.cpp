// Test entry for the user-interface tests: one Qt application for the whole
// program, on the offscreen platform unless the environment names another.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
