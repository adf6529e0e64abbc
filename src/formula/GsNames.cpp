// Name resolution of the formula engine: series, aliases, derived date and time
// series, constants and variables.
#include "formula/FormulaSyntax.h"
#include "formula/GsState.h"
#include "formula/Tbian.h"
#include "foundation/CheckedInt.h"

#include <QDate>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double Missing = -10000000.0;

struct DerivedName
{
    const char16_t *name;
    DerivedSeries::Kind kind;
    bool fromTime;
};

const DerivedName DerivedNames[] = {
    {u"datetoday", DerivedSeries::Kind::DateToDay, false},
    {u"year", DerivedSeries::Kind::Year, false},
    {u"month", DerivedSeries::Kind::Month, false},
    {u"day", DerivedSeries::Kind::Day, false},
    {u"week", DerivedSeries::Kind::Week, false},
    {u"hour", DerivedSeries::Kind::Hour, true},
    {u"minute", DerivedSeries::Kind::Minute, true},
    {u"fromopen", DerivedSeries::Kind::FromOpen, true},
};

// One value of a derived series from the base value v (yyyymmdd or hhmm).
double derivedValue(DerivedSeries::Kind kind, double v)
{
    // A snapshot's date series may hold anything; no date has more than 8 digits.
    if (!std::isfinite(v) || std::fabs(v) >= 1e9)
        return Missing;
    const qint64 n = checkedInt<qint64>(v);
    const int year = int(n / 10000), month = int(n % 10000 / 100), day = int(n % 100);
    switch (kind) {
    case DerivedSeries::Kind::DateToDay: {
        static const qint64 origin = QDate(1990, 12, 19).toJulianDay();
        const QDate date(year, month, day);
        return date.isValid() ? double(date.toJulianDay() - origin) : Missing;
    }
    case DerivedSeries::Kind::Year:
        return year;
    case DerivedSeries::Kind::Month:
        return month;
    case DerivedSeries::Kind::Day:
        return day;
    case DerivedSeries::Kind::Week: {
        const QDate date(year, month, day);
        return date.isValid() ? double(date.dayOfWeek() % 7 + 1) : Missing; // Sunday 1
    }
    case DerivedSeries::Kind::Hour:
        return double(n / 100);
    case DerivedSeries::Kind::Minute:
        return double(n % 100);
    case DerivedSeries::Kind::FromOpen:
        return double(n % 100 + 60 * (n / 100) - 570);
    }
    return Missing;
}

void build(DerivedSeries &d)
{
    const int count = d.base->count();
    d.series->setCount(count);
    const double *in = d.base->data();
    double *out = d.series->data();
    for (int i = 0; i < count; ++i)
        out[i] = derivedValue(d.kind, in[i]);
    d.baseVersion = d.base->version();
    d.baseCount = count;
}

} // namespace

Tbian *SeriesTable::add(const QString &lowerName, int count)
{
    if (spare.empty()) {
        list.push_back(std::make_unique<Tbian>(lowerName, count));
    } else {
        list.push_back(std::move(spare.back()));
        spare.pop_back();
        list.back()->Reset(lowerName, count);
    }
    Tbian *series = list.back().get();
    byName.insert(lowerName, series);
    ++layout;
    return series;
}

bool SeriesTable::owns(const Tbian *series) const
{
    return series && find(series->name()) == series;
}

void SeriesTable::clear()
{
    for (auto &series : list)
        spare.push_back(std::move(series));
    list.clear();
    byName.clear();
    ++layout;
}

int GsState::barCount() const
{
    return inputs->list.empty() ? 0 : inputs->list.front()->count();
}

Tbian *GsState::findSeries(const QString &lowerName) const
{
    if (shadows.contains(lowerName))
        return working.find(lowerName);
    if (Tbian *input = inputs->find(lowerName))
        return input;
    return working.find(lowerName);
}

Tbian *GsState::getSeries(const QString &name)
{
    const QString lower = name.toLower();
    if (Tbian *series = findSeries(lower))
        return series;
    const QString alias = FormulaSyntax::canonicalName(lower);
    if (alias != lower) {
        if (Tbian *series = findSeries(alias))
            return series;
    }
    if (alias == u"high"_s || alias == u"low"_s || alias == u"open"_s) {
        if (Tbian *close = findSeries(u"close"_s))
            return close;
    }
    return derivedSeries(alias);
}

Tbian *GsState::derivedSeries(const QString &name)
{
    for (const DerivedName &d : DerivedNames) {
        if (name != QStringView(d.name))
            continue;
        const Tbian *base = findSeries(d.fromTime ? u"time"_s : u"date"_s);
        if (!base)
            return nullptr;
        DerivedSeries entry;
        entry.series = working.add(name, base->count());
        entry.base = base;
        entry.kind = d.kind;
        build(entry);
        derived.push_back(entry);
        return entry.series;
    }
    return nullptr;
}

void GsState::refreshDerived()
{
    for (DerivedSeries &d : derived) {
        if (d.base->version() != d.baseVersion || d.base->count() != d.baseCount)
            build(d);
    }
}

Tbian *GsState::makeVariable(const QString &name, int count)
{
    Tbian *found = getSeries(name);
    if (working.owns(found)) {
        found->setCount(count);
        return found;
    }
    const QString canonical = FormulaSyntax::canonicalName(name);
    // A data name gets a series of this engine; the shared input stays as it is.
    if (found)
        shadows.insert(canonical);
    return working.add(canonical, count);
}

ConstantSource GsState::constantSource(const QString &name)
{
    const QString lower = name.toLower();
    auto block = [](const float *element, double divisor) {
        ConstantSource source;
        source.kind = ConstantSource::Kind::Block;
        source.element = element;
        source.number = divisor;
        return source;
    };
    if (finance && lower == u"capital"_s)
        return block(finance + 7, 100);
    if (finance && lower == u"totalcapital"_s)
        return block(finance + 1, 100);
    // A zero index element lets a series or parameter of that name answer; when
    // none does, the attached block's 0 is the value.
    ConstantSource zeroElement;
    if (marketIndex) {
        static const QStringList indexNames = {u"indexa"_s, u"indexadv"_s, u"indexdec"_s,
                                               u"indexc"_s, u"indexh"_s,   u"indexl"_s,
                                               u"indexo"_s, u"indexv"_s};
        const bool breadth = lower == u"advance"_s || lower == u"decline"_s;
        const qsizetype element =
            breadth ? (lower == u"advance"_s ? 1 : 2) : indexNames.indexOf(lower);
        if (breadth && getSeries(lower))
            return ConstantSource();
        if (element >= 0 && marketIndex[element] != 0.0f)
            return block(marketIndex + element, 1);
        if (element >= 0)
            zeroElement = block(marketIndex + element, 1);
    }
    ConstantSource source;
    if (const Tbian *series = getSeries(lower)) {
        source.kind = ConstantSource::Kind::SeriesStart;
        source.series = series;
    } else if (const int slot = parameters.slot(lower); slot >= 0 && parameters.isSet(slot)) {
        source.kind = ConstantSource::Kind::Parameter;
        source.parameter = slot;
    } else if (FormulaSyntax::parseNumber(lower, source.number)) {
        source.kind = ConstantSource::Kind::Number;
    }
    return source.valid() ? source : zeroElement;
}

bool GsState::constantValue(const ConstantSource &source, double &value) const
{
    switch (source.kind) {
    case ConstantSource::Kind::None:
        return false;
    case ConstantSource::Kind::Number:
        value = source.number;
        return true;
    case ConstantSource::Kind::SeriesStart:
        value = (*source.series)[0];
        return true;
    case ConstantSource::Kind::Parameter:
        return parameters.number(source.parameter, value);
    case ConstantSource::Kind::Block:
        value = double(*source.element) / source.number;
        return true;
    }
    return false;
}
