#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Tests run under a core application, with the user's configuration and data
// directories moved aside.
int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
