#include "launcher/UpdateManifest.h"

#include "launcher/UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Magic = "quorvix-update-list 1\n";
const QByteArray SignatureTag = "signature: ";

QByteArray sha256Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool isPlainValue(const QString &value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return !value.isEmpty();
}

bool parseValue(const QByteArray &name, const QString &value, UpdateManifest &m)
{
    bool ok = true;
    if (name == "list") {
        m.list = value;
    } else if (name == "sequence") {
        m.sequence = value.toLongLong(&ok);
        ok = ok && m.sequence > 0;
    } else if (name == "expires") {
        m.expires = ParseExpiry(value);
        ok = m.expires.isValid();
    } else if (name == "sha256") {
        m.sha256 = QByteArray::fromHex(value.toLatin1());
        ok = m.sha256.size() == 32 && value.size() == 64;
    } else if (name == "program") {
        m.programs << value;
    }
    // Unknown names are left for later versions: they are signed all the same.
    return ok;
}

bool parseLine(const QByteArray &line, UpdateManifest &m, QString &error)
{
    const qsizetype colon = line.indexOf(": ");
    if (colon > 0 && parseValue(line.left(colon), QString::fromUtf8(line.mid(colon + 2)), m))
        return true;
    error = u"bad line in the signature file: %1"_s.arg(QString::fromUtf8(line.left(80)));
    return false;
}

bool parseSigned(const QByteArray &part, UpdateManifest &m, QString &error)
{
    if (!part.startsWith(Magic)) {
        error = u"the signature file has no sequence and expiry (an old or foreign form)"_s;
        return false;
    }
    const QList<QByteArray> lines = part.mid(Magic.size()).split('\n');
    for (const QByteArray &line : lines) {
        if (!line.isEmpty() && !parseLine(line, m, error))
            return false;
    }
    if (m.list.isEmpty() || m.sequence <= 0 || !m.expires.isValid() || m.sha256.isEmpty()) {
        error = u"the signature file lacks its list, sequence, expiry or digest"_s;
        return false;
    }
    return true;
}

} // namespace

QByteArray UpdateManifest::signedPart() const
{
    QByteArray out = Magic;
    out += "list: " + list.toUtf8() + '\n';
    out += "sequence: " + QByteArray::number(sequence) + '\n';
    out += "expires: " + expires.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
    out += "sha256: " + sha256.toHex() + '\n';
    for (const QString &program : programs)
        out += "program: " + program.toUtf8() + '\n';
    return out;
}

bool SignUpdateManifest(const QByteArray &privatePem, const UpdateManifest &manifest,
                        QByteArray &file, QString &error)
{
    QStringList values = manifest.programs;
    values << manifest.list;
    for (const QString &value : values) {
        if (!isPlainValue(value)) {
            error = u"a list name or program with a line break or control character"_s;
            return false;
        }
    }
    if (manifest.sequence <= 0 || !manifest.expires.isValid() || manifest.sha256.size() != 32) {
        error = u"a signature needs a sequence above 0, an expiry and the list's digest"_s;
        return false;
    }
    const QByteArray part = manifest.signedPart();
    QByteArray signature;
    if (!SignUpdateList(privatePem, part, signature, error))
        return false;
    file = part + SignatureTag + signature;
    return true;
}

bool VerifyUpdateManifest(const QString &publicKey, const QByteArray &file, const QByteArray &list,
                          UpdateManifest &manifest, QString &error)
{
    const qsizetype at = file.lastIndexOf('\n' + SignatureTag);
    if (file.size() > UpdateManifest::MaxSize || at < 0) {
        error = u"the signature file has no signature line"_s;
        return false;
    }
    const QByteArray part = file.left(at + 1);
    if (!VerifyUpdateList(publicKey, part, file.mid(at + 1 + SignatureTag.size()), error))
        return false;
    UpdateManifest parsed;
    if (!parseSigned(part, parsed, error))
        return false;
    if (parsed.sha256 != sha256Of(list)) {
        error = u"the update list differs from the one that was signed"_s;
        return false;
    }
    manifest = parsed;
    return true;
}

QDateTime ParseExpiry(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (text.size() == 10 && date.isValid())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (!text.endsWith(u'Z'))
        return QDateTime();
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    return at.isValid() ? at.toUTC() : QDateTime();
}

QString ManifestEntryName(const QString &desPath, const QString &fileName)
{
    QString joined = desPath + u'/' + fileName;
    joined.replace(u'\\', u'/');
    joined = QDir::cleanPath(joined);
    while (joined.startsWith(u'/'))
        joined.remove(0, 1);
    return joined;
}
