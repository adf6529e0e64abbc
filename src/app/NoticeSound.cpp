#include "app/NoticeSound.h"

#include <QSoundEffect>
#include <QUrl>

using namespace Qt::StringLiterals;

TNoticeSound::TNoticeSound(QObject *parent) : QObject(parent) {}

void TNoticeSound::Play()
{
    if (!Enabled)
        return;
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl(u"qrc:/sounds/notice.wav"_s));
        m_effect->setVolume(0.6f);
    }
    m_effect->play();
    ++m_played;
}
