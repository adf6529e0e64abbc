#include "net/FrameSplitter.h"

#include <algorithm>

void FrameSplitter::append(QByteArrayView bytes)
{
    // Drop what was taken once it is most of the buffer, so taking is O(1).
    if (m_head > 0 && m_head >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_head);
        m_scanFrom -= m_head;
        m_head = 0;
    }
    m_buffer.append(bytes.data(), bytes.size());
}

bool FrameSplitter::next(QByteArray &body)
{
    const qsizetype at = m_buffer.indexOf(QByteArrayView(Marker, MarkerSize), m_scanFrom);
    if (at < 0) {
        m_scanFrom = std::max(m_head, m_buffer.size() - (MarkerSize - 1));
        return false;
    }
    body = m_buffer.mid(m_head, at - m_head);
    m_head = at + MarkerSize;
    m_scanFrom = m_head;
    if (m_head == m_buffer.size()) {
        m_buffer.clear();
        m_head = m_scanFrom = 0;
    }
    return true;
}

void FrameSplitter::clear()
{
    m_buffer.clear();
    m_head = m_scanFrom = 0;
}
