// INI files: every key of the sections we use read as text, number and switch,
// in both encodings; the same bytes as the terminal's CntConfig.ini and user.cfg
// and as the launcher's qvxtum.ini.
#include "FuzzSupport.h"
#include "foundation/IniFile.h"
#include "foundation/UClientConfig.h"
#include "launcher/LauncherSettings.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::scratchFile(bytes, QStringLiteral("file.ini"));
    for (const auto encoding : {IniFile::Encoding::Cp936, IniFile::Encoding::Utf8}) {
        const IniFile ini(path, encoding);
        for (const QString &section :
             {QStringLiteral("Client"), QStringLiteral("Server"), QStringLiteral("userConfig"),
              QStringLiteral("NetSetting"), QStringLiteral("FTP"), QStringLiteral("Update")}) {
            for (const QString &key : ini.sectionKeys(section)) {
                ini.readString(section, key);
                ini.readInteger(section, key, 0);
                ini.readFloat(section, key, 0);
                ini.readBool(section, key, false);
            }
        }
    }
    const QString dir = fuzz::scratchDir() + QStringLiteral("/config");
    QDir().mkpath(dir);
    fuzz::scratchFile(bytes, QStringLiteral("config/CntConfig.ini"));
    fuzz::scratchFile(bytes, QStringLiteral("config/user.cfg"));
    TClientConfig config;
    config.Load(true, dir);
    LauncherSettings::Load(path);
    return 0;
}
