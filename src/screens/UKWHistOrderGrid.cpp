#include "screens/UKWHistOrderGrid.h"

#include "foundation/ToolsNumbers.h"
#include "model/TCustHistorys.h"
#include "model/UProducts.h"
#include "screens/BillGridTexts.h"

#include <QHash>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

TKWHistOrderGrid::TKWHistOrderGrid(QObject *parent) : TKWBillGrid(parent)
{
    SetDataColCount(ReasonColumn + 1);
}

QString TKWHistOrderGrid::ReasonText(const QString &key) const
{
    static const QHash<QString, QString> defaults{
        {u"sl"_s, u"止损"_s}, {u"tp"_s, u"止盈"_s}, {u"so"_s, u"强平"_s}, {u"manual"_s, u"手动"_s}};
    return GetText(u"Reason_"_s + key, defaults.value(key, key));
}

QStringList TKWHistOrderGrid::defaultTitles() const
{
    return {u"订单"_s,   u"商品"_s,   u"类型"_s, u"数量"_s,     u"开仓时间"_s,
            u"建仓价"_s, u"止损"_s,   u"止盈"_s, u"平仓时间"_s, u"平仓价"_s,
            u"利润"_s,   u"加工费"_s, u"利息"_s, u"原因"_s};
}

void TKWHistOrderGrid::SetHistories(TCustHistorys *histories)
{
    m_histories = histories;
    Refresh();
}

void TKWHistOrderGrid::Refresh()
{
    const QString sellWord = GetGlobalText(u"Sell"_s, u"卖出"_s);
    const QString buyWord = GetGlobalText(u"Buy"_s, u"买入"_s);
    QList<Row> rows;
    if (m_histories) {
        QMutexLocker locker(&m_histories->mutex());
        rows.reserve(m_histories->Count());
        for (qsizetype i = 0; i < m_histories->Count(); ++i) {
            const TCustHistoryItem &h = *m_histories->at(i);
            Row row{h.OPENBILLID,
                    QString(),
                    h.SYMBOL,
                    0,
                    h.MTMPL >= 0 ? 1 : -1,
                    QStringList(BillGridTexts::Columns)};
            TProductItem unknown; // a trade of a product no longer listed keeps its figures
            unknown.Symbol = h.SYMBOL;
            unknown.sName = h.SYMBOL;
            unknown.Digit = DigitsOfUnit(h.DUNIT);
            const TProductItem *p = Products ? Products->FindProduct(h.SYMBOL) : nullptr;
            row.Cells = BillGridTexts::HistoryRow(h, p ? *p : unknown, sellWord, buyWord);
            row.Cells.append(ReasonText(BillGridTexts::CloseReasonKey(h)));
            rows.append(std::move(row));
        }
    }
    setRows(std::move(rows));
}

QVariant TKWHistOrderGrid::cellData(int row, int column, int role) const
{
    if (role == ArrowRole) {
        QMutexLocker locker(&m_lock);
        return column == 0 && row < m_rows.size() ? QVariant(m_rows[row].Arrow) : QVariant();
    }
    return TKWBillGrid::cellData(row, column, role);
}
