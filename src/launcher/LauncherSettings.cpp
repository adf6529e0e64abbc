#include "launcher/LauncherSettings.h"

#include "foundation/IniFile.h"
#include "foundation/SecretStore.h"

using namespace Qt::StringLiterals;

namespace {

const QString FtpSection = u"FTP"_s;
const QString UpdateSection = u"Update"_s;

} // namespace

LauncherSettings LauncherSettings::Load(const QString &fileName)
{
    const IniFile ini(fileName);
    LauncherSettings settings;
    settings.User = ini.readString(FtpSection, u"User"_s, DefaultUser);
    settings.Password = unprotectSecret(ini.readString(FtpSection, u"Password"_s));
    settings.PublicKey = ini.readString(UpdateSection, u"PublicKey"_s).trimmed();
    settings.AllowUnsignedUpdates = ini.readBool(UpdateSection, u"AllowUnsignedUpdates"_s, false);
    return settings;
}

bool LauncherSettings::Save(const QString &fileName, QString &error) const
{
    IniFile ini(fileName);
    const QString stored = protectSecret(Password);
    if (!Password.isEmpty() && stored.isEmpty()) {
        error = u"cannot protect the password"_s;
        return false;
    }
    ini.writeString(FtpSection, u"User"_s, User);
    ini.writeString(FtpSection, u"Password"_s, stored);
    ini.writeString(UpdateSection, u"PublicKey"_s, PublicKey);
    ini.writeInteger(UpdateSection, u"AllowUnsignedUpdates"_s, AllowUnsignedUpdates ? 1 : 0);
    if (!ini.save()) {
        error = ini.errorString();
        return false;
    }
    return true;
}
