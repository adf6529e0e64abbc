// Initial corpus of the file readers, made by our own savers.
#include "Corpus.h"
#include "formula/TIndicators.h"
#include "formula/gongsi.h"
#include "foundation/IniFile.h"
#include "foundation/UClientConfig.h"
#include "launcher/LauncherSettings.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UUpdateItems.h"
#include "launcher/UpdateListBuilder.h"
#include "model/LangSource.h"
#include "model/USYSResources.h"
#include "reports/ReportTemplate.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const QString SourceDir = QStringLiteral(QVX_SOURCE_DIR);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeDescriptor(Corpus &corpus)
{
    TSoftDistribution dist;
    dist.SoftName = u"Quorvix 贵金属"_s;
    dist.TradeHost = u"127.0.0.1"_s;
    dist.TradeHostB = u"127.0.0.2"_s;
    dist.TradePort = 4791;
    dist.TickPort = 4792;
    dist.UpdateHost = u"updates.example.com"_s;
    dist.SoftStatement = u"© <CompShortName> 2026"_s;
    const QString plain = corpus.scratch(u"plain.dst"_s);
    dist.Save(plain);
    corpus.add(u"descriptor"_s, u"plain"_s, readAll(plain));
    // A 1x1 GIF: a small picture keeps the fuzzer on the descriptor's own bytes.
    dist.SoftTitlePicture.format = TDistributionPicture::Format::Gif;
    dist.SoftTitlePicture.data = QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    const QString pictured = corpus.scratch(u"pictured.dst"_s);
    dist.Save(pictured);
    corpus.add(u"descriptor"_s, u"with_picture"_s, readAll(pictured));
}

void writeIni(Corpus &corpus)
{
    const QString dir = corpus.scratch(u"config"_s);
    QDir().mkpath(dir);
    TClientConfig config;
    config.LastUser = u"8001"_s;
    config.ProxyIs = 2;
    config.ProxyHost = u"proxy.local"_s;
    config.Save(dir);
    corpus.add(u"ini"_s, u"user_cfg"_s, readAll(dir + u"/user.cfg"_s));
    IniFile debug(dir + u"/CntConfig.ini"_s);
    debug.writeString(u"Server"_s, u"Host"_s, u"127.0.0.1"_s);
    debug.writeInteger(u"Server"_s, u"TradePort"_s, 4791);
    debug.writeInteger(u"Client"_s, u"Debug"_s, 1);
    debug.save();
    corpus.add(u"ini"_s, u"cntconfig"_s, readAll(dir + u"/CntConfig.ini"_s));
    LauncherSettings launcher;
    launcher.User = u"qvxuser"_s;
    QString error;
    launcher.Save(dir + u"/qvxtum.ini"_s, error);
    corpus.add(u"ini"_s, u"launcher"_s, readAll(dir + u"/qvxtum.ini"_s));
}

void writeLanguage(Corpus &corpus)
{
    TSYSResources table;
    table.FileName = corpus.scratch(u"English.lng"_s);
    table.AddText(u"TfrmLogin"_s, u"btnOK"_s, true, u"Log in"_s);
    table.SaveToFile();
    corpus.add(u"language"_s, u"lng"_s, '\0' + readAll(table.FileName));
    QList<LangEntry> entries = BuiltinTexts().mid(0, 40);
    entries.append({u"TfrmLogin"_s, u"lblHint"_s, u"two\\nlines\\tand a \\\\"_s});
    corpus.add(u"language"_s, u"source"_s, '\x01' + FormatLangSource(entries).toUtf8());
}

void writeUpdateList(Corpus &corpus)
{
    const QString dir = corpus.scratch(u"release"_s);
    QDir().mkpath(dir + u"/lang/zh"_s);
    for (const QString &name : {u"qvxpro"_s, u"lang/English.lng"_s, u"lang/zh/Simplified.lng"_s}) {
        QFile file(dir + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(name.toUtf8());
    }
    TUpdateItems items;
    QString error;
    BuildUpdateList(dir, u"/files"_s, QString(), items, error);
    corpus.add(u"update_list"_s, u"release"_s, items.encoded());
}

void writeIndicatorLibrary(Corpus &corpus)
{
    TIndicators library;
    library.LoadFromFile(SourceDir + u"/resources/Chart.ind"_s);
    while (library.Count() > 3) // a few indicators keep the corpus small
        library.Delete(library.Count() - 1);
    const QString path = corpus.scratch(u"Chart.ind"_s);
    library.SaveToFile(path);
    corpus.add(u"indicator_library"_s, u"three"_s, readAll(path));
}

const QString Programs[] = {
    u"MID:=(H+L)/2;M1:MA(C,5);M2:EMA(C,12);CROSS(M1,M2);"_s,
    u"N:=INPUT(1,100,14,14);RSV:=(C-LLV(L,N))/(HHV(H,N)-LLV(L,N))*100;K:SMA(RSV,3,1);"_s,
    u"A:IF(C>O,1,-1);B:COUNT(C>REF(C,1),10);D:BARSLAST(C>O);STICKLINE(C>O,O,C,0.8,0);"_s,
    u"Y:YEAR;W:WEEK;F:FROMOPEN;S:SLOPE(C,5);X:WMA(C,3);R:=RGB(255,0,0);DRAWTEXT(C>O,H,'up');"_s,
};

void writeSnapshot(Corpus &corpus)
{
    TGS gs;
    gs.SetMessageSink([](const QString &) {});
    const double close[] = {10, 11, 12, 11.5, 13};
    const double date[] = {20240101, 20240102, 20240103, 20240104, 20240105};
    gs.AddSeriesData(u"date"_s, date, 5);
    gs.AddSeriesData(u"close"_s, close, 5);
    gs.CompileText(Programs[0]);
    const QString path = corpus.scratch(u"snapshot.bin"_s);
    gs.SaveSnapshot(path);
    corpus.add(u"snapshot"_s, u"five_bars"_s, readAll(path));
}

void writeFormulas(Corpus &corpus)
{
    int n = 0;
    for (const QString &program : Programs) {
        const char bars = char(n % 6);
        corpus.add(u"formula"_s, u"program%1"_s.arg(n++), bars + program.toUtf8());
    }
}

void writeReportsAndCharts(Corpus &corpus)
{
    corpus.add(u"report_template"_s, u"statement"_s, BuiltInStatementLayout().toUtf8());
    corpus.add(u"report_template"_s, u"rows"_s,
               "{{StartDt}} {{#each DBCustBills}}<tr><td>{{BillId}}</td><td>{{Amount|money}}"
               "</td><td>{{OpenTime|datetime}}</td></tr>{{/each}}{{sum DBCustBills.Amount-"
               "TradeNum|int}}{{unavailable DBFundList}}");
    corpus.add(u"bars_csv"_s, u"seconds"_s,
               "time,open,high,low,close\n1797327000,1,2,0.5,1.5\n1797327060,1.5,2,1,1.2\n");
    corpus.add(u"bars_csv"_s, u"dated"_s,
               "date,time,open,high,low,close,vol\n20261215,930,1,2,0.5,1.5,10\n"
               "20261215,931,1.5,2,1,1.2,3\n");
    corpus.add(u"chart_files"_s, u"template"_s, "MA\r\nMACD\r\nKDJ\r\n");
}

void writeLoginChoices(Corpus &corpus)
{
    const QString dir = corpus.scratch(u"login"_s);
    QDir().mkpath(dir);
    TClientConfig config;
    config.LastUser = u"8001"_s;
    config.UserList = {u"8001"_s, u"8002"_s};
    config.LastServer = 1;
    config.Save(dir);
    const QByteArray cfg = readAll(dir + u"/user.cfg"_s);
    TSoftDistribution dist;
    dist.TradeHostName = u"模拟服务器"_s;
    dist.TradeHostName2 = u"Live"_s;
    dist.Save(dir + u"/Distribution.dst"_s);
    const char length[2] = {char(cfg.size() & 0xff), char(cfg.size() >> 8)};
    corpus.add(u"login_choices"_s, u"two_servers"_s,
               QByteArray(length, 2) + cfg + readAll(dir + u"/Distribution.dst"_s));
}

} // namespace

void writeFileCorpus(Corpus &corpus)
{
    writeReportsAndCharts(corpus);
    writeLoginChoices(corpus);
    writeDescriptor(corpus);
    writeIni(corpus);
    writeLanguage(corpus);
    writeUpdateList(corpus);
    writeIndicatorLibrary(corpus);
    writeSnapshot(corpus);
    writeFormulas(corpus);
}
