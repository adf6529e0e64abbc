#pragma once

#include <QString>

struct ReportData;

// Report layouts are HTML with tags of our own, filled from the datasets:
//   {{Set.Field}}              the field of the set's first record
//   {{Field}}                  inside {{#each Set}} ... {{/each}}: the current record's
//   {{A+B-C}}                  fields of one record added and subtracted
//   {{sum Set.Expr}}           the sum over the set's records
//   {{StartDt}} {{EndDt}} {{PrintTime}}   the report's dates
//   {{unavailable Set}}        the text for a set whose query failed, else nothing
//   {{Text.Key}}               the report's text of that key, in its language
// Each value may end in a format: |money (2 decimals, separators), |int, |price
// (the record's Digit decimals, 4 without that field), |date and |datetime (the report's formats),
// |side (S for 0, else B), |text. Without one, floats are money, dates are dates. Every value is
// HTML-escaped. An unknown set, field or tag renders as nothing; the text around it stays.
// {{#each}} nests at most 16 deep and the output is bounded; a layout beyond
// either is rendered up to there, and *complete (when given) becomes false.
// The record field that gives |price its decimals, and the decimals without it.
inline const QString ReportDigitField = QStringLiteral("Digit");
inline constexpr int ReportPriceDigits = 4;

QString RenderReportTemplate(const QString &layout, const ReportData &data,
                             const QString &unavailableText, bool *complete = nullptr);

// The customer statement the report engine holds until a layout file is loaded.
QString BuiltInStatementLayout();

// The report engine's layout: loaded from a file when there is one, else the
// one it already holds (the built-in statement until a file has been loaded).
class TReportEngine final
{
public:
    TReportEngine();
    // Loads path when it exists; true when the layout came from it.
    bool LoadFromFile(const QString &path);
    const QString &Layout() const { return m_layout; }
    // The layout file of a report name beside the program: NAME_cs.dat.
    static QString FileName(const QString &appDir, const QString &reportName);

private:
    QString m_layout;
};
