#include "app/UloginX.h"

#include "app/UCustRegister.h"
#include "app/UShader.h"
#include "foundation/ToolsPaths.h"
#include "foundation/ToolsText.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "launcher/DistributionPicture.h"
#include "launcher/USoftDistribution.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "session/DisplayTexts.h"
#include "session/LoginChoices.h"
#include "session/UAppDM.h"
#include "widgets/Palettes.h"
#include "widgets/QtTranslations.h"
#include "widgets/TitleDrag.h"
#include "widgets/UiTools.h"
#include "widgets/WidgetTranslation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int Width = 522;
constexpr int StripHeight = 24;
constexpr int PictureHeight = 112;

// Customer ids are typed in upper case.
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *fieldLabel(const QString &name, const QString &text)
{
    auto *label = named(new QLabel(text), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton *linkButton(const QString &name)
{
    auto *b = named(new QPushButton, name);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        u"QPushButton { border: none; color: palette(link); text-decoration: underline; }"_s);
    return b;
}

} // namespace

TfrmLoginX::TfrmLoginX(TAppDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(u"TfrmLoginX"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(u"登录"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitle());
    m_picture = named(new QLabel, u"Image1"_s);
    m_picture->setFixedHeight(PictureHeight);
    m_picture->setScaledContents(true);
    layout->addWidget(m_picture);
    layout->addWidget(createFields(), 1);
    layout->addWidget(createSettings());
    setFixedSize(Width, BaseHeight);
    DebugLog(u"Window opens: TfrmLoginX"_s);
    FormCreate();
}

TfrmLoginX::~TfrmLoginX()
{
    DebugLog(u"Window closes: TfrmLoginX"_s);
}

QWidget *TfrmLoginX::createTitle()
{
    auto *strip = named(new TShader, u"Shape1"_s);
    strip->SetFromColor(QColor(0x6A, 0xC2, 0xDD));
    strip->SetToColor(QColor(0x3D, 0x8F, 0xB5));
    strip->setFixedHeight(StripHeight);
    InstallTitleDrag(strip);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 2, 0);
    m_title = named(new QLabel, u"Label14"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("tag", 99);
    m_title->setStyleSheet(u"color: white; font-weight: bold;"_s);
    m_close = named(new QToolButton, u"Image2"_s);
    m_close->setText(u"✕"_s);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(u"关闭"_s);
    m_close->setStyleSheet(u"color: white;"_s);
    connect(m_close, &QToolButton::clicked, this, &TfrmLoginX::reject);
    row->addWidget(m_title);
    row->addStretch();
    row->addWidget(m_close);
    return strip;
}

QWidget *TfrmLoginX::createFields()
{
    auto *panel = named(new TShader, u"pnLogin"_s);
    const bool dark = IsDarkPalette();
    panel->SetFromColor(dark ? QColor(0x2B, 0x2F, 0x36) : QColor(0xF4, 0xF8, 0xFB));
    panel->SetToColor(dark ? QColor(0x1E, 0x21, 0x27) : QColor(0xD8, 0xE6, 0xF0));
    panel->setAutoFillBackground(false);
    auto *grid = new QGridLayout(panel);
    // Narrow side margins leave the fields column room for the longest language.
    grid->setContentsMargins(30, 10, 30, 4);
    grid->setVerticalSpacing(6);
    m_type = named(new QComboBox, u"cmbtype"_s);
    m_type->addItems({u"模拟帐号"_s, u"真实帐号"_s});
    m_user = named(new QComboBox, u"cmbUser"_s);
    m_user->setEditable(true);
    m_user->setValidator(new UpperCaseValidator(m_user));
    m_remind = named(new QCheckBox(u"记住我?"_s), u"chbRemind"_s);
    m_remind->setChecked(true);
    m_password = named(new QLineEdit, u"edtPwd"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_language = named(new QComboBox, u"cmblanguage"_s);
    m_language->addItems(LoginChoices::LanguageItems());
    auto *registerLink = linkButton(u"Label4"_s);
    registerLink->setText(u"注册模拟帐号"_s);
    connect(registerLink, &QPushButton::clicked, this, &TfrmLoginX::Label4Click);
    m_login = named(new QPushButton(u"登录"_s), u"BitBtn4"_s);
    m_login->setDefault(true);
    connect(m_login, &QPushButton::clicked, this, &TfrmLoginX::BitBtn4Click);
    m_settingsButton = named(new QPushButton(u"设置"_s), u"BitBtn1"_s);
    m_settingsButton->setAutoDefault(false);
    connect(m_settingsButton, &QPushButton::clicked, this, &TfrmLoginX::BitBtn1Click);
    auto *home = linkButton(u"lblHomePage"_s);
    home->setProperty("tag", 99);
    connect(home, &QPushButton::clicked, this,
            [this] { OpenUrl(m_dm.Distribution->CompHomepage); });
    m_progress = named(new QProgressBar, u"ProgressBar1"_s);
    m_progress->setFixedHeight(6);
    m_progress->setTextVisible(false);
    m_progress->hide();

    grid->addWidget(fieldLabel(u"lblType"_s, u"帐号类型:"_s), 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(fieldLabel(u"lblUser"_s, u"帐号:"_s), 1, 0);
    grid->addWidget(m_user, 1, 1);
    grid->addWidget(m_remind, 1, 2);
    grid->addWidget(fieldLabel(u"lblPwd"_s, u"密码:"_s), 2, 0);
    grid->addWidget(m_password, 2, 1);
    grid->addWidget(registerLink, 2, 2, Qt::AlignLeft);
    grid->addWidget(fieldLabel(u"lblLanguage"_s, u"语言:"_s), 3, 0);
    grid->addWidget(m_language, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_login);
    buttons->addWidget(m_settingsButton);
    grid->addLayout(buttons, 4, 1);
    grid->addWidget(home, 5, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(m_progress, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_login);
    setTabOrder(m_login, m_remind);
    setTabOrder(m_remind, m_type);
    return panel;
}

QWidget *TfrmLoginX::createSettings()
{
    m_settings = named(new QWidget, u"pnSettings"_s);
    m_settings->setFixedHeight(SettingsHeight);
    m_settings->hide();
    auto *grid = new QGridLayout(m_settings);
    grid->setContentsMargins(20, 6, 20, 6);
    m_net = named(new QComboBox, u"cmbNet"_s);
    m_net->addItems({u"自动选择"_s, u"电信线路"_s, u"联通线路"_s});
    m_server = named(new QComboBox, u"cmbServer"_s);
    m_proxyKind = named(new QComboBox, u"ComboBox1"_s);
    m_proxyKind->addItems({u"None"_s, u"HTTP"_s, u"SOCKS4"_s, u"SOCKS5"_s});
    m_proxyHost = named(new QLineEdit, u"Edit1"_s);
    m_proxyPort = named(new QLineEdit, u"Edit2"_s);
    m_proxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,5}"_s), m_proxyPort));
    m_proxyUser = named(new QLineEdit, u"Edit3"_s);
    m_proxyPassword = named(new QLineEdit, u"Edit4"_s);
    m_proxyPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(fieldLabel(u"lblNet"_s, u"线路:"_s), 0, 0);
    grid->addWidget(m_net, 0, 1);
    grid->addWidget(fieldLabel(u"lblServer"_s, u"服务器:"_s), 0, 2);
    grid->addWidget(m_server, 0, 3);
    grid->addWidget(fieldLabel(u"lblProxy"_s, u"代理:"_s), 1, 0);
    grid->addWidget(m_proxyKind, 1, 1);
    grid->addWidget(fieldLabel(u"lblProxyHost"_s, u"地址:"_s), 1, 2);
    grid->addWidget(m_proxyHost, 1, 3);
    grid->addWidget(fieldLabel(u"lblProxyPort"_s, u"端口:"_s), 1, 4);
    grid->addWidget(m_proxyPort, 1, 5);
    grid->addWidget(fieldLabel(u"lblProxyUser"_s, u"用户:"_s), 2, 0);
    grid->addWidget(m_proxyUser, 2, 1);
    grid->addWidget(fieldLabel(u"lblProxyPwd"_s, u"密码:"_s), 2, 2);
    grid->addWidget(m_proxyPassword, 2, 3);
    return m_settings;
}

void TfrmLoginX::FormCreate()
{
    const TSoftDistribution &d = *m_dm.Distribution;
    findChild<QWidget *>(u"Label4"_s)->setVisible(d.UserRegType != 2);
    m_picture->setPixmap(QPixmap::fromImage(pictureImage(d.CompanyTitlePicture)));
    QApplication::setApplicationName(d.SoftName);
    m_title->setText(d.SoftName);
    findChild<QPushButton *>(u"lblHomePage"_s)->setText(d.CompHomepage);
    const LoginChoices c = LoginChoices::From(*m_dm.ClientConfig, d);
    m_server->addItems(c.servers);
    m_server->setCurrentIndex(c.serverIndex);
    m_language->setCurrentIndex(c.languageIndex);
    cmblanguageChange();
    connect(m_language, &QComboBox::currentIndexChanged, this, &TfrmLoginX::cmblanguageChange);
    m_type->setCurrentIndex(c.accountType);
    m_user->addItems(c.users);
    m_proxyKind->setCurrentIndex(c.proxyKind);
    m_proxyHost->setText(c.proxyHost);
    m_proxyPort->setText(c.proxyPort);
    m_proxyUser->setText(c.proxyUser);
    m_proxyPassword->setText(c.proxyPassword);
    m_net->setCurrentIndex(c.netLine);
    if (!c.users.isEmpty())
        m_user->setCurrentText(c.user);
}

void TfrmLoginX::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_user->currentText().isEmpty())
        m_user->setFocus();
    else
        m_password->setFocus();
}

void TfrmLoginX::cmblanguageChange()
{
    TSYSResources &r = *m_dm.Resources;
    r.FileName =
        LanguageFileName(m_dm.AppDir, LoginChoices::LanguageWord(m_language->currentIndex()));
    r.LoadFromFile();
    LoadQtTranslations(r);
    TranslateWidgets(r, this);
    m_type->setItemText(0, r.GetText(QString(), u"PRACTICE"_s, u"模拟账户"_s));
    m_type->setItemText(1, r.GetText(QString(), u"LIVE"_s, u"真实账户"_s));
    const QString automatic = r.GetText(objectName(), u"NetAuto"_s, u"自动选择"_s);
    m_net->setItemText(0, automatic);
    m_net->setItemText(1, r.GetText(objectName(), u"NetA"_s, u"电信线路"_s));
    m_net->setItemText(2, r.GetText(objectName(), u"NetB"_s, u"联通线路"_s));
    m_server->setItemText(0, automatic); // the descriptor's names follow
    m_title->setText(BrandName(r, m_dm.Distribution->SoftName));
}

void TfrmLoginX::BitBtn1Click()
{
    const bool grow = height() == BaseHeight;
    m_settings->setVisible(grow);
    setFixedHeight(grow ? BaseHeight + SettingsHeight : BaseHeight);
}

void TfrmLoginX::BitBtn4Click()
{
    if (m_busy)
        return;
    if (TrimText(m_password->text()).isEmpty()) {
        m_password->setFocus();
        return;
    }
    TClientConfig &config = *m_dm.ClientConfig;
    bool portOk = false;
    const int port = m_proxyPort->text().toInt(&portOk);
    if (!portOk && m_proxyKind->currentIndex() != 0) {
        ShowInfo(this, m_dm.Resources->GetText(objectName(), u"ProxyPortInvalid"_s,
                                               u"代理端口必须是整数."_s));
        m_proxyPort->setFocus();
        return;
    }
    config.ProxyIs = m_proxyKind->currentIndex();
    config.ProxyHost = m_proxyHost->text();
    if (portOk)
        config.ProxyPort = port;
    config.ProxyUser = m_proxyUser->text();
    config.ProxyPassword = m_proxyPassword->text();

    m_login->setEnabled(false);
    m_busy = true;
    const bool ok = login();
    m_busy = false;
    m_login->setEnabled(true);
    if (m_cancelPending)
        QDialog::reject();
    else if (ok)
        accept();
}

bool TfrmLoginX::login()
{
    int netLine = m_net->currentIndex();
    int serverNumber = m_server->currentIndex();
    QString error;
    if (!m_dm.ConnectAndLogin(TrimText(m_user->currentText()), TrimText(m_password->text()),
                              quint8(m_type->currentIndex()), netLine, serverNumber, error)) {
        if (!m_cancelPending) {
            ShowInfo(this, error);
            m_password->setFocus();
        }
        return false;
    }
    storeChoices(netLine, serverNumber);
    const bool loaded = m_dm.LoadAccountData(
        error,
        [this](TAppDM *, int steps) {
            m_progress->setRange(0, steps);
            m_progress->setValue(0);
            m_progress->show();
        },
        [this](TAppDM *) { m_progress->hide(); },
        [this](TAppDM *, int step) { m_progress->setValue(step); });
    if (!loaded) {
        m_progress->hide();
        if (!m_cancelPending)
            ShowInfo(this, error);
    }
    return loaded;
}

void TfrmLoginX::storeChoices(int netLine, int serverNumber)
{
    TClientConfig &config = *m_dm.ClientConfig;
    config.LanguageName = m_language->currentText();
    config.LastUserType = m_type->currentIndex();
    config.LastUser = m_remind->isChecked() ? TrimText(m_user->currentText()) : QString();
    config.LastServer = serverNumber;
    config.LastNet = netLine;
    if (!config.Save(m_dm.AppDir))
        DebugLogFmt("user.cfg not written: %s", config.errorString());
}

void TfrmLoginX::reject()
{
    if (!m_busy) {
        QDialog::reject();
        return;
    }
    // The login is waiting inside this click: end its waits now and close once the
    // click has returned, never under the running wait.
    m_cancelPending = true;
    hide();
    auto *abort = new QTimer(this);
    connect(abort, &QTimer::timeout, this, [this, abort] {
        if (m_busy)
            m_dm.Trading->Channel().AbortWaits();
        else
            abort->deleteLater();
    });
    abort->start(10);
    m_dm.Trading->Channel().AbortWaits();
}

void TfrmLoginX::Label4Click()
{
    const TSoftDistribution &d = *m_dm.Distribution;
    if (d.UserRegType == 1) {
        OpenUrl(d.UserRegUrl);
        return;
    }
    QString newId;
    if (!TfrmCustRegister::Execute(m_dm, this, newId))
        return;
    m_type->setCurrentIndex(0);
    m_user->setCurrentText(newId);
    m_password->setText(newId);
}
