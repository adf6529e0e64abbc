#pragma once

#include "QvxServerProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TAppDM;
class TfrmLoginX;

// A terminal installation in a temporary directory (language files, DEBUG
// configuration) pointed at a running qvxserver, and its data module.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // What the server is started with beyond the usual (a switch such as --no-alerts).
    virtual QStringList serverArguments() const { return {}; }

    // Fills the login dialog and presses its login button; the dialog's result.
    int login(TfrmLoginX &dialog, const QString &user, const QString &password);
    // Logs in through the dialog; true when it was accepted.
    bool loginAs(const QString &user, const QString &password);

    std::unique_ptr<QvxServerProcess> server;
    QTemporaryDir dir;
    std::unique_ptr<TAppDM> dm;
};
