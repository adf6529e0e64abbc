#include "launcher/UpdateRun.h"

#include "foundation/USysDebugLog.h"
#include "launcher/FtpClient.h"
#include "launcher/LauncherTexts.h"
#include "launcher/MainProgram.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UpdatePaths.h"
#include "launcher/UpdateState.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultFtpPort = 21;

bool sameDigest(const QString &digest, const QString &checkSum)
{
    return !digest.isEmpty() && digest.compare(checkSum, Qt::CaseInsensitive) == 0;
}

// FTP carries no file modes: a new file the signed list names as a program gets
// the execute bits its read bits allow (a launcher that replaces itself must stay
// runnable); every other new file stays plain data.
void markProgram(const QString &fileName)
{
    QFileDevice::Permissions p = QFile::permissions(fileName);
    if (p & QFileDevice::ReadOwner)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (p & QFileDevice::ReadGroup)
        p |= QFileDevice::ExeGroup;
    if (p & QFileDevice::ReadOther)
        p |= QFileDevice::ExeOther;
    QFile::setPermissions(fileName, p);
}

} // namespace

UpdateRun::UpdateRun(const QString &dir, const TSoftDistribution &dist,
                     const LauncherSettings &settings, QObject *parent)
    : QObject(parent), m_dir(dir), m_dist(dist), m_settings(settings), m_ftp(new FtpClient(this))
{
    connect(m_ftp, &FtpClient::workBegin, this, [this] { Q_EMIT workBegin(m_progressMax); });
    connect(m_ftp, &FtpClient::work, this, &UpdateRun::work);
    connect(m_ftp, &FtpClient::workEnd, this, &UpdateRun::workEnd);
}

UpdateRun::~UpdateRun() = default;

UpdateRun::Outcome UpdateRun::Run()
{
    m_items.Clear();
    m_trust = UpdateTrust();
    m_refusal.clear();
    const bool checked = CheckUpdate();
    if (m_ftp->isAborted())
        return Outcome::Stopped;
    if (!m_refusal.isEmpty())
        return Outcome::Refused;
    if (!checked)
        return Outcome::CheckFailed;
    Q_EMIT statusChanged(LauncherTexts::checkingFiles());
    const bool updated = UpdateFiles();
    if (m_ftp->isAborted())
        return Outcome::Stopped;
    if (!updated)
        return Outcome::ItemFailed;
    RecordSequence();
    return Outcome::Updated;
}

// Only a list applied in full counts: after a failed item the next run must be
// allowed to take the same list again.
void UpdateRun::RecordSequence()
{
    if (!m_trust.isSigned)
        return;
    QString error;
    if (UpdateState::SetAppliedSequence(m_dir, m_listName, m_trust.manifest.sequence, error))
        DebugLogFmt("Update list %s sequence %d applied", m_listName,
                    qint64(m_trust.manifest.sequence));
    else
        DebugLogFmt("Warning: cannot record the applied update sequence: %s", error);
}

void UpdateRun::Stop()
{
    m_ftp->Abort();
}

bool UpdateRun::CheckUpdate()
{
    Q_EMIT statusChanged(LauncherTexts::checking());
    const int port = m_dist.UpdatePort > 0 ? m_dist.UpdatePort : DefaultFtpPort;
    m_ftp->setHost(m_dist.UpdateHost, port);
    m_ftp->setLogin(m_settings.User, m_settings.Password);
    if (m_dist.UpdateHost.isEmpty() || !m_ftp->Connect()) {
        DebugLogFmt("Update check failed: cannot log in to %s:%d: %s", m_dist.UpdateHost, port,
                    m_ftp->errorString());
        return false;
    }
    const QString listName = UpdateListPath(m_dir, m_dist);
    if (HasControlChars(listName)) {
        DebugLog(u"Update check failed: control character in the update list's path"_s);
        return false;
    }
    const QString listPath = RemotePath(listName);
    m_listName = listPath.section(u'/', -1);
    m_progressMax = m_ftp->Size(listPath);
    if (m_progressMax <= 0) {
        DebugLogFmt("Update list %s is empty or absent: nothing to update", listPath);
        return true;
    }
    QByteArray list;
    if (!m_ftp->Get(listPath, list, MaxListSize)) {
        DebugLogFmt("Update check failed: cannot fetch %s: %s", listPath, m_ftp->errorString());
        return false;
    }
    if (!VerifyList(listPath, list))
        return false;
    if (!m_items.ReadList(list))
        DebugLogFmt("Update list %s: an unreadable item ends it", listPath);
    DebugLogFmt("Update list %s: %d items", listPath, int(m_items.Count()));
    return true;
}

bool UpdateRun::VerifyList(const QString &listPath, const QByteArray &list)
{
    const QString signaturePath = listPath + u".sig"_s;
    std::optional<QByteArray> signature;
    if (m_ftp->Size(signaturePath) > 0) {
        signature.emplace();
        if (!m_ftp->Get(signaturePath, *signature, MaxSignatureSize)) {
            DebugLogFmt("Update check failed: cannot fetch %s: %s", signaturePath,
                        m_ftp->errorString());
            return false;
        }
    }
    m_trust = JudgeUpdateList(m_settings, m_listName, list, signature,
                              UpdateState::AppliedSequence(m_dir, m_listName),
                              QDateTime::currentDateTimeUtc());
    if (!m_trust.accepted) {
        m_refusal = m_trust.reason;
        DebugLogFmt("Update refused: %s: %s", listPath, m_refusal);
        return false;
    }
    if (m_trust.isSigned)
        DebugLogFmt("Update list %s: signed, sequence %d, expires %s", listPath,
                    qint64(m_trust.manifest.sequence),
                    m_trust.manifest.expires.toString(Qt::ISODate));
    else
        DebugLogFmt("WARNING: %s: %s", listPath, m_trust.reason);
    return true;
}

bool UpdateRun::UpdateFiles()
{
    for (qsizetype i = 0; i < m_items.Count(); ++i) {
        if (m_ftp->isAborted() || !UpdateItem(*m_items.at(i)))
            return false;
    }
    return true;
}

bool UpdateRun::UpdateItem(const TUpdateItem &item)
{
    QString remote;
    QString local;
    QString error;
    if (!ItemRemotePath(item, remote, error) || !ItemLocalPath(m_dir, item, local, error)) {
        DebugLogFmt("Update stopped: %s", error);
        return false;
    }
    if (QFileInfo::exists(local) && sameDigest(FileMd5(local), item.CheckSum))
        return true;
    m_progressMax = m_ftp->Size(remote);
    if (m_progressMax <= 0) {
        DebugLogFmt("%s is not on the update server; the local copy stays", remote);
        return true;
    }
    return Download(item, remote, local);
}

bool UpdateRun::Download(const TUpdateItem &item, const QString &remote, const QString &local)
{
    const bool existed = QFileInfo::exists(local);
    // The download goes to a temporary file beside the old one and replaces it by
    // a rename only once its digest is right.
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly)) {
        DebugLogFmt("Update stopped: cannot write %s: %s", local, file.errorString());
        return false;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    const bool fetched = m_ftp->Get(
        remote,
        [&](QByteArrayView bytes) {
            md5.addData(bytes);
            return file.write(bytes.data(), bytes.size()) == bytes.size();
        },
        m_progressMax);
    if (!fetched) {
        DebugLogFmt("Update stopped: cannot fetch %s: %s", remote, m_ftp->errorString());
        return false;
    }
    const QString digest = QString::fromLatin1(md5.result().toHex());
    if (!sameDigest(digest, item.CheckSum)) {
        DebugLogFmt("Update stopped: %s has MD5 %s, the list says %s", remote, digest,
                    item.CheckSum);
        return false;
    }
    if (!file.commit()) {
        DebugLogFmt("Update stopped: cannot replace %s: %s", local, file.errorString());
        return false;
    }
    if (!existed && m_trust.isSigned &&
        m_trust.manifest.programs.contains(ManifestEntryName(item.DesPath, item.FileName)))
        markProgram(local);
    DebugLogFmt("Updated %s", local);
    return true;
}
