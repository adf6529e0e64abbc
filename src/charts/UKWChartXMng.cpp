#include "charts/UKWChartXMng.h"

#include "charts/ChartPeriodNames.h"
#include "charts/ChartTemplateFile.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "formula/TIndicators.h"
#include "foundation/USysDebugLog.h"
#include "model/USYSResources.h"
#include "quotes/TTickData.h"

#include <QDir>
#include <QMessageBox>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TKWChartTabSheet::TKWChartTabSheet(QWidget *parent)
    : QWidget(parent), m_frame(new TfrmStockChart(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

TKWChartXMng::TKWChartXMng(const QString &programDir, QWidget *parent)
    : QTabWidget(parent), m_programDir(programDir), m_indicators(std::make_unique<TIndicators>())
{
    setObjectName(u"TKWChartXMng"_s);
    setAccessibleName(u"chart pages"_s);
    setTabPosition(QTabWidget::South);
    setTabsClosable(true);
    setDocumentMode(true);
    const QString library = QDir(programDir).filePath(u"Chart.ind"_s);
    if (!m_indicators->LoadFromFile(library))
        DebugLog(u"Chart.ind: "_s + m_indicators->errorString());
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (count() <= 1)
            return; // the last page stays
        QWidget *page = widget(index);
        removeTab(index);
        page->deleteLater();
        updateCloseButtons();
    });
    connect(this, &QTabWidget::currentChanged, this, &TKWChartXMng::pageChanged);
}

TKWChartXMng::~TKWChartXMng()
{
    // The pages' charts point into the library: they go first.
    while (count() > 0) {
        QWidget *page = widget(0);
        removeTab(0);
        delete page;
    }
}

TKWChartTabSheet *TKWChartXMng::Page(int index) const
{
    return qobject_cast<TKWChartTabSheet *>(widget(index));
}

TfrmStockChart *TKWChartXMng::ActiveFrame() const
{
    const TKWChartTabSheet *page = Page(currentIndex());
    return page ? page->Frame() : nullptr;
}

TKWChartTabSheet *TKWChartXMng::newPage()
{
    auto *page = new TKWChartTabSheet(this);
    TfrmStockChart *frame = page->Frame();
    connect(frame, &TfrmStockChart::TradeRequest, this,
            [this](const QString &symbol, bool buy) { Q_EMIT OnSymbolTrade(symbol, buy ? 1 : 0); });
    connect(frame->Chart(), &TGP::BacktestRequested, this,
            [this, frame] { Q_EMIT BacktestRequested(frame); });
    connect(frame->Chart(), &TGP::AccountLineDragged, this,
            [this](const QString &bill, AccountLine::Kind kind, double price) {
                Q_EMIT ChangeOrderRequested(bill, int(kind), price);
            });
    connect(frame->Chart(), &TGP::AlertRequested, this,
            [this, frame](double price) { Q_EMIT AlertRequested(frame->Product().Symbol, price); });
    connect(frame->Chart(), &TGP::PendingOrderRequested, this, [this, frame](double price) {
        if (!frame->Product().Symbol.isEmpty())
            Q_EMIT PendingOrderRequested(frame->Product().Symbol, price);
    });
    connect(frame, &TfrmStockChart::ShowKLine, this,
            [this](const QString &symbol, double o, double h, double l, double c,
                   const QDateTime &t) { Q_EMIT OnSymbolShowKLineEvent(symbol, o, h, l, c, t); });
    // The sell and buy captions follow the quotes of the page in front.
    connect(frame->Store(), &TChartDataContainer::OnQuote, page,
            [this, page](const TTickData &tick) {
                if (Page(currentIndex()) == page)
                    ShowTradeCaptions(tick.Bid, tick.Ask);
            });
    return page;
}

void TKWChartXMng::setUpPage(TKWChartTabSheet *page)
{
    TfrmStockChart *frame = page->Frame();
    TChartDataContainer *store = frame->Store();
    store->Connection = Connection;
    frame->ServerTimeZone = ServerTimeZone;
    frame->Ticks = Ticks;
    frame->Chart()->SetIndicators(m_indicators.get());
    frame->Chart()->SetProgramDir(m_programDir);
    frame->Chart()->SetResources(Resources);
    frame->ObserveAccount(Positions, PendingOrders);
}

void TKWChartXMng::AddEmptyPage()
{
    if (count() > MaxPages - 1)
        return;
    TKWChartTabSheet *page = newPage();
    setUpPage(page);
    setCurrentIndex(addTab(page, QString()));
    updateCloseButtons();
}

bool TKWChartXMng::OpenSymbolChart(const ChartProduct &product, int period)
{
    for (int i = 0; i < count(); ++i) {
        const TKWChartTabSheet *page = Page(i);
        if (page->Period == period &&
            page->SymbolCode.compare(product.Symbol, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            updateCloseButtons();
            return true;
        }
    }
    if (count() >= MaxPages) {
        const QString refused =
            text(u"TKWChartXMng"_s, u"MaxPages"_s, u"最多只能同时打开 5 个图表."_s);
        auto *box =
            new QMessageBox(QMessageBox::Information, u"信息"_s, refused, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        Q_EMIT PageRefused(refused);
        return false;
    }
    TKWChartTabSheet *page = count() == 1 && Page(0)->SymbolCode.isEmpty() ? Page(0) : newPage();
    page->SymbolCode = product.Symbol;
    page->Period = period;
    setUpPage(page);
    page->Frame()->Load(product, period);
    page->Frame()->Chart()->SetTemplate(ChartTemplateFile::Read(
        QDir(m_programDir).filePath(QString::fromUtf16(ChartTemplateFile::FileName))));
    const QString caption = product.sName + u',' + ChartPeriodNames::TabCaption(period);
    const int index = indexOf(page) >= 0 ? indexOf(page) : addTab(page, caption);
    setTabText(index, caption);
    setCurrentIndex(index);
    updateCloseButtons();
    pageChanged(index);
    return true;
}

void TKWChartXMng::SetPeriod(int period)
{
    TKWChartTabSheet *page = Page(currentIndex());
    if (!page || page->Period == period)
        return;
    page->Period = period;
    page->Frame()->SetPeriod(period);
    setTabText(currentIndex(),
               page->Frame()->Product().sName + u',' + ChartPeriodNames::TabCaption(period));
    pageChanged(currentIndex());
}

void TKWChartXMng::ShowTradeCaptions(double bid, double ask)
{
    const TfrmStockChart *frame = ActiveFrame();
    if (!frame)
        return;
    const int digits = qBound(0, frame->Product().Digit, 10);
    Q_EMIT TradeCaptionsChanged(
        text(QString(), u"Sell"_s, u"卖出"_s) + u' ' + QString::number(bid, 'f', digits),
        text(QString(), u"Buy"_s, u"买入"_s) + u' ' + QString::number(ask, 'f', digits));
}

bool TKWChartXMng::SaveIndicators()
{
    if (!m_indicators->SaveToFile(QDir(m_programDir).filePath(u"Chart.ind"_s)))
        return false;
    for (int i = 0; i < count(); ++i)
        Page(i)->Frame()->Chart()->ApplyTemplate();
    return true;
}

bool TKWChartXMng::SaveTemplate()
{
    const TfrmStockChart *frame = ActiveFrame();
    return frame &&
           ChartTemplateFile::Write(
               QDir(m_programDir).filePath(QString::fromUtf16(ChartTemplateFile::FileName)),
               frame->Chart()->Template());
}

void TKWChartXMng::updateCloseButtons()
{
    const bool closable = count() > 1;
    for (int i = 0; i < count(); ++i) {
        if (QWidget *button = tabBar()->tabButton(i, QTabBar::RightSide))
            button->setVisible(closable);
    }
}

void TKWChartXMng::pageChanged(int index)
{
    updateCloseButtons();
    const TKWChartTabSheet *page = Page(index);
    if (page)
        Q_EMIT OnChartActiveEvent(page->Frame()->Product().sName, page->Period);
}

QString TKWChartXMng::text(const QString &classId, const QString &resId,
                           const QString &fallback) const
{
    return Resources ? Resources->GetText(classId, resId, fallback) : fallback;
}
