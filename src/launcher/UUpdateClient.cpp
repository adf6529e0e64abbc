#include "launcher/UUpdateClient.h"

#include "foundation/ToolsPaths.h"
#include "foundation/USysDebugLog.h"
#include "launcher/DistributionPicture.h"
#include "launcher/LauncherTexts.h"
#include "launcher/MainProgram.h"
#include "launcher/UpdateRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

constexpr int ClientWidth = 395;
constexpr int ClientHeight = 307;
constexpr int LineHeight = 13;
constexpr int TextPixelSize = 11;

QLabel *textLabel(QWidget *parent, int x, int y)
{
    auto *label = new QLabel(parent);
    label->setGeometry(x, y, ClientWidth - x, LineHeight);
    QFont font = label->font();
    font.setPixelSize(TextPixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

TfrmUpdateClient::TfrmUpdateClient(const QString &dir, const LauncherSettings &settings,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dir(dir), m_settings(settings)
{
    CreateControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmUpdateClient::~TfrmUpdateClient() = default;

void TfrmUpdateClient::CreateControls()
{
    setWindowTitle(LauncherTexts::caption());
    setFixedSize(ClientWidth, ClientHeight);
    // Shown where the descriptor brings no picture, so the white text stays legible.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x1d, 0x2b, 0x44));
    setPalette(palette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, ClientWidth, ClientHeight);
    Image1->setScaledContents(true);
    Label1 = textLabel(this, 52, 266);
    Label2 = textLabel(this, 1, 279);
    Label2->setText(LauncherTexts::checking());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(0, 294, ClientWidth, LineHeight);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmUpdateClient::Timer1Timer);
}

bool TfrmUpdateClient::FormCreate()
{
    if (!m_dist.Load(JoinPath({m_dir, u"Distribution.dst"_s}))) {
        const QString error = m_dist.errorString();
        DebugLog(error);
        QMetaObject::invokeMethod(
            this, [this, error] { QMessageBox::critical(this, windowTitle(), error); },
            Qt::QueuedConnection);
        return false;
    }
    ShowDescriptor();
    QTimer::singleShot(SplashStepMs, this, [this] {
        Label1->setText(LauncherTexts::companyNotice(m_dist.CompanyName));
        QTimer::singleShot(SplashStepMs, this, &TfrmUpdateClient::SplashDone);
    });
    return true;
}

void TfrmUpdateClient::ShowDescriptor()
{
    Image1->setPixmap(QPixmap::fromImage(pictureImage(m_dist.SoftTitlePicture)));
    QGuiApplication::setApplicationDisplayName(m_dist.SoftName);
    setWindowTitle(m_dist.SoftName);
}

void TfrmUpdateClient::SplashDone()
{
    if (!m_closed)
        Timer1->start();
}

void TfrmUpdateClient::Timer1Timer()
{
    Timer1->stop();
    RunUpdate();
}

void TfrmUpdateClient::RunUpdate()
{
    // Chosen before the update, so a program the update adds is not what starts.
    const QString program = MainProgramPath(m_dir);
    m_run = new UpdateRun(m_dir, m_dist, m_settings, this);
    connect(m_run, &UpdateRun::statusChanged, this, &TfrmUpdateClient::SetStatus);
    connect(m_run, &UpdateRun::workBegin, this, &TfrmUpdateClient::ProgressBegin);
    connect(m_run, &UpdateRun::work, this, &TfrmUpdateClient::ProgressAt);
    connect(m_run, &UpdateRun::workEnd, this, [this] { ProgressBar1->setValue(0); });
    const UpdateRun::Outcome outcome = m_run->Run();
    if (outcome == UpdateRun::Outcome::Stopped || m_closed) {
        DebugLog(u"Closed by the user: nothing started"_s);
        Q_EMIT done(0);
        return;
    }
    if (outcome != UpdateRun::Outcome::Refused) {
        SetStatus(LauncherTexts::finished());
        StartProgram(program);
        return;
    }
    SetStatus(LauncherTexts::refused(m_run->refusal()));
    QTimer::singleShot(RefusalShowMs, this, [this, program] {
        if (!m_closed)
            StartProgram(program);
    });
}

void TfrmUpdateClient::StartProgram(const QString &program)
{
    QString error;
    const bool started = StartMainProgram(program, error);
    if (started)
        DebugLogFmt("Started %s %s", program, MainProgram::LaunchSwitch);
    else
        DebugLog(error);
    Q_EMIT done(started ? 0 : 1);
}

void TfrmUpdateClient::SetStatus(const QString &text)
{
    Label2->setText(text);
    QCoreApplication::processEvents();
}

void TfrmUpdateClient::ProgressBegin(qint64 maximum)
{
    m_progressShift = 0;
    while ((maximum >> m_progressShift) > INT_MAX)
        ++m_progressShift;
    ProgressBar1->setRange(0, int(qMax<qint64>(0, maximum >> m_progressShift)));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void TfrmUpdateClient::ProgressAt(qint64 bytes)
{
    ProgressBar1->setValue(int(qMin<qint64>(bytes >> m_progressShift, ProgressBar1->maximum())));
}

void TfrmUpdateClient::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    Timer1->stop();
    if (m_run)
        m_run->Stop();
    event->accept();
}

QString TfrmUpdateClient::statusText() const
{
    return Label2->text();
}

QString TfrmUpdateClient::companyText() const
{
    return Label1->text();
}

bool TfrmUpdateClient::isUpdateTimerActive() const
{
    return Timer1->isActive();
}

bool TfrmUpdateClient::isProgressVisible() const
{
    return ProgressBar1->isVisible();
}
