#include "foundation/TextCodec.h"

#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// iconv descriptors carry shift state and are not thread-safe: one pair per thread,
// opened on first use and kept for the thread's life.
class Converter final
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts all of in; on a sequence it cannot convert it emits `bad` and skips
    // `skip` input bytes.
    QByteArray run(const char *in, size_t inLeft, QByteArrayView bad, size_t skip) const
    {
        QByteArray out;
        if (m_cd == iconv_t(-1))
            return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(inLeft * 2 + 16));
        char *src = const_cast<char *>(in);
        size_t written = 0;
        while (inLeft > 0) {
            char *dst = out.data() + written;
            size_t outLeft = size_t(out.size()) - written;
            const size_t r = iconv(m_cd, &src, &inLeft, &dst, &outLeft);
            written = size_t(dst - out.data());
            if (r != size_t(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (cut short at the end): replace and move on.
            if (size_t(out.size()) - written < size_t(bad.size()))
                out.resize(out.size() * 2);
            memcpy(out.data() + written, bad.data(), size_t(bad.size()));
            written += size_t(bad.size());
            const size_t step = std::min(skip, inLeft);
            src += step;
            inLeft -= step;
        }
        out.resize(qsizetype(written));
        return out;
    }

private:
    iconv_t m_cd;
};

bool isAscii(const char16_t *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

bool isAscii(const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray toCp936(QStringView text)
{
    if (isAscii(text.utf16(), text.size()))
        return text.toLatin1();
    thread_local const Converter encoder("CP936", "UTF-16LE");
    return encoder.run(reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * 2, "?",
                       2);
}

QString fromCp936(QByteArrayView bytes)
{
    if (isAscii(bytes.data(), bytes.size()))
        return QString::fromLatin1(bytes);
    thread_local const Converter decoder("UTF-16LE", "CP936");
    static constexpr char replacement[] = {char(0xFD), char(0xFF)};
    const QByteArray utf16 =
        decoder.run(bytes.data(), size_t(bytes.size()), QByteArrayView(replacement, 2), 1);
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

namespace {

const QByteArray Utf8Mark = "\xEF\xBB\xBF";

} // namespace

QByteArray toCp936OrUtf8(QStringView text)
{
    const QByteArray cp936 = toCp936(text);
    if (fromCp936(cp936) == text && !cp936.startsWith(Utf8Mark))
        return cp936;
    return Utf8Mark + text.toUtf8();
}

QString fromCp936OrUtf8(QByteArrayView bytes)
{
    // Only the marker goes: a second byte order mark is part of the text.
    if (bytes.startsWith(Utf8Mark))
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
            .decode(bytes.sliced(Utf8Mark.size()));
    return fromCp936(bytes);
}
