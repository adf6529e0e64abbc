#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Window tests run under a widget application on the offscreen platform.
int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A test that closes a window must not end the event loops of the next ones.
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
