#pragma once

#include "launcher/LauncherSettings.h"
#include "launcher/USoftDistribution.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;
class UpdateRun;

// The launcher's window: the descriptor's picture and texts, a status line and a
// progress bar while it updates the installation; then it starts the main
// program. Closing it stops the launcher without starting anything.
class TfrmUpdateClient final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmUpdateClient)

public:
    static constexpr int SplashStepMs = 500;
    // How long a refused update list's reason stays on screen before the start.
    static constexpr int RefusalShowMs = 3000;

    // dir is the program directory, without a trailing separator.
    TfrmUpdateClient(const QString &dir, const LauncherSettings &settings,
                     QWidget *parent = nullptr);
    ~TfrmUpdateClient() override;

    // Loads "Distribution.dst" and starts the splash that leads to the update. A
    // missing or unreadable descriptor is shown in a message box and nothing else
    // happens until the window is closed; then the result is false.
    bool FormCreate();

    QString statusText() const;
    QString companyText() const;
    bool isUpdateTimerActive() const;
    bool isProgressVisible() const;

Q_SIGNALS:
    // The run is over and the launcher should end with exitCode: 0 when the main
    // program was started (or the window closed), 1 when it could not be started.
    void done(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void ShowDescriptor();
    void SplashDone();
    void Timer1Timer();
    void RunUpdate();
    void StartProgram(const QString &program);
    void SetStatus(const QString &text);
    void ProgressBegin(qint64 maximum);
    void ProgressAt(qint64 bytes);

    QString m_dir;
    LauncherSettings m_settings;
    TSoftDistribution m_dist;
    UpdateRun *m_run = nullptr;
    bool m_closed = false;
    int m_progressShift = 0; // sizes above the bar's range are scaled down

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;
};
