#include "session/Workspace.h"

#include "foundation/ToolsPaths.h"
#include "foundation/USysDebugLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString Format = u"quorvix-workspace"_s;
// A workspace file of more than this is not ours.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

QString blob(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray unblob(const QJsonValue &value)
{
    return QByteArray::fromBase64(value.toString().toLatin1());
}

QJsonObject pageJson(const ChartPageState &page)
{
    // Symbol and period stay readable; the page's whole state is the chart's own.
    return {
        {u"symbol"_s, page.symbol}, {u"period"_s, page.period}, {u"state"_s, blob(page.toBytes())}};
}

// A page as the first version wrote it, or one whose state does not decode: its
// product, period, indicators, pane heights and zoom, no drawings.
ChartPageState plainPageOf(const QJsonObject &o)
{
    ChartPageState page;
    page.symbol = o.value(u"symbol"_s).toString();
    page.period = o.value(u"period"_s).toInt(30);
    for (const QJsonValue &v : o.value(u"indicators"_s).toArray())
        page.indicators.append(v.toString());
    for (const QJsonValue &v : o.value(u"paneHeights"_s).toArray())
        page.paneHeights.append(v.toInt());
    page.scale = o.value(u"scale"_s).toInt();
    return page;
}

ChartPageState pageOf(const QJsonObject &o)
{
    if (!o.contains(u"state"_s))
        return plainPageOf(o);
    if (std::optional<ChartPageState> page = ChartPageState::fromBytes(unblob(o.value(u"state"_s))))
        return *page;
    DebugLog(u"Workspace: the chart page %1 is damaged; it opens bare"_s.arg(
        o.value(u"symbol"_s).toString()));
    return plainPageOf(o);
}

std::optional<TWorkspace> refuse(const QString &fileName, const QString &why)
{
    DebugLog(u"Workspace %1 ignored: %2; the default layout is used"_s.arg(fileName, why));
    return std::nullopt;
}

} // namespace

QString WorkspaceFileName(const QString &dir)
{
    return JoinPath({dir, u"workspace.json"_s});
}

std::optional<TWorkspace> LoadWorkspace(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return std::nullopt; // the first start: nothing to say
    if (!file.open(QIODevice::ReadOnly))
        return refuse(fileName, file.errorString());
    if (file.size() > MaxFileBytes)
        return refuse(fileName, u"too large"_s);
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(fileName, u"not JSON: "_s + parse.errorString());
    const QJsonObject o = doc.object();
    if (o.value(u"format"_s).toString() != Format)
        return refuse(fileName, u"not a workspace file"_s);
    const int version = o.value(u"version"_s).toInt();
    if (version < 1 || version > TWorkspace::Version)
        return refuse(fileName, u"version %1 unknown"_s.arg(version));
    TWorkspace w;
    const QJsonObject window = o.value(u"window"_s).toObject();
    w.geometry = unblob(window.value(u"geometry"_s));
    w.windowState = unblob(window.value(u"state"_s));
    const QJsonObject splitters = window.value(u"splitters"_s).toObject();
    for (auto it = splitters.begin(); it != splitters.end(); ++it)
        w.splitters.insert(it.key(), unblob(it.value()));
    w.bottomTab = window.value(u"bottomTab"_s).toString();
    w.tiles = o.value(u"quotes"_s).toObject().value(u"tiles"_s).toBool();
    w.quoteColumns = unblob(o.value(u"quotes"_s).toObject().value(u"columns"_s));
    const QJsonObject charts = o.value(u"charts"_s).toObject();
    for (const QJsonValue &v : charts.value(u"pages"_s).toArray())
        if (ChartPageState page = pageOf(v.toObject()); !page.symbol.isEmpty())
            w.pages.append(page);
    w.sound = o.value(u"notices"_s).toObject().value(u"sound"_s).toBool(true);
    w.activePage = qBound(0, charts.value(u"active"_s).toInt(), qMax(0, int(w.pages.size()) - 1));
    return w;
}

bool SaveWorkspace(const QString &fileName, const TWorkspace &w, QString &error)
{
    QJsonObject splitters;
    for (auto it = w.splitters.begin(); it != w.splitters.end(); ++it)
        splitters.insert(it.key(), blob(it.value()));
    QJsonArray pages;
    for (const ChartPageState &page : w.pages)
        pages.append(pageJson(page));
    const QJsonObject o{
        {u"format"_s, Format},
        {u"version"_s, TWorkspace::Version},
        {u"window"_s, QJsonObject{{u"geometry"_s, blob(w.geometry)},
                                  {u"state"_s, blob(w.windowState)},
                                  {u"splitters"_s, splitters},
                                  {u"bottomTab"_s, w.bottomTab}}},
        {u"quotes"_s, QJsonObject{{u"tiles"_s, w.tiles}, {u"columns"_s, blob(w.quoteColumns)}}},
        {u"charts"_s, QJsonObject{{u"pages"_s, pages}, {u"active"_s, w.activePage}}},
        {u"notices"_s, QJsonObject{{u"sound"_s, w.sound}}}};
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(o).toJson()) < 0 ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
