#pragma once

#include "launcher/LauncherSettings.h"
#include "launcher/UUpdateItems.h"
#include "launcher/UpdateTrust.h"

#include <QObject>
#include <QString>

class FtpClient;
class TSoftDistribution;

// One update of an installation: fetch the update list from the update server,
// verify it, and bring every listed file whose MD5 differs up to date. Files are
// replaced only by verified downloads, so a failure never loses the old copy.
// Nothing is started here; the window does that.
class UpdateRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateRun)

public:
    enum class Outcome
    {
        Updated,     // the list was checked and every item is current
        CheckFailed, // no list: server, login or list failed; nothing touched
        Refused,     // the list's signature, sequence or expiry was refused; nothing touched
        ItemFailed,  // the update stopped at an item
        Stopped      // Stop() was called
    };

    static constexpr qint64 MaxListSize = 16 * 1024 * 1024;
    static constexpr qint64 MaxSignatureSize = 4096;

    // dir is the program directory, without a trailing separator.
    UpdateRun(const QString &dir, const TSoftDistribution &dist, const LauncherSettings &settings,
              QObject *parent = nullptr);
    ~UpdateRun() override;

    // Blocks, running the event loop while it waits for the server.
    Outcome Run();
    // Ends a running Run() (from an event it handles) as Stopped.
    void Stop();
    // Why the list was refused (Outcome::Refused), for the user to see.
    QString refusal() const { return m_refusal; }

Q_SIGNALS:
    void statusChanged(const QString &text);
    void workBegin(qint64 maximum);
    void work(qint64 bytesSoFar);
    void workEnd();

private:
    bool CheckUpdate();
    bool VerifyList(const QString &listPath, const QByteArray &list);
    void RecordSequence();
    bool UpdateFiles();
    bool UpdateItem(const TUpdateItem &item);
    bool Download(const TUpdateItem &item, const QString &remote, const QString &local);

    QString m_dir;
    const TSoftDistribution &m_dist;
    LauncherSettings m_settings;
    FtpClient *m_ftp;
    TUpdateItems m_items;
    QString m_listName; // the list's file name
    UpdateTrust m_trust;
    QString m_refusal;
    qint64 m_progressMax = 0;
};
