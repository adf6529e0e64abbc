#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class TSYSResources;

// What the terminal knows of its two lines to the server: the trading channel
// and the quote stream, each up or down since when, and when the newest quote
// arrived. Trading is possible only with both up: a price the stream no longer
// refreshes is no price to trade at.
class TConnectionState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TConnectionState)

public:
    explicit TConnectionState(QObject *parent = nullptr) : QObject(parent) {}

    struct Line
    {
        bool up = false;
        bool everUp = false; // a lost line is being re-established
        QDateTime downSince; // invalid while up or before the first connect
        // Known to be down: lost, or its connect failed.
        bool down() const { return !up && downSince.isValid(); }
    };

    // Where the trading line goes, e.g. "Server 1, line A"; shown as it stands.
    QString ServerName;

    void SetTrading(bool up, const QDateTime &now);
    void SetQuotes(bool up, const QDateTime &now);
    // A login succeeded: a new session, its trading line up.
    void Begin(const QString &serverName, const QDateTime &now);
    // The session is over for good (the server ended it): no reconnection follows.
    void SetEnded(const QDateTime &now);
    void NoteQuote(const QDateTime &now) { m_lastQuote = now; }

    const Line &Trading() const { return m_trading; }
    const Line &Quotes() const { return m_quotes; }
    QDateTime LastQuote() const { return m_lastQuote; }
    bool Ended() const { return m_ended; }
    // A line not yet tried does not stop trading; one known to be down does.
    bool CanTrade() const { return !m_ended && !m_trading.down() && !m_quotes.down(); }

Q_SIGNALS:
    // A line went up or down.
    void changed();

private:
    static bool set(Line &line, bool up, const QDateTime &now);

    Line m_trading;
    Line m_quotes;
    QDateTime m_lastQuote;
    bool m_ended = false;
};

// The status area's text: the trading line ("connected", "reconnecting…",
// "disconnected since hh:mm:ss") and the age of the newest quote at now.
QString ConnectionText(const TConnectionState &state, TSYSResources *resources,
                       const QDateTime &now);
// Why no order can be sent now, in plain words; empty when one can.
QString TradingOffReason(const TConnectionState &state, TSYSResources *resources);
