#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TAppDM;
class TShader;

// The login dialog: a borderless window that collects the account, password,
// language, line, server and proxy, then lets the data module log in and load the
// account. Accepted means logged in and loaded; rejected means quit.
class TfrmLoginX final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmLoginX)

public:
    static constexpr int BaseHeight = 323;
    static constexpr int SettingsHeight = 108;

    explicit TfrmLoginX(TAppDM &dm, QWidget *parent = nullptr);
    ~TfrmLoginX() override;

    // True while ConnectAndLogin or the account load is waiting for the server.
    bool IsBusy() const { return m_busy; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createTitle();
    QWidget *createFields();
    QWidget *createSettings();
    void FormCreate();
    void cmblanguageChange();
    void BitBtn1Click();
    void BitBtn4Click();
    bool login();
    void Label4Click();
    void storeChoices(int netLine, int serverNumber);

    TAppDM &m_dm;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QLabel *m_picture = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_user = nullptr;
    QCheckBox *m_remind = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_language = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_settingsButton = nullptr;
    QWidget *m_settings = nullptr;
    QComboBox *m_net = nullptr;
    QComboBox *m_server = nullptr;
    QComboBox *m_proxyKind = nullptr;
    QLineEdit *m_proxyHost = nullptr;
    QLineEdit *m_proxyPort = nullptr;
    QLineEdit *m_proxyUser = nullptr;
    QLineEdit *m_proxyPassword = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_busy = false;
    bool m_cancelPending = false;
};
