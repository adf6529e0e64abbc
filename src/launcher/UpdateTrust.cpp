#include "launcher/UpdateTrust.h"

#include "launcher/LauncherSettings.h"

using namespace Qt::StringLiterals;

namespace {

UpdateTrust refused(const QString &reason)
{
    UpdateTrust trust;
    trust.reason = reason;
    return trust;
}

UpdateTrust unsignedTaken(const QString &why)
{
    UpdateTrust trust;
    trust.accepted = true;
    trust.reason = u"AllowUnsignedUpdates=1: %1; the list is applied unverified and no file "
                   "it brings is made executable"_s.arg(why);
    return trust;
}

} // namespace

UpdateTrust JudgeUpdateList(const LauncherSettings &settings, const QString &listName,
                            const QByteArray &list, const std::optional<QByteArray> &signature,
                            qint64 appliedSequence, const QDateTime &now)
{
    const bool allowUnsigned = settings.AllowUnsignedUpdates;
    if (!signature)
        return allowUnsigned ? unsignedTaken(u"the update list is not signed"_s)
                             : refused(u"the update list is not signed"_s);
    if (settings.PublicKey.isEmpty())
        return allowUnsigned ? unsignedTaken(u"no update public key is set"_s)
                             : refused(u"no update public key is set in qvxtum.ini"_s);
    UpdateTrust trust;
    QString error;
    if (!VerifyUpdateManifest(settings.PublicKey, *signature, list, trust.manifest, error))
        return refused(error);
    if (trust.manifest.list != listName)
        return refused(u"the signature is for %1, not %2"_s.arg(trust.manifest.list, listName));
    if (trust.manifest.expires <= now)
        return refused(
            u"the update list expired on %1"_s.arg(trust.manifest.expires.toString(Qt::ISODate)));
    if (trust.manifest.sequence < appliedSequence)
        return refused(u"the update list has sequence %1, older than %2 already applied"_s
                           .arg(trust.manifest.sequence)
                           .arg(appliedSequence));
    trust.accepted = true;
    trust.isSigned = true;
    return trust;
}
