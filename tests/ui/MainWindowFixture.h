#pragma once

#include "WindowFixture.h"
#include "model/UProducts.h"
#include "session/TradeJournal.h"

#include <QString>
#include <memory>

class TfrmExplorer;

// The main window logged in as the practice account, its quotes flowing.
class MainWindowFixture : public WindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of the product as it stands now (pushes replace the record).
    TProductItem product(const QString &symbol) const;
    // How many journal rows of one kind the window shows.
    int journalCount(TTradeJournal::Event event) const;

    std::unique_ptr<TfrmExplorer> window;
};
