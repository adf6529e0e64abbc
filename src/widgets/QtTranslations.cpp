#include "widgets/QtTranslations.h"

#include "foundation/USysDebugLog.h"
#include "model/USYSResources.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool LoadQtTranslations(const TSYSResources &resources)
{
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const int code = resources.LanguageCode();
    if (code == TSYSResources::English)
        return true;
    const QLocale locale(code == TSYSResources::Simplified ? u"zh_CN"_s : u"zh_TW"_s);
    auto translator = new QTranslator;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(locale, u"qt"_s, u"_"_s, dir)) {
        DebugLogFmt("Qt translations for %s not found in %s", locale.name(), dir);
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
