#include "launcher/UpdateRun.h"

#include "foundation/USysDebugLog.h"
#include "launcher/FtpClient.h"
#include "launcher/LauncherTexts.h"
#include "launcher/MainProgram.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UpdatePaths.h"
#include "launcher/UpdateSignature.h"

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

// A new file that is a program or a script gets the execute bits its read bits
// allow; FTP carries no file modes, and a launcher that replaces itself must stay
// runnable.
void markProgram(const QString &fileName, const QByteArray &head)
{
    if (!head.startsWith("\x7f"
                         "ELF") &&
        !head.startsWith("#!"))
        return;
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
    const bool checked = CheckUpdate();
    if (m_ftp->isAborted())
        return Outcome::Stopped;
    if (!checked)
        return Outcome::CheckFailed;
    Q_EMIT statusChanged(LauncherTexts::checkingFiles());
    const bool updated = UpdateFiles();
    if (m_ftp->isAborted())
        return Outcome::Stopped;
    return updated ? Outcome::Updated : Outcome::ItemFailed;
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
    if (m_settings.PublicKey.isEmpty()) {
        DebugLog(u"Warning: no update public key in qvxtum.ini; the update list is not verified"_s);
        return true;
    }
    const QString signaturePath = listPath + u".sig"_s;
    QByteArray signature;
    QString error;
    if (!m_ftp->Get(signaturePath, signature, MaxSignatureSize)) {
        DebugLogFmt("Update check failed: cannot fetch %s: %s", signaturePath,
                    m_ftp->errorString());
        return false;
    }
    if (!VerifyUpdateList(m_settings.PublicKey, list, signature, error)) {
        DebugLogFmt("Update check failed: %s: %s", signaturePath, error);
        return false;
    }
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
    QByteArray head;
    const bool fetched = m_ftp->Get(
        remote,
        [&](QByteArrayView bytes) {
            md5.addData(bytes);
            if (head.size() < 4)
                head += bytes.first(qMin<qsizetype>(4, bytes.size()));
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
    if (!existed)
        markProgram(local, head);
    DebugLogFmt("Updated %s", local);
    return true;
}
