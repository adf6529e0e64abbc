#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

// Every harness defines this; libFuzzer calls it, or the replay program with each
// file of a corpus. A harness aborts when an invariant it checks does not hold.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fuzz {

// A QCoreApplication for the whole run, with the debug log sent nowhere. Every
// harness calls it first.
void ensureApp();

// Runs the event loop until done() holds or ms pass; the last result of done().
bool pumpUntil(const std::function<bool()> &done, int ms);

// Takes an input apart from its front; past the end every read gives zeros.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    quint8 byte();
    quint16 u16();
    QByteArray take(qsizetype n);
    // A chunk of at most 65535 bytes, preceded by its 16-bit length.
    QByteArray chunk() { return take(u16()); }
    QByteArray rest() { return take(m_bytes.size()); }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// Writes bytes to a file of this process's scratch directory; its path.
QString scratchFile(const QByteArray &bytes, const QString &name = QStringLiteral("input"));
QString scratchDir();

// Stops the run the way a crash would, so an invariant's failure is found.
[[noreturn]] void fail(const char *what);

} // namespace fuzz
