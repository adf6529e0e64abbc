// The tester window's optimisation page: every combination of the parameter ranges
// on threads of its own, progress polled on the event loop, results sortable.
#include "backtest/SignalFormula.h"
#include "screens/BacktestWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const char16_t FigureIds[][16] = {u"NetProfit", u"ProfitFactor", u"MaxDrawdown", u"Trades",
                                  u"WinRate"};
const char16_t FigureTexts[][16] = {u"净盈亏", u"盈利因子", u"最大回撤", u"交易次数", u"胜率 %"};

// A cell shown with its decimals (-1: as short as the number is) that sorts by
// its number, an infinite profit factor last of all.
class NumberItem final : public QTableWidgetItem
{
public:
    NumberItem(double value, int decimals)
        : QTableWidgetItem(!std::isfinite(value) ? u"inf"_s
                           : decimals < 0        ? QString::number(value, 'g', 15)
                                                 : QString::number(value, 'f', decimals)),
          m_value(value)
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const auto *number = dynamic_cast<const NumberItem *>(&other);
        return number ? m_value < number->m_value : QTableWidgetItem::operator<(other);
    }

private:
    double m_value;
};

} // namespace

QWidget *TfrmBacktest::createSweepPage()
{
    auto *page = new QWidget;
    m_optimise = new QPushButton(u"优化"_s);
    m_optimise->setObjectName(u"btnOptimise"_s);
    connect(m_optimise, &QPushButton::clicked, this, &TfrmBacktest::Optimise);
    m_cancel = new QPushButton(u"取消"_s);
    m_cancel->setObjectName(u"btnCancel"_s);
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmBacktest::CancelOptimisation);
    m_progress = new QProgressBar;
    m_progress->setObjectName(u"barProgress"_s);
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    auto *row = new QHBoxLayout;
    row->addWidget(m_optimise);
    row->addWidget(m_progress, 1);
    row->addWidget(m_cancel);
    // The order and the count shown, as qvxcli's --sort and --top.
    m_sort = new QComboBox;
    m_sort->setObjectName(u"cmbSort"_s);
    for (const auto &[id, order] : {std::pair{0, OptimisationOrder::NetProfit},
                                    {1, OptimisationOrder::ProfitFactor},
                                    {2, OptimisationOrder::Drawdown}})
        m_sort->addItem(
            GetResText(QString::fromUtf16(FigureIds[id]), QString::fromUtf16(FigureTexts[id])),
            int(order));
    m_top = new QSpinBox;
    m_top->setObjectName(u"edtTop"_s);
    m_top->setRange(0, int(ParameterGrid::MaxSets));
    m_top->setSpecialValueText(GetResText(u"TopAll"_s, u"全部"_s));
    m_top->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *sortLabel = new QLabel(u"排序"_s);
    sortLabel->setObjectName(u"lblSort"_s);
    sortLabel->setBuddy(m_sort);
    auto *topLabel = new QLabel(u"显示前"_s);
    topLabel->setObjectName(u"lblTop"_s);
    topLabel->setBuddy(m_top);
    auto *choice = new QHBoxLayout;
    choice->addWidget(sortLabel);
    choice->addWidget(m_sort);
    choice->addSpacing(12);
    choice->addWidget(topLabel);
    choice->addWidget(m_top);
    choice->addStretch();
    connect(m_sort, &QComboBox::currentIndexChanged, this, &TfrmBacktest::fillSweep);
    connect(m_top, &QSpinBox::valueChanged, this, &TfrmBacktest::fillSweep);
    m_sweep = new QTableWidget;
    m_sweep->setObjectName(u"tblSweep"_s);
    m_sweep->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sweep->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sweep->verticalHeader()->hide();
    m_sweep->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_sweep, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { runRow(r); });
    auto *column = new QVBoxLayout(page);
    column->addLayout(row);
    column->addLayout(choice);
    column->addWidget(m_sweep, 1);
    return page;
}

void TfrmBacktest::Optimise()
{
    requestBars(true);
}

void TfrmBacktest::startSweep()
{
    StrategyText text;
    if (!prepare(text, m_ranges, true))
        return;
    m_grid = std::make_unique<ParameterGrid>(m_ranges);
    if (m_grid->count() > ParameterGrid::MaxSets)
        return fail(u"TooManySets"_s, u"参数组合太多。"_s);
    // One set on this thread first: a broken text fails once, not per set, and the
    // engine's shared tables are built before the threads read them.
    std::vector<double> first;
    m_grid->values(0, first);
    std::vector<quint8> signals;
    QString error;
    if (!SignalFormula(m_bars).Run(text.With(first), signals, error))
        return fail(u"Failed"_s, u"公式错误："_s, error);
    m_done = 0;
    m_total = m_grid->count();
    m_cancelFlag = false;
    m_finished = false;
    OptimisationJob job{&m_bars, m_settings, text, m_grid.get(), 0, &m_cancelFlag, {}};
    job.progress = [this](qint64 done, qint64) { m_done = done; };
    // The bars, settings and grid stay untouched until the worker is joined.
    m_worker = std::thread([this, job] {
        m_rows = RunOptimisation(job);
        m_finished = true;
    });
    setBusy(true);
    m_tabs->setCurrentIndex(1);
    m_status->setText(GetResText(u"Optimising"_s, u"正在优化 %1 组参数…"_s).arg(m_total.load()));
    m_poll->start();
}

void TfrmBacktest::pollSweep()
{
    const qint64 total = std::max<qint64>(m_total.load(), 1);
    m_progress->setValue(int(1000 * m_done.load() / total));
    if (!m_finished)
        return;
    m_poll->stop();
    m_worker.join();
    setBusy(false);
    const bool cancelled = m_cancelFlag.load();
    showSweep(std::move(m_rows));
    m_status->setText((cancelled ? GetResText(u"Stopped"_s, u"已取消：完成 %1 / %2 组。"_s)
                                 : GetResText(u"Optimised"_s, u"优化完成：%1 / %2 组。"_s))
                          .arg(m_sweep->rowCount())
                          .arg(m_total.load()));
    Q_EMIT Finished();
}

void TfrmBacktest::CancelOptimisation()
{
    m_cancelFlag = true;
}

void TfrmBacktest::showSweep(std::vector<OptimisationRow> rows)
{
    m_sweepRows = std::move(rows);
    m_sweepRanges = m_ranges;
    fillSweep();
}

// The rows that ran, best first by the chosen figure, the first of them as many as
// asked (0: all).
void TfrmBacktest::fillSweep()
{
    const auto order = OptimisationOrder(m_sort->currentData().toInt());
    std::vector<size_t> rank = RankRows(m_sweepRows, order);
    if (m_top->value() > 0 && rank.size() > size_t(m_top->value()))
        rank.resize(size_t(m_top->value()));
    m_sweep->setSortingEnabled(false);
    m_sweep->clear();
    QStringList columns;
    for (const ParameterRange &r : m_sweepRanges)
        columns << r.name;
    for (size_t i = 0; i < std::size(FigureIds); ++i)
        columns << GetResText(QString::fromUtf16(FigureIds[i]), QString::fromUtf16(FigureTexts[i]));
    m_sweep->setColumnCount(int(columns.size()));
    m_sweep->setHorizontalHeaderLabels(columns);
    m_sweep->setRowCount(int(rank.size()));
    for (int r = 0; r < int(rank.size()); ++r) {
        const OptimisationRow &row = m_sweepRows[rank[size_t(r)]];
        int c = 0;
        for (double v : row.values)
            m_sweep->setItem(r, c++, new NumberItem(v, -1));
        const BacktestSummary &s = row.summary;
        for (const auto &[v, d] : {std::pair{s.netProfit, 2},
                                   {s.profitFactor, 2},
                                   {s.maxDrawdown, 2},
                                   {double(s.trades), 0},
                                   {s.winRate, 2}})
            m_sweep->setItem(r, c++, new NumberItem(v, d));
    }
    m_sweep->setSortingEnabled(true);
}

// A result's parameter values into the form, then one run of them over the bars
// and figures the table came from.
void TfrmBacktest::runRow(int row)
{
    for (int p = 0; p < int(m_sweepRanges.size()) && p < m_params->rowCount(); ++p)
        if (const QTableWidgetItem *cell = m_sweep->item(row, p))
            m_params->item(p, 1)->setText(cell->data(Qt::DisplayRole).toString());
    if (!Running())
        runOnce();
}
