// Every record class through the record reader, then its own encoding back
// through it: what decodes once must re-encode to bytes that decode again and
// stay the same from then on. The whole input also goes to the class's list
// loader and every decoded record to the JSON printer of qvxcli. The first byte
// picks the class.
#include "FuzzSupport.h"
#include "formula/TIndicators.h"
#include "foundation/RecordJson.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UUpdateItems.h"
#include "model/TCustBillSumms.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "quotes/UTickContainer.h"

#include <functional>
#include <memory>

namespace {

struct RecordKind
{
    std::function<std::unique_ptr<TCollectionItemEx>()> record;
    std::function<std::unique_ptr<TCollectionEx>()> list; // empty: no list of its own
};

template <class R, class L = void> RecordKind kind()
{
    RecordKind k;
    k.record = [] { return std::make_unique<R>(); };
    if constexpr (!std::is_void_v<L>)
        k.list = [] { return std::make_unique<L>(); };
    return k;
}

const std::vector<RecordKind> &kinds()
{
    static const std::vector<RecordKind> all = {
        kind<TCustFund_Query>(),
        kind<TCustFundItem, TCustFunds>(),
        kind<TCustFundSummItem, TCustFundSumms>(),
        kind<TSYSParamItem, TSYSParams>(),
        kind<TMailItem, TMails>(),
        kind<TCustomerItem, TCustomers>(),
        kind<TCustBillSumm, TCustBillSumms>(),
        kind<TCustHistoryItem, TCustHistorys>(),
        kind<TCustTradeLogItem, TCustTradeLogs>(),
        kind<TCustBill_Query>(),
        kind<TCustBillItem, TCustBills>(),
        kind<TResItem, TSYSResources>(),
        kind<TProductItem, TProducts>(),
        kind<TCompParamItem, TCompParams>(),
        kind<TCompanyItem, TCompanys>(),
        kind<TIndPara, TIndParas>(),
        kind<TIndSerie, TIndSeries>(),
        kind<TIndicator, TIndicators>(),
        kind<TUpdateItem, TUpdateItems>(),
        kind<TSoftDistribution>(),
        kind<TSymbolTicks>(),
    };
    return all;
}

QByteArray reencoded(const RecordKind &k, const QByteArray &bytes)
{
    auto record = k.record();
    qsizetype used = 0;
    if (!record->ReadObjectFromBuf(bytes.constData(), bytes.size(), used) || used != bytes.size())
        fuzz::fail("a record's own encoding does not decode");
    return record->encoded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const RecordKind &k = kinds()[in.byte() % kinds().size()];
    const QByteArray bytes = in.rest();

    auto record = k.record();
    qsizetype used = 0;
    if (record->ReadObjectFromBuf(bytes.constData(), bytes.size(), used)) {
        if (used <= 0 || used > bytes.size())
            fuzz::fail("a record claims bytes it was not given");
        recordToJson(*record);
        const QByteArray twice = reencoded(k, record->encoded());
        if (reencoded(k, twice) != twice)
            fuzz::fail("re-encoding a record changes it");
    }
    if (k.list) {
        auto list = k.list();
        list->loadRecords(bytes);
        collectionToJson(*list);
        list->encoded();
    }
    return 0;
}
