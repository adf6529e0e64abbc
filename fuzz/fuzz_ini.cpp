// INI files: every key of the sections we use read as text, number and switch,
// in both encodings; the same bytes as the terminal's CntConfig.ini and user.cfg
// and as the launcher's qvxtum.ini.
#include "FuzzSupport.h"
#include "foundation/IniFile.h"
#include "foundation/UClientConfig.h"
#include "launcher/LauncherSettings.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::scratchFile(bytes, QStringLiteral("file.ini"));
    const QString sections[] = {QStringLiteral("Client"),     QStringLiteral("Server"),
                                QStringLiteral("userConfig"), QStringLiteral("NetSetting"),
                                QStringLiteral("FTP"),        QStringLiteral("Update")};
    for (const auto encoding : {IniFile::Encoding::Cp936, IniFile::Encoding::Utf8}) {
        const IniFile ini(path, encoding);
        const QString copyPath = fuzz::scratchDir() + QStringLiteral("/copy.ini");
        QFile::remove(copyPath);
        IniFile copy(copyPath, encoding);
        for (const QString &section : sections) {
            for (const QString &key : ini.sectionKeys(section)) {
                copy.writeString(section, key, ini.readString(section, key));
                ini.readInteger(section, key, 0);
                ini.readFloat(section, key, 0);
                ini.readBool(section, key, false);
            }
        }
        if (!copy.save())
            fuzz::fail("cannot save the copy");
        const IniFile back(copyPath, encoding);
        for (const QString &section : sections) {
            if (back.sectionKeys(section) != ini.sectionKeys(section))
                fuzz::fail("the keys of a section do not read back the same");
            for (const QString &key : ini.sectionKeys(section)) {
                if (back.readString(section, key) != ini.readString(section, key))
                    fuzz::fail("a value does not read back as it was written");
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
