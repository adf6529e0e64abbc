#pragma once

#include <QObject>

class QSoundEffect;

// The short chime of a notice (a stop-loss, take-profit, stop-out or pending
// fill): our own WAV, played through Qt Multimedia. Where no audio device exists
// (a test, a remote desktop) nothing is heard; Played still counts the requests.
class TNoticeSound final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNoticeSound)

public:
    explicit TNoticeSound(QObject *parent = nullptr);

    // The trader's choice ("sounds" in the File menu); off plays nothing.
    bool Enabled = true;
    void Play();
    int Played() const { return m_played; }

private:
    QSoundEffect *m_effect = nullptr; // made on the first play
    int m_played = 0;
};
