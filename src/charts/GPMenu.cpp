// The chart control's popup menu and its commands.
#include "charts/GP.h"
#include "charts/UChartObjs.h"
#include "formula/TIndicators.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "model/USYSResources.h"
#include "widgets/WidgetTranslation.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

// A menu line: the language-table id and the Simplified caption, which is also the
// command's key. An empty id is a separator; "Tools" opens the drawing tools,
// "Group" the next indicator group.
struct Item
{
    const char16_t *id;
    const char16_t *key;
};

constexpr Item Items[] = {
    {u"DelIndicators", u"删除指标"},
    {u"DelDrawings", u"删除画线"},
    {u"", u""},
    {u"Indent", u"缩进"},
    {u"", u""},
    {u"ZoomIn", u"放大"},
    {u"ZoomOut", u"缩小"},
    {u"", u""},
    {u"Candles", u"蜡烛图"},
    {u"Bars", u"美国线"},
    {u"Smooth", u"高清图像"},
    {u"", u""},
    {u"Tools", u"画线"},
    {u"", u""},
    {u"Group", u""},
    {u"Group", u""},
    {u"Group", u""},
    {u"Group", u""},
    {u"Group", u""},
    {u"Group", u""},
    {u"", u""},
    {u"SaveTemplate", u"保存模板"},
    {u"", u""},
    {u"Notes", u"指标用法注释"},
    {u"EditFormula", u"修改指标公式"},
    {u"LoadFormula", u"加载指标公式"},
    {u"", u""},
    {u"SaveData", u"保存指标数据"},
    {u"SaveRaw", u"保存原始数据"},
    {u"LoadRaw", u"加载原始数据"},
    {u"", u""},
    {u"Clipboard", u"保存到粘贴板"},
    {u"SavePane", u"保存指标图像"},
    {u"SaveAll", u"保存整个图像"},
    {u"", u""},
    {u"MenuBuy", u"买入"},
    {u"MenuSell", u"卖出"},
};

struct Tool
{
    const char16_t *id;
    const char16_t *key;
    int code;
};

constexpr Tool Tools[] = {{u"ToolTrend", u"趋势线", XXLine::TrendLine},
                          {u"ToolSpeed", u"阻速线", XXLine::SpeedResistance},
                          {u"ToolGann", u"江恩角度线", XXLine::GannFan},
                          {u"ToolGolden", u"黄金分割线", XXLine::GoldenSection},
                          {u"ToolText", u"文字", XXLine::Text}};

constexpr quint32 Silver = 0xC0C0C0;

// Every tool's caption, for the object list.
struct ToolName
{
    const char16_t *id;
    const char16_t *key;
    int code;
};

constexpr ToolName ToolNames[] = {
    {u"ToolTrend", u"趋势线", XXLine::TrendLine},
    {u"ToolArcs", u"黄金分割弧形", XXLine::FibonacciArcs},
    {u"ToolRetracement", u"黄金分割比例", XXLine::FibonacciRetracement},
    {u"ToolGolden", u"黄金分割线", XXLine::GoldenSection},
    {u"ToolRegression", u"劳夫回归", XXLine::RegressionChannel},
    {u"ToolSpeed", u"阻速线", XXLine::SpeedResistance},
    {u"ToolGann", u"江恩角度线", XXLine::GannFan},
    {u"ToolText", u"文字", XXLine::Text},
    {u"ToolHLine", u"水平线", XXLine::HorizontalLine},
    {u"ToolVLine", u"垂直线", XXLine::VerticalLine},
};

} // namespace

void TGP::translate(QWidget *dialog) const
{
    if (m_resources)
        TranslateWidgets(*m_resources, dialog);
}

QString TGP::text(const QString &id, const QString &fallback) const
{
    return m_resources ? m_resources->GetText(u"TGP"_s, id, fallback) : fallback;
}

void TGP::SetResources(TSYSResources *resources)
{
    if (resources == m_resources)
        return;
    m_resources = resources;
    delete m_menu; // its captions come from the table: built again on use
    m_menu = nullptr;
    m_pendingHere = nullptr;
    shownWeekFromTable();
    timeFormatsFromTable();
    boardTextsFromTable();
    invalidate();
}

// The time axis and the cross-hair's date in the terminal's language.
void TGP::timeFormatsFromTable()
{
    const TimeAxis::Formats d;
    m_timeFormats = {text(u"AxisYear"_s, d.year), text(u"AxisMonth"_s, d.month),
                     text(u"AxisDay"_s, d.day),   text(u"AxisDayOfMonth"_s, d.dayOfMonth),
                     text(u"AxisTime"_s, d.time), text(u"AxisDateTime"_s, d.dateTime)};
}

QMenu *TGP::PopupMenu()
{
    if (!m_menu)
        buildMenu();
    return m_menu;
}

void TGP::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"PopupMenu1"_s);
    m_menu->setStyleSheet(u"QMenu { background: white; color: black; }"
                          u" QMenu::item { padding: 4px 22px 4px 26px; }"
                          u" QMenu::item:selected { background: rgb(198, 211, 239);"
                          u" border: 1px solid rgb(49, 105, 198); }"
                          u" QMenu::separator { height: 1px; background: gray; margin: 2px 0; }"_s);
    int tag = 0, group = 0;
    for (const Item &item : Items) {
        ++tag;
        const QString id = QString::fromUtf16(item.id), key = QString::fromUtf16(item.key);
        if (id.isEmpty()) {
            m_menu->addSeparator();
        } else if (id == u"Tools"_s) {
            QMenu *tools = m_menu->addMenu(text(id, key));
            for (const Tool &tool : Tools) {
                QAction *a = tools->addAction(
                    text(QString::fromUtf16(tool.id), QString::fromUtf16(tool.key)));
                connect(a, &QAction::triggered, this,
                        [this, code = tool.code] { StartTool(code, Silver); });
            }
        } else if (id == u"Group"_s) {
            m_groupMenus[group] = m_menu->addMenu(QString());
            m_groupMenus[group]->menuAction()->setProperty("tag", tag);
            ++group;
        } else {
            QAction *a = m_menu->addAction(text(id, key));
            a->setData(key);
            a->setProperty("tag", tag);
            a->setCheckable(key == u"蜡烛图"_s || key == u"美国线"_s || key == u"高清图像"_s);
            connect(a, &QAction::triggered, this, [this, key] { RunCommand(key); });
        }
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(text(u"Backtest"_s, u"策略测试"_s)), &QAction::triggered, this,
            &TGP::BacktestRequested);
    QAction *alert = m_menu->addAction(text(u"AlertHere"_s, u"在此价格提醒"_s));
    alert->setObjectName(u"actAlertHere"_s);
    connect(alert, &QAction::triggered, this, [this] { Q_EMIT AlertRequested(m_menuPrice); });
    // Last, so the items above keep their places.
    m_pendingHere = m_menu->addAction(text(u"PendingHere"_s, u"在此价格挂单"_s));
    m_pendingHere->setObjectName(u"actPendingHere"_s);
    connect(m_pendingHere, &QAction::triggered, this,
            [this] { Q_EMIT PendingOrderRequested(m_menuPrice); });
    buildIndicatorMenus();
}

void TGP::SetIndicators(const TIndicators *indicators)
{
    m_indicators = indicators;
    if (m_menu)
        buildIndicatorMenus();
}

void TGP::buildIndicatorMenus()
{
    static const char16_t *const GroupIds[] = {u"GroupCommon", u"GroupTrend",    u"GroupCounter",
                                               u"GroupEnergy", u"GroupPressure", u"GroupOther"};
    const QVector<ChartInteraction::MenuGroup> groups =
        m_indicators ? ChartInteraction::IndicatorGroups(*m_indicators)
                     : ChartInteraction::IndicatorGroups(TIndicators());
    for (int g = 0; g < 6; ++g) {
        QMenu *menu = m_groupMenus[g];
        menu->clear();
        menu->setTitle(text(QString::fromUtf16(GroupIds[g]), groups[g].caption));
        for (int index : groups[g].indicators) {
            const TIndicator *ind = m_indicators->at(index);
            // The library's name as written, its caption in the terminal's language; "&"
            // would mark a shortcut: "W&R" must read as written.
            QString caption =
                ind->SName + u' ' + text(u"Indicator(%1)"_s.arg(ind->STitle), ind->STitle);
            QAction *a = menu->addAction(caption.replace(u'&', u"&&"_s));
            a->setProperty("tag", 8000 + index);
            // The name, not the index: the library may change while the menu lives.
            connect(a, &QAction::triggered, this,
                    [this, name = ind->SName] { AddIndicator(name, true); });
        }
    }
}

void TGP::prepareMenu()
{
    for (QAction *a : PopupMenu()->actions()) {
        if (a->data() == u"蜡烛图"_s)
            a->setChecked(m_kStyle == TKStyple::ksBar);
        else if (a->data() == u"美国线"_s)
            a->setChecked(m_kStyle == TKStyple::ksAmericia);
        else if (a->data() == u"高清图像"_s)
            a->setChecked(m_smoothLines);
    }
    m_pendingHere->setEnabled(m_menuPrice > 0);
}

void TGP::contextMenuEvent(QContextMenuEvent *event)
{
    const ChartInteraction::Region region = classify(event->pos());
    m_wei = region.style;
    if (region.pane < 0)
        return;
    m_target = region.pane;
    m_menuPrice = region.pane == 0 ? PriceAt(event->pos().y()) : 0;
    prepareMenu();
    m_menu->popup(event->globalPos());
}

void TGP::RunCommand(const QString &key)
{
    const int pane = m_target >= 0 && m_target < m_techWindows ? m_target : -1;
    if (key == u"放大"_s)
        ZoomIn();
    else if (key == u"缩小"_s)
        ZoomOut();
    else if (key == u"蜡烛图"_s || key == u"美国线"_s)
        SetKStyle(key == u"蜡烛图"_s ? TKStyple::ksBar : TKStyple::ksAmericia);
    else if (key == u"买入"_s || key == u"卖出"_s)
        Q_EMIT OnTradeEvent(key == u"买入"_s ? 1 : 0); // the order ticket, as the board's boxes
    else if (key == u"高清图像"_s)
        SetSmoothLines(!m_smoothLines);
    else if (key == u"删除指标"_s)
        DeleteIndicators();
    else if (key == u"删除画线"_s)
        DeleteDrawings();
    else if (key == u"保存模板"_s)
        saveTemplate();
    else if (key == u"十字线"_s)
        SetShowCursor(!m_showCursor);
    else if (key == u"保存到粘贴板"_s)
        CopyToClipboard();
    else if (key == u"保存整个图像"_s || key == u"保存指标图像"_s)
        SaveImage(key == u"保存整个图像"_s);
    else if (pane < 0)
        return; // the commands below need a pane
    else if (key == u"指标用法注释"_s)
        showNotes(m_selected);
    else if (key == u"修改指标公式"_s)
        editFormula(pane);
    else if (key == u"保存指标数据"_s)
        SaveIndicatorData(pane);
    else if (key == u"保存原始数据"_s)
        SaveRawData(pane);
    else if (key == u"加载原始数据"_s)
        loadRawDataFrom(pane);
    else if (key == u"加载指标公式"_s)
        loadFormula(pane);
}

QString TGP::toolCaption(int tool) const
{
    for (const ToolName &t : ToolNames) {
        if (t.code == tool)
            return text(QString::fromUtf16(t.id), QString::fromUtf16(t.key));
    }
    return QString::number(tool);
}

bool TGP::DeleteIndicators()
{
    std::vector<XXLine> &lines = m_engines[0]->ChartLines();
    QStringList captions;
    for (const XXLine &l : lines)
        captions << toolCaption(l.tool);
    TfrmChartObjs dialog(m_template, m_indicators, lines, captions,
                         text(u"DrawingKind"_s, u"画线"_s), this);
    translate(&dialog);
    dialog.SetStyleNames({text(u"StyleSolid"_s, u"实线"_s), text(u"StyleDash"_s, u"虚线"_s),
                          text(u"StyleDot"_s, u"点线"_s)});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lines = dialog.Drawings();
    m_hovered = QPoint(-1, -1);
    invalidate();
    const QStringList kept = dialog.Kept();
    if (kept.size() == m_template.size())
        return false;
    m_template = kept;
    ApplyTemplate();
    return true;
}

void TGP::showMessage(const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Information, u"信息"_s, message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->open();
    Q_EMIT Notice(message);
}
