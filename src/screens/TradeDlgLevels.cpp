// The trade dialogs' pending stop and limit boxes as prices or as offsets from the
// entry price.
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "model/UProducts.h"
#include "screens/PriceSpinBox.h"
#include "screens/UTradeBaseDlg.h"
#include "session/OrderDialogRules.h"
#include "session/UAppDM.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void TfrmTradeBaseDlg::ApplyPendingLevelBounds(int kindIndex, double entry, const LevelBoxes &boxes)
{
    TProductItem p;
    if (!CurrentProduct(p) || kindIndex < 0)
        return;
    const auto kind = OrderRules::PendingKind(kindIndex);
    for (const bool stop : {true, false}) {
        // As offsets the bound is the least distance from the entry price.
        const PriceBound bound = m_pendingPrices
                                     ? OrderRules::KindLevelBound(p, kind, entry, stop)
                                     : PriceBound{OrderRules::KindLevelOffset(p, kind, entry, stop),
                                                  PriceBound::GreaterEqual};
        (stop ? boxes.stopHint : boxes.limitHint)->setText(OrderRules::BoundHint(bound, p.Digit));
        (stop ? boxes.stop : boxes.limit)->ApplyBound(bound, true);
    }
}

double TfrmTradeBaseDlg::PendingLevel(int kindIndex, double entry, const TPriceSpinBox *box,
                                      bool stop) const
{
    if (m_pendingPrices || kindIndex < 0)
        return box->value();
    return OrderRules::LevelFromOffset(entry,
                                       OrderRules::KindIsSell(OrderRules::PendingKind(kindIndex)),
                                       stop, box->value(), box->decimals());
}

void TfrmTradeBaseDlg::SetPendingLevel(int kindIndex, double entry, TPriceSpinBox *box, bool stop,
                                       double price)
{
    if (m_pendingPrices || kindIndex < 0) {
        box->setValue(price);
        return;
    }
    box->setValue(OrderRules::OffsetFromLevel(
        entry, OrderRules::KindIsSell(OrderRules::PendingKind(kindIndex)), stop, price,
        box->decimals()));
}

QCheckBox *TfrmTradeBaseDlg::PendingLevelsToggle(const std::function<int()> &kind,
                                                 const TPriceSpinBox *entry,
                                                 const LevelBoxes &boxes)
{
    m_pendingPrices = DataModule().ClientConfig->PendingLevelsAsPrices != 0;
    auto *toggle = new QCheckBox(u"按价格"_s);
    toggle->setObjectName(u"chbPendingPrices"_s);
    toggle->setChecked(m_pendingPrices);
    connect(toggle, &QCheckBox::toggled, this, [this, kind, entry, boxes](bool prices) {
        const double at = entry->value();
        const double stop = PendingLevel(kind(), at, boxes.stop, true);
        const double limit = PendingLevel(kind(), at, boxes.limit, false);
        m_pendingPrices = prices;
        DataModule().ClientConfig->PendingLevelsAsPrices = prices ? 1 : 0;
        RememberLevelChoice();
        ApplyPendingLevelBounds(kind(), at, boxes);
        SetPendingLevel(kind(), at, boxes.stop, true, stop);
        SetPendingLevel(kind(), at, boxes.limit, false, limit);
    });
    return toggle;
}

void TfrmTradeBaseDlg::RememberLevelChoice()
{
    TClientConfig &config = *DataModule().ClientConfig;
    if (!config.Save(DataModule().AppDir))
        DebugLog(u"user.cfg not written: "_s + config.errorString());
}
