#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// One input parameter of an indicator. Every value is text; the program turns
// them into numbers when it runs.
class TIndPara final : public TCollectionItemEx
{
public:
    QString SName, STitle, VRangeS, VRangeE, Value, VDefault, Remark;

    const PropertyTable &properties() const override;

    // "NAME:=INPUT(min,max,default,current);"
    QString GetInputLine() const;
    // Reads a line "NAME:=INPUT(min,max,default,current)"; missing pieces stay empty.
    void ParseInputLine(const QString &line);
};

class TIndParas final : public TCollectionOf<TIndPara>
{
public:
    void Assign(const TIndParas &source);
    // The first parameter named name (ignoring case), else nullptr.
    static TIndPara *FindParameter(const TIndParas &parameters, const QString &name);

protected:
    const char *className() const override { return "TIndParas"; }
};

// Description of one output series; carried through files and copies only.
class TIndSerie final : public TCollectionItemEx
{
public:
    QString SName, STitle, SProgram, Remark;

    const PropertyTable &properties() const override;
};

class TIndSeries final : public TCollectionOf<TIndSerie>
{
public:
    void Assign(const TIndSeries &source);

protected:
    const char *className() const override { return "TIndSeries"; }
};

// One indicator definition of the library.
class TIndicator final : public TCollectionItemEx
{
public:
    QString GroupName, SName, STitle;
    bool MainWin = false; // drawn over the price pane
    QString SProgram;     // formula lines, each ended by CR LF
    QString Remark;       // usage notes, lines starting with "*", each ended by CR LF
    TIndParas Parameters;
    TIndSeries Serieses;

    const PropertyTable &properties() const override;

    void Assign(const TIndicator &source);
    // The text a user edits: name, title, group, pane choice, parameters, program, notes.
    void GetEditText(QString &text) const;
    // The text the chart compiles: name, title, parameters, program.
    void GetProgramText(QString &text) const;
    // Rebuilds the definition from an editing text; series descriptions are dropped.
    void ParseText(const QString &text);
};

// The indicator library, kept in the XML file "Chart.ind".
class TIndicators final : public TCollectionOf<TIndicator>
{
public:
    TIndicator *AddIndicator(const QString &name, const QString &text);
    qsizetype IndexOfName(const QString &name) const;
    TIndicator *FindIndicator(const QString &name) const;
    void Assign(const TIndicators &source);

    // Reads the library; an empty fileName means the stored one, a non-empty one is
    // stored. A missing file, or one without "ChartIndicators", leaves the library as
    // it was and is no error. False with errorString() when the XML is malformed;
    // the library may then be partly read.
    bool LoadFromFile(const QString &fileName);
    // Writes the whole library; an empty fileName means the stored one.
    bool SaveToFile(const QString &fileName) const;
    bool LoadFromFile() override { return LoadFromFile(QString()); }
    bool SaveToFile() const override { return SaveToFile(QString()); }

    QString errorString() const { return m_error; }

protected:
    const char *className() const override { return "TIndicators"; }

private:
    mutable QString m_error;
};
