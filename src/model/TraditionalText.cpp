#include "model/TraditionalText.h"

#include "foundation/USysDebugLog.h"
#include "model/LangSource.h"

#include <QHash>
#include <opencc.h>

using namespace Qt::StringLiterals;

namespace {

// resources/lang/TraditionalTerms.txt, compiled in.
const QString TermsSource = QString::fromUtf8(
#include "model/TraditionalTerms.inc"
);

class Converter
{
public:
    Converter() : m_opencc(opencc_open("s2twp.json"))
    {
        if (m_opencc == reinterpret_cast<opencc_t>(-1)) {
            DebugLogFmt("OpenCC not available: %s", QString::fromUtf8(opencc_error()));
            m_opencc = nullptr;
        }
        ParseTermCorrections(TermsSource, m_terms);
    }
    ~Converter()
    {
        if (m_opencc)
            opencc_close(m_opencc);
    }
    Q_DISABLE_COPY_MOVE(Converter)

    QString convert(const QString &text)
    {
        if (!m_opencc || text.isEmpty())
            return text;
        if (const auto it = m_done.constFind(text); it != m_done.constEnd())
            return *it;
        const QByteArray utf8 = text.toUtf8();
        char *out = opencc_convert_utf8(m_opencc, utf8.constData(), size_t(utf8.size()));
        if (!out)
            return text;
        const QString converted = ApplyTermCorrections(QString::fromUtf8(out), m_terms);
        opencc_convert_utf8_free(out);
        m_done.insert(text, converted);
        return converted;
    }

private:
    opencc_t m_opencc;
    QList<TermCorrection> m_terms;
    QHash<QString, QString> m_done;
};

} // namespace

QString ToTraditional(const QString &simplified)
{
    static Converter converter;
    return converter.convert(simplified);
}
