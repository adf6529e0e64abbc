// The tester window's form: strategy, parameters, product, period, span, trading
// figures and the two pages.
#include "screens/BacktestWindow.h"

#include "charts/ChartPeriodNames.h"
#include "charts/UChartData.h"
#include "charts/UStockChart.h"
#include "formula/TIndicators.h"
#include "model/UProducts.h"
#include "session/UAppDM.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const int Periods[] = {1, 5, 15, 30, 60, 240, 1440, 10080, 43200}; // minutes

// A strategy has at least one of the signal lines.
bool isStrategy(const TIndicator &indicator)
{
    for (const char16_t *line : {u"ENTERLONG", u"ENTERSHORT", u"EXITLONG", u"EXITSHORT"})
        if (indicator.SProgram.contains(QStringView(line), Qt::CaseInsensitive))
            return true;
    return false;
}

QDoubleSpinBox *spinBox(const char16_t *name, double max, int decimals, double value)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(QString::fromUtf16(name));
    box->setRange(0, max);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

QLabel *label(QFormLayout *form, const char16_t *name, const char16_t *text, QWidget *field)
{
    auto *l = new QLabel(QString::fromUtf16(text));
    l->setObjectName(QString::fromUtf16(name));
    l->setBuddy(field);
    field->setAccessibleName(l->text());
    form->addRow(l, field);
    return l;
}

} // namespace

TfrmBacktest::TfrmBacktest(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmBacktest"_s, parent), m_library(std::make_unique<TIndicators>()),
      m_store(new TChartDataContainer(this)), m_timeout(new QTimer(this)), m_poll(new QTimer(this))
{
    setObjectName(u"TfrmBacktest"_s);
    setWindowTitle(u"策略测试"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    m_library->LoadFromFile(dm.AppDir + u"/Chart.ind"_s);
    m_timeout->setSingleShot(true);
    m_poll->setInterval(100);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        m_waiting = false;
        setBusy(false);
        fail(u"NoAnswer"_s, u"图表数据服务器没有回应。"_s);
    });
    connect(m_store, &TChartDataContainer::OnChange, this, &TfrmBacktest::barsArrived);
    connect(m_poll, &QTimer::timeout, this, &TfrmBacktest::pollSweep);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(createInputs());
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"pgcResult"_s);
    m_tabs->addTab(createResultPage(), GetResText(u"tabResult"_s, u"测试结果"_s));
    m_tabs->addTab(createSweepPage(), GetResText(u"tabSweep"_s, u"参数优化"_s));
    layout->addWidget(m_tabs, 1);
    resize(1100, 680);
    strategyChosen();
    FinishCreate();
}

TfrmBacktest::~TfrmBacktest()
{
    CancelOptimisation();
    if (m_worker.joinable())
        m_worker.join();
}

QWidget *TfrmBacktest::createInputs()
{
    auto *box = new QWidget;
    auto *form = new QFormLayout;
    m_strategy = new QComboBox;
    m_strategy->setObjectName(u"cmbStrategy"_s);
    for (qsizetype i = 0; i < m_library->Count(); ++i)
        if (const TIndicator *ind = m_library->at(i); isStrategy(*ind))
            m_strategy->addItem(ind->SName + u' ' + ind->STitle, ind->SName);
    connect(m_strategy, &QComboBox::currentIndexChanged, this, &TfrmBacktest::strategyChosen);
    label(form, u"lblStrategy", u"策略", m_strategy);
    m_params = new QTableWidget(0, 5);
    m_params->setObjectName(u"tblParams"_s);
    m_params->setHorizontalHeaderLabels(
        {GetResText(u"colParam"_s, u"参数"_s), GetResText(u"colValue"_s, u"值"_s),
         GetResText(u"colFrom"_s, u"起始"_s), GetResText(u"colTo"_s, u"终止"_s),
         GetResText(u"colStep"_s, u"步长"_s)});
    m_params->verticalHeader()->hide();
    m_params->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_params->setMaximumHeight(130);
    form->addRow(m_params);
    m_symbol = new QComboBox;
    m_symbol->setObjectName(u"cmbSymbol"_s);
    {
        const TProducts &products = Products();
        QMutexLocker locker(&products.mutex());
        for (qsizetype i = 0; i < products.Count(); ++i)
            m_symbol->addItem(products.at(i)->Symbol);
    }
    label(form, u"lblSymbol", u"商品", m_symbol);
    m_period = new QComboBox;
    m_period->setObjectName(u"cmbPeriod"_s);
    for (const int minutes : Periods)
        m_period->addItem(ChartPeriodNames::TabCaption(minutes), minutes);
    m_period->setCurrentIndex(4);
    label(form, u"lblPeriod", u"周期", m_period);
    m_from = new QDateEdit(QDate::currentDate().addYears(-1));
    m_from->setObjectName(u"dtFrom"_s);
    m_from->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_from->setCalendarPopup(true);
    label(form, u"lblFrom", u"起始日期", m_from);
    m_to = new QDateEdit(QDate::currentDate().addDays(1));
    m_to->setObjectName(u"dtTo"_s);
    m_to->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_to->setCalendarPopup(true);
    label(form, u"lblTo", u"截止日期", m_to);
    m_lots = spinBox(u"edtLots", 10000, 2, 1);
    label(form, u"lblLots", u"手数", m_lots);
    m_spread = spinBox(u"edtSpread", 100000, 1, 0);
    label(form, u"lblSpread", u"点差（点）", m_spread);
    m_stop = spinBox(u"edtStop", 100000, 0, 0);
    label(form, u"lblStop", u"止损（点）", m_stop);
    m_limit = spinBox(u"edtLimit", 100000, 0, 0);
    label(form, u"lblLimit", u"止盈（点）", m_limit);
    m_deposit = spinBox(u"edtDeposit", 1e10, 2, 10000);
    label(form, u"lblDeposit", u"初始资金", m_deposit);
    connect(m_symbol, &QComboBox::currentTextChanged, this, [this](const QString &symbol) {
        const TProducts &products = Products();
        QMutexLocker locker(&products.mutex());
        if (const TProductItem *p = products.FindProduct(symbol))
            m_spread->setValue(p->Pips);
    });
    Q_EMIT m_symbol->currentTextChanged(m_symbol->currentText());
    m_run = new QPushButton(u"测试"_s);
    m_run->setObjectName(u"btnRun"_s);
    m_run->setDefault(true);
    connect(m_run, &QPushButton::clicked, this, &TfrmBacktest::Run);
    m_export = new QPushButton(u"导出报表"_s);
    m_export->setObjectName(u"btnExport"_s);
    m_export->setEnabled(false);
    connect(m_export, &QPushButton::clicked, this, &TfrmBacktest::Export);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_run);
    buttons->addWidget(m_export);
    m_status = new QLabel;
    m_status->setObjectName(u"lblStatus"_s);
    m_status->setProperty("tag", 99);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    auto *column = new QVBoxLayout(box);
    column->addLayout(form);
    column->addLayout(buttons);
    column->addWidget(m_status);
    column->addStretch();
    box->setFixedWidth(360);
    return box;
}

void TfrmBacktest::strategyChosen()
{
    const TIndicator *ind = m_library->FindIndicator(m_strategy->currentData().toString());
    m_params->setRowCount(0);
    if (!ind)
        return;
    m_params->setRowCount(int(ind->Parameters.Count()));
    for (int r = 0; r < m_params->rowCount(); ++r) {
        const TIndPara *p = ind->Parameters.at(r);
        auto *name = new QTableWidgetItem(p->SName);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_params->setItem(r, 0, name);
        const QString cells[] = {p->Value, p->Value, p->Value, u"1"_s};
        for (int c = 0; c < 4; ++c)
            m_params->setItem(r, c + 1, new QTableWidgetItem(cells[c]));
    }
}

void TfrmBacktest::SelectProduct(const QString &symbol, int period)
{
    m_symbol->setCurrentIndex(qMax(0, m_symbol->findText(symbol, Qt::MatchFixedString)));
    for (int i = 0; i < m_period->count(); ++i)
        if (m_period->itemData(i).toInt() == period)
            m_period->setCurrentIndex(i);
}

TfrmBacktest *OpenBacktestWindow(TAppDM &dm, QWidget *owner, TfrmStockChart *page)
{
    auto *window = new TfrmBacktest(dm, owner);
    if (page && page->Loaded()) {
        window->SelectProduct(page->Product().Symbol, page->Period());
        window->SetChartPage(page);
    }
    window->show();
    return window;
}

void TfrmBacktest::SetChartPage(TfrmStockChart *page)
{
    m_page = page;
}

void TfrmBacktest::fail(const QString &id, const QString &fallback, const QString &detail)
{
    m_status->setText(GetResText(id, fallback) + detail);
    Q_EMIT Finished();
}

void TfrmBacktest::setBusy(bool busy)
{
    m_run->setEnabled(!busy);
    m_optimise->setEnabled(!busy);
    m_cancel->setEnabled(busy && m_worker.joinable());
}
