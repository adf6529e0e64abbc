#include "AlertBook.h"

#include "AccountBook.h"
#include "DecodeRecord.h"
#include "OrderChecks.h"
#include "ServerStore.h"
#include "TradingEngine.h"
#include "foundation/SameId.h"
#include "foundation/ToolsTime.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"

#include <cmath>

using namespace Qt::StringLiterals;
using OrderChecks::PriceEpsilon;

namespace {

constexpr double MaxPrice = 1e9;

// The mails speak the server's language: the built-in texts.
TSYSResources &texts()
{
    static TSYSResources table;
    return table;
}

QString key(qint32 id)
{
    return QString::number(id);
}

int fieldIndex(const TAlertItem &alert)
{
    return alert.Field == "ask"_L1 ? 1 : 0;
}

} // namespace

AlertBook::AlertBook(ServerStore &store, AccountBook &book, TProducts &products,
                     TradingEngine &engine, int perAccount)
    : m_store(store), m_book(book), m_products(products), m_engine(engine), m_perAccount(perAccount)
{
}

AlertBook::~AlertBook() = default;

bool AlertBook::load(QString &error)
{
    m_alerts.clear();
    m_bySymbol.clear();
    m_byExpiry.clear();
    m_active.clear();
    const bool ok = m_store.forEach(ServerStore::Keyed::Alerts, [this](const QByteArray &rec) {
        auto alert = std::make_unique<TAlertItem>();
        if (!decodeRecord(*alert, rec) || alert->Id <= 0)
            return;
        if (alert->isActive())
            index(*alert);
        m_alerts[alert->Id] = std::move(alert);
    });
    if (!ok)
        error = u"the alerts cannot be read"_s;
    return ok;
}

void AlertBook::index(const TAlertItem &alert)
{
    SymbolAlerts &s = m_bySymbol[IdKey(alert.Symbol)];
    Ladder &ladder =
        alert.Direction == "above"_L1 ? s.above[fieldIndex(alert)] : s.below[fieldIndex(alert)];
    ladder.emplace(alert.Price, alert.Id);
    if (alert.dtExpires > 0)
        m_byExpiry.emplace(alert.dtExpires, alert.Id);
    ++m_active[IdKey(alert.CustId)];
}

void AlertBook::unindex(const TAlertItem &alert)
{
    const auto erase = [&alert](std::multimap<double, qint32> &map, double at) {
        auto [from, to] = map.equal_range(at);
        for (auto it = from; it != to; ++it)
            if (it->second == alert.Id) {
                map.erase(it);
                return;
            }
    };
    SymbolAlerts &s = m_bySymbol[IdKey(alert.Symbol)];
    erase(alert.Direction == "above"_L1 ? s.above[fieldIndex(alert)] : s.below[fieldIndex(alert)],
          alert.Price);
    if (alert.dtExpires > 0)
        erase(m_byExpiry, alert.dtExpires);
    --m_active[IdKey(alert.CustId)];
}

int AlertBook::activeOf(const QString &custId) const
{
    return m_active.value(IdKey(custId));
}

qsizetype AlertBook::activeCount() const
{
    qsizetype n = 0;
    for (const int count : m_active)
        n += count;
    return n;
}

quint16 AlertBook::add(const QString &custId, TAlertItem &alert)
{
    const TCustomerItem *c = m_book.customer(custId);
    if (!c)
        return ErrorIds::InvalidAccount;
    const TProductItem *p = m_products.FindProduct(alert.Symbol);
    const double now = m_book.serverNow();
    if (!p || !alert.hasValidCondition() || !std::isfinite(alert.Price) || alert.Price <= 0 ||
        alert.Price > MaxPrice || !std::isfinite(alert.dtExpires) ||
        (alert.dtExpires != 0 && alert.dtExpires <= now) || alert.Note.size() > MaxNoteLength)
        return ErrorIds::AlertInvalid;
    if (activeOf(c->CustId) >= m_perAccount)
        return ErrorIds::AlertLimit;
    const qint64 number = m_store.nextNumber(u"alert"_s);
    if (number <= 0 || number > std::numeric_limits<qint32>::max())
        return ErrorIds::SystemError;
    auto stored = std::make_unique<TAlertItem>();
    stored->Id = qint32(number);
    stored->CustId = c->CustId;
    stored->Symbol = p->Symbol;
    stored->Field = alert.Field;
    stored->Direction = alert.Direction;
    stored->Price = alert.Price;
    stored->dtCreated = now;
    stored->dtExpires = alert.dtExpires;
    stored->Note = alert.Note;
    stored->State = u"active"_s;
    m_store.put(ServerStore::Keyed::Alerts, key(stored->Id), stored->encoded());
    stored->AssignTo(alert);
    index(*stored);
    m_alerts[stored->Id] = std::move(stored);
    return ErrorIds::None;
}

quint16 AlertBook::remove(const QString &custId, qint32 id)
{
    const auto it = m_alerts.find(id);
    if (it == m_alerts.end() || !SameId(it->second->CustId, custId))
        return ErrorIds::AlertUnknown;
    if (it->second->isActive())
        unindex(*it->second);
    m_store.remove(ServerStore::Keyed::Alerts, key(id));
    m_alerts.erase(it);
    return ErrorIds::None;
}

QByteArray AlertBook::encodedOf(const QString &custId) const
{
    QByteArray out;
    for (const auto &[id, alert] : m_alerts)
        if (SameId(alert->CustId, custId))
            out += alert->encoded();
    return out;
}

QStringList AlertBook::linesOf(const QString &custId) const
{
    QStringList lines;
    for (const auto &[id, a] : m_alerts)
        if (SameId(a->CustId, custId))
            lines << u"%1 %2 %3 %4 %5 %6"_s.arg(QString::number(id), a->Symbol, a->Field,
                                                a->Direction, QString::number(a->Price), a->State);
    return lines;
}

void AlertBook::applyQuotes(const QList<TTickData> &ticks)
{
    if (expiryDue())
        expireDue();
    for (const TTickData &tick : ticks)
        if (m_bySymbol.contains(IdKey(tick.symbolText())))
            check(tick.symbolText(), tick.Bid, tick.Ask);
}

void AlertBook::check(const QString &symbol, double bid, double ask)
{
    SymbolAlerts &s = m_bySymbol[IdKey(symbol)];
    // Ids first: firing takes alerts out of the ladders being walked.
    QList<QPair<qint32, double>> met;
    for (int field = 0; field < 2; ++field) {
        const double value = field == 0 ? bid : ask;
        if (!(value > 0))
            continue;
        const Ladder &above = s.above[field];
        for (auto it = above.begin(); it != above.end() && it->first <= value + PriceEpsilon; ++it)
            met.append({it->second, value});
        const Ladder &below = s.below[field];
        for (auto it = below.lower_bound(value - PriceEpsilon); it != below.end(); ++it)
            met.append({it->second, value});
    }
    for (const auto &[id, value] : met) {
        const auto it = m_alerts.find(id);
        if (it != m_alerts.end() && it->second->isActive())
            fire(*it->second, value);
    }
}

void AlertBook::finish(TAlertItem &alert, const QString &state)
{
    unindex(alert);
    alert.State = state;
    m_store.put(ServerStore::Keyed::Alerts, key(alert.Id), alert.encoded());
    Q_EMIT m_engine.push(alert.CustId, MessageCodes::AlertEvent, alert.encoded());
}

void AlertBook::fire(TAlertItem &alert, double price)
{
    alert.dtFired = m_book.serverNow();
    alert.FiredPrice = price;
    finish(alert, u"fired"_s);
    const QString subject = texts()
                                .GetText({}, u"AlertMailSubject"_s, u"价格提醒：%1 %2"_s)
                                .arg(alert.Symbol, priceText(alert, alert.Price));
    for (const AccountBook::StoredMail &mail : m_book.mail(alert.CustId, subject, mailBody(alert)))
        Q_EMIT m_engine.push(mail.custId, MessageCodes::Mails, mail.record);
}

QString AlertBook::mailBody(const TAlertItem &alert) const
{
    const QString field = alert.Field == "ask"_L1 ? texts().GetText({}, u"Ask"_s, u"买价"_s)
                                                  : texts().GetText({}, u"Bid"_s, u"卖价"_s);
    const QString direction = alert.Direction == "above"_L1
                                  ? texts().GetText({}, u"AlertAbove"_s, u"高于"_s)
                                  : texts().GetText({}, u"AlertBelow"_s, u"低于"_s);
    return texts()
        .GetText({}, u"AlertMailBody"_s, u"%1 %2%3 %4：于 %5 以价格 %6 触发。%7"_s)
        .arg(alert.Symbol, field, direction, priceText(alert, alert.Price),
             DateTimeText(alert.dtFired), priceText(alert, alert.FiredPrice), alert.Note);
}

QString AlertBook::priceText(const TAlertItem &alert, double price) const
{
    const TProductItem *p = m_products.FindProduct(alert.Symbol);
    return QString::number(price, 'f', p ? p->Digit : 5);
}

bool AlertBook::expiryDue() const
{
    return !m_byExpiry.empty() && m_byExpiry.begin()->first <= m_book.serverNow();
}

void AlertBook::expireDue()
{
    const double now = m_book.serverNow();
    while (!m_byExpiry.empty() && m_byExpiry.begin()->first <= now) {
        const auto it = m_alerts.find(m_byExpiry.begin()->second);
        if (it == m_alerts.end()) {
            m_byExpiry.erase(m_byExpiry.begin());
            continue;
        }
        finish(*it->second, u"expired"_s);
    }
}
