#include "AccountBook.h"

#include "DecodeRecord.h"
#include "ServerClock.h"
#include "ServerStore.h"
#include "foundation/SameId.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsText.h"
#include "model/ModelMath.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UMails.h"
#include "net/ErrorIds.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

constexpr int HashIterations = 10000;

// Constant time, so the time taken tells nothing about the stored hash.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

AccountBook::AccountBook(ServerStore &store, const TProducts &products)
    : m_store(store), m_products(products)
{
}

void AccountBook::setBillLists(TCustBills *positions, TCustBills *pending)
{
    m_positions = positions;
    m_pending = pending;
    for (qsizetype i = 0; i < m_customers.Count(); ++i)
        m_customers.at(i)->SetBillLists(positions, pending);
}

double AccountBook::serverNow() const
{
    return ServerClock::dateTimeNow(serverZone());
}

QByteArray AccountBook::hashDigest(const QString &digest, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest.toUtf8(), salt,
                                              HashIterations, 32);
}

bool AccountBook::load(QString &error)
{
    if (m_store.isEmpty() && !createDefaults()) {
        error = u"the storage cannot be initialised"_s;
        return false;
    }
    m_sysParams.Clear();
    m_companies.Clear();
    m_compParams.Clear();
    m_customers.Clear();
    m_secrets.clear();
    m_byId.clear();
    bool ok = m_store.forEach(ServerStore::Keyed::SysParams, [this](const QByteArray &rec) {
        decodeRecord(*m_sysParams.Add(), rec);
    });
    ok = ok && m_store.forEach(ServerStore::Keyed::Companies, [this](const QByteArray &rec) {
        decodeRecord(*m_companies.Add(), rec);
    });
    ok = ok && m_store.forEachCompParam(
                   [this](const QByteArray &rec) { decodeRecord(*m_compParams.Add(), rec); });
    ok = ok && m_store.forEachCustomer([this](const ServerStore::CustomerRow &row) {
        TCustomerItem *c = m_customers.Add();
        decodeRecord(*c, row.record);
        c->SetBillLists(m_positions, m_pending);
        m_secrets.insert(IdKey(row.id), Secret{row.salt, row.hash});
        if (const QString key = IdKey(c->CustId); !m_byId.contains(key))
            m_byId.insert(key, c); // the first of a doubled id, as a search finds it
    });
    if (!ok)
        error = u"the storage cannot be read"_s;
    return ok;
}

bool AccountBook::createDefaults()
{
    if (!m_store.begin())
        return false;
    const auto param = [this](const QString &id, const QString &value) {
        TSYSParamItem p;
        p.ParamId = id;
        p.ParamValue = value;
        p.State = 1;
        return m_store.put(ServerStore::Keyed::SysParams, id, p.encoded());
    };
    bool ok = param(u"ServerTimeZone"_s, u"-5"_s) && param(u"Account_ForceSell"_s, u"70"_s);
    TCompanyItem root;
    root.CompId = QString::fromLatin1(RootCompany);
    root.CName = u"Quorvix 演示经纪有限公司"_s;
    root.ShortName = u"Quorvix 演示"_s;
    root.HomePage = u"www.example.com"_s;
    // Whole quantity steps (a bill's Qty); shown as steps x the lot factor.
    root.QtyList = u"1;2;3;5;10;20;50;100"_s;
    root.OrderIdPrefix = u"R"_s;
    root.state = 1;
    TCompanyItem dealer = root;
    dealer.CompId = QString::fromLatin1(PracticeCompany);
    dealer.PCompID = root.CompId;
    dealer.CName = u"Quorvix 模拟交易部"_s;
    dealer.ShortName = u"模拟交易部"_s;
    dealer.CustIdPrefix = u"8"_s;
    dealer.OrderIdPrefix = u"P"_s;
    dealer.QtyList = u"1;2;3;5;10;20;50"_s;
    ok = ok && m_store.put(ServerStore::Keyed::Companies, root.CompId, root.encoded()) &&
         m_store.put(ServerStore::Keyed::Companies, dealer.CompId, dealer.encoded());
    for (qsizetype i = 0; ok && i < m_products.Count(); ++i) {
        const TProductItem &p = *m_products.at(i);
        TCompParamItem cp;
        cp.CompId = dealer.CompId;
        cp.Symbol = p.Symbol;
        cp.CanTrade = 1;
        cp.PrmSell = p.PrmSell;
        cp.PrmBuy = p.PrmBuy;
        cp.Comm = p.Comm;
        cp.FMrgRate = p.FMrgRate;
        cp.Leverage = 100;
        ok = m_store.putCompParam(cp.CompId, cp.Symbol, cp.encoded());
    }
    if (!ok) {
        m_store.rollback();
        return false;
    }
    return m_store.commit();
}

TCompanyItem *AccountBook::company(const QString &compId) const
{
    for (qsizetype i = 0; i < m_companies.Count(); ++i)
        if (SameId(m_companies.at(i)->CompId, compId))
            return m_companies.at(i);
    return nullptr;
}

TCustomerItem *AccountBook::customer(const QString &custId) const
{
    if (custId.isEmpty())
        return nullptr;
    return m_byId.value(IdKey(custId));
}

AccountBook::LoginCheck AccountBook::loginCheck(const QString &custId) const
{
    LoginCheck check;
    const TCustomerItem *c = TrimText(custId).isEmpty() ? nullptr : customer(custId);
    if (TrimText(custId).isEmpty())
        check.error = ErrorIds::AccountEmpty;
    else if (!c)
        check.error = ErrorIds::AccountUnknown;
    else if (c->State != 1)
        check.error = ErrorIds::AccountDisabled;
    const Secret secret = m_secrets.value(IdKey(custId));
    check.salt = secret.salt;
    check.hash = secret.hash;
    return check;
}

bool AccountBook::LoginCheck::matches(const QString &digest) const
{
    return error == ErrorIds::None && !digest.isEmpty() &&
           sameBytes(hashDigest(digest, salt), hash);
}

bool AccountBook::addCustomer(TCustomerItem &customer, const QString &digest)
{
    Secret secret;
    secret.salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.salt.data()), 4);
    secret.hash = hashDigest(digest, secret.salt);
    customer.password.clear();
    if (!m_store.putCustomer({customer.CustId, secret.salt, secret.hash, customer.encoded()}))
        return false;
    TCustomerItem *added = m_customers.Add();
    customer.AssignTo(*added);
    added->SetBillLists(m_positions, m_pending);
    m_secrets.insert(IdKey(customer.CustId), secret);
    m_byId.insert(IdKey(added->CustId), added);
    return book(*added, u"DP"_s, PracticeDeposit, QString(), u"开户入金"_s);
}

quint16 AccountBook::registerPractice(TCustomerItem &request)
{
    if (request.itype != 0)
        return ErrorIds::PracticeNotAllowed;
    if (TrimText(request.FirstName).isEmpty() && TrimText(request.LastName).isEmpty())
        return ErrorIds::NameEmpty;
    const QString compId = TrimText(request.CompId).isEmpty() ? QString::fromLatin1(PracticeCompany)
                                                              : TrimText(request.CompId);
    const TCompanyItem *comp = company(compId);
    if (!comp || SameId(compId, QString::fromLatin1(RootCompany)))
        return ErrorIds::AgentEmpty;
    const qint64 number = m_store.nextNumber(u"customer"_s);
    if (number == 0)
        return ErrorIds::NewAccountFailed;
    TCustomerItem c;
    request.AssignTo(c);
    c.CustId = comp->CustIdPrefix + QString::number(100000 + number);
    if (customer(c.CustId))
        return ErrorIds::AccountExists;
    c.iCustId = int(number);
    c.CompId = comp->CompId;
    c.itype = 0;
    c.State = 1;
    c.bOnline = 0;
    c.Currency = u"USD"_s;
    c.UnitSize = 10000;
    c.Leverage = 100;
    c.DefaultQty = 1;
    c.Balance = 0;
    c.MC = 0;
    c.dtOpen = serverNow();
    if (!addCustomer(c, PasswordDigest(c.CustId)))
        return ErrorIds::NewAccountFailed;
    customer(c.CustId)->AssignTo(request);
    return ErrorIds::None;
}

bool AccountBook::createPractice(const QString &custId, const QString &name, QString &error)
{
    if (customer(custId))
        return true;
    TCustomerItem c;
    c.CustId = custId;
    c.FirstName = name;
    c.CompId = QString::fromLatin1(PracticeCompany);
    c.iCustId = int(m_store.nextNumber(u"customer"_s));
    if (c.iCustId == 0) {
        error = u"cannot number the account %1"_s.arg(custId);
        return false;
    }
    c.State = 1;
    c.Currency = u"USD"_s;
    c.UnitSize = 10000;
    c.Leverage = 100;
    c.DefaultQty = 1;
    c.dtOpen = serverNow();
    if (!addCustomer(c, PasswordDigest(custId))) {
        error = u"cannot store the account %1"_s.arg(custId);
        return false;
    }
    return true;
}

bool AccountBook::changePassword(const QString &custId, const QString &digest)
{
    if (!customer(custId) || TrimText(digest).isEmpty())
        return false;
    Secret secret;
    secret.salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.salt.data()), 4);
    secret.hash = hashDigest(digest, secret.salt);
    if (!m_store.setCustomerSecret(customer(custId)->CustId, secret.salt, secret.hash))
        return false;
    m_secrets.insert(IdKey(custId), secret);
    return true;
}

bool AccountBook::saveCustomer(const TCustomerItem &customer)
{
    return m_store.updateCustomerRecord(customer.CustId, customer.encoded());
}

bool AccountBook::book(TCustomerItem &customer, const QString &fundType, double amount,
                       const QString &billId, const QString &description)
{
    TCustFundItem fund;
    fund.CUSTID = customer.CustId;
    fund.BILLID = billId;
    fund.FUNDTYPE = fundType;
    fund.DES = description;
    fund.BEFAMOUNT = customer.Balance;
    fund.AMOUNT = roundToCents(amount);
    fund.LASTAMOUNT = roundToCents(customer.Balance + fund.AMOUNT);
    fund.DTLOG = serverNow();
    fund.ACTIVE = 1;
    fund.CustName = customer.FirstName + customer.LastName;
    fund.CompId = customer.CompId;
    customer.Balance = fund.LASTAMOUNT;
    customer.Recalc();
    const qint64 id =
        m_store.append(ServerStore::Journal::Funds, customer.CustId, fund.DTLOG, QByteArray());
    fund.FID = int(id);
    return id > 0 && m_store.rewrite(ServerStore::Journal::Funds, id, fund.encoded()) &&
           saveCustomer(customer);
}

QList<AccountBook::StoredMail> AccountBook::mail(const QString &custId, const QString &subject,
                                                 const QString &content)
{
    QList<StoredMail> sent;
    for (qsizetype i = 0; i < m_customers.Count(); ++i) {
        const TCustomerItem &c = *m_customers.at(i);
        if (custId != "*"_L1 && !SameId(c.CustId, custId))
            continue;
        TMailItem mail;
        mail.dt = serverNow();
        mail.mailfrom = u"system"_s;
        mail.mailto = c.CustId;
        mail.subject = subject;
        mail.content = content;
        mail.dtStart = mail.dt;
        mail.dtEnd = mail.dt + 30;
        mail.state = 1;
        const qint64 id = m_store.append(ServerStore::Journal::Mails, c.CustId, mail.dt, {});
        mail.FId = int(id);
        if (id > 0 && m_store.rewrite(ServerStore::Journal::Mails, id, mail.encoded()))
            sent.append({c.CustId, mail.encoded()});
    }
    return sent;
}
