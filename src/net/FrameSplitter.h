#pragma once

#include <QByteArray>

// Splits a received byte stream into frame bodies at every end marker "SendOK".
// A marker split across reads is still found. Safe to re-enter between calls:
// next() takes a frame out before its caller handles it.
class FrameSplitter final
{
public:
    static constexpr char Marker[] = "SendOK";
    static constexpr qsizetype MarkerSize = 6;

    void append(QByteArrayView bytes);
    // Takes the next complete frame body, without its marker.
    bool next(QByteArray &body);
    void clear();
    // Bytes of the unfinished frame once next() has returned false.
    qsizetype pending() const { return m_buffer.size() - m_head; }

private:
    QByteArray m_buffer;
    qsizetype m_head = 0;     // start of the first unfinished frame
    qsizetype m_scanFrom = 0; // no marker starts before this position
};
