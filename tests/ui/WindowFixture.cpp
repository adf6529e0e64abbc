#include "WindowFixture.h"

#include "app/UloginX.h"
#include "session/UAppDM.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

void WindowFixture::SetUp()
{
    server = std::make_unique<QvxServerProcess>(50, serverArguments());
    ASSERT_TRUE(server->started());
    server->writeDebugConfig(dir.path());
    for (const char *language : {"Simplified.lng", "English.lng", "Traditional.lng"})
        QFile::copy(QStringLiteral(QVX_BIN_DIR "/") + QString::fromLatin1(language),
                    dir.filePath(QString::fromLatin1(language)));
    dm = std::make_unique<TAppDM>(dir.path(), LaunchMode{true, false});
}

void WindowFixture::TearDown()
{
    dm.reset();
    server.reset();
}

int WindowFixture::login(TfrmLoginX &dialog, const QString &user, const QString &password)
{
    dialog.findChild<QComboBox *>(u"cmbUser"_s)->setCurrentText(user);
    dialog.findChild<QLineEdit *>(u"edtPwd"_s)->setText(password);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"BitBtn4"_s), Qt::LeftButton);
    });
    return dialog.exec();
}

bool WindowFixture::loginAs(const QString &user, const QString &password)
{
    TfrmLoginX dialog(*dm);
    return login(dialog, user, password) == QDialog::Accepted;
}
