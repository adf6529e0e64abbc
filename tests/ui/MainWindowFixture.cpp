#include "MainWindowFixture.h"

#include "WaitFor.h"
#include "app/UExplorer.h"
#include "net/UClientTrading.h"
#include "session/ConnectionState.h"
#include "session/UAppDM.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

void MainWindowFixture::SetUp()
{
    WindowFixture::SetUp();
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    window = std::make_unique<TfrmExplorer>(*dm);
    window->show();
    // The start timer connects the quotes.
    ASSERT_TRUE(WaitFor([&] { return dm->Connection->Quotes().up && product(u"XAUUSD"_s).Bid > 0; },
                        15000));
}

void MainWindowFixture::TearDown()
{
    window.reset();
    WindowFixture::TearDown();
}

TProductItem MainWindowFixture::product(const QString &symbol) const
{
    TProductItem p;
    QMutexLocker locker(&dm->Products->mutex());
    if (const TProductItem *found = dm->Products->FindProduct(symbol))
        found->AssignTo(p);
    return p;
}

int MainWindowFixture::journalCount(TTradeJournal::Event event) const
{
    int n = 0;
    for (const TTradeJournal::Entry &e : window->Journal()->Entries())
        n += e.event == event;
    return n;
}
