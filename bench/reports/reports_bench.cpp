// The news and report paths: parsing a 1 MiB feed against the XML reader's bare
// token walk of the same bytes; the customer report's history dataset of 10,000
// closed trades (sorted, lots and display names) against the plain per-name copy
// of the same records into the same table.
#include "BenchRatio.h"
#include "foundation/MemTable.h"
#include "model/TCustHistorys.h"
#include "model/UProducts.h"
#include "reports/AccountReports.h"
#include "screens/NewsFeed.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray feedOfOneMiB()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>";
    for (int i = 0; xml.size() < 1024 * 1024; ++i)
        xml +=
            u"<item><title>DJ 黄金价格 %1 &lt;更新&gt;</title><pubDate>Mon, 13 Dec 2010 08:%2:00 "
            "GMT</pubDate><description><![CDATA[<p>伦敦金今日上涨，报价 %1。<img "
            "src=\"http://example.com/%1.png\"></p>]]></description><link>http://example.com/%1"
            "</link></item>"_s.arg(i)
                .arg(i % 60, 2, 10, QLatin1Char('0'))
                .toUtf8();
    return xml + "</channel></rss>";
}

void BM_NewsParse1MiB(benchmark::State &state)
{
    const QByteArray xml = feedOfOneMiB();
    for (auto _ : state) {
        QList<TNewsItem> items;
        QString error;
        benchmark::DoNotOptimize(ParseRssFeed(xml, items, error));
        benchmark::DoNotOptimize(items.size());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_NewsParse1MiB)->Unit(benchmark::kMillisecond);

void BM_XmlTokens1MiB(benchmark::State &state)
{
    const QByteArray xml = feedOfOneMiB();
    for (auto _ : state) {
        QXmlStreamReader reader(xml);
        qsizetype text = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::Characters)
                text += reader.text().size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_XmlTokens1MiB)->Unit(benchmark::kMillisecond);

struct History10k
{
    TProducts products;
    TCustHistorys history;

    History10k()
    {
        for (const QString &symbol : {u"XAUUSD"_s, u"XAGUSD"_s, u"EURUSD"_s, u"GBPUSD"_s}) {
            TProductItem *p = products.Add();
            p->Symbol = symbol;
            p->sName = symbol + u" 名称"_s;
            p->DAmount = 100000;
        }
        for (int i = 0; i < 10000; ++i) {
            TCustHistoryItem *h = history.Add();
            h->OPENBILLID = u"P%1"_s.arg(i, 9, 10, QLatin1Char('0'));
            h->CLOSEBILLID = u"C%1"_s.arg(i, 9, 10, QLatin1Char('0'));
            h->CUSTID = u"8001"_s;
            h->SYMBOL = products.at(i % 4)->Symbol;
            h->AMOUNT = 10000 * (1 + i % 7);
            h->OPENDT = 46000 + i / 1000.0;
            h->CLOSEDT = 46000 + ((i * 7919) % 10000) / 1000.0; // shuffled
            h->MTMPL = i % 13 - 6;
        }
    }
};

void BM_HistoryDataset10k(benchmark::State &state)
{
    const History10k data;
    for (auto _ : state) {
        const MemTable table = HistoryDataset(data.history, data.products);
        benchmark::DoNotOptimize(table.rowCount());
    }
}
BENCHMARK(BM_HistoryDataset10k)->Unit(benchmark::kMillisecond);

void BM_SaveToDataSet10k(benchmark::State &state)
{
    const History10k data;
    for (auto _ : state) {
        MemTable table;
        TCustHistorys::CreateFields(table);
        table.open();
        data.history.SaveToDataSet(table);
        benchmark::DoNotOptimize(table.rowCount());
    }
}
BENCHMARK(BM_SaveToDataSet10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_NewsParse1MiB", "BM_XmlTokens1MiB"},
                          {"BM_HistoryDataset10k", "BM_SaveToDataSet10k"}});
}
