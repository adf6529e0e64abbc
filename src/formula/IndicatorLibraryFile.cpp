// The XML form of the indicator library: StyleSheets / ChartIndicators / TIndicator.
#include "formula/TIndicators.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

const QString RootTag = u"StyleSheets"_s;
const QString LibraryTag = u"ChartIndicators"_s;
const QString ParametersTag = u"Parameters"_s;
const QString SeriesesTag = u"Serieses"_s;

// XML readers fold CR LF into LF; the program and notes keep CR LF line ends.
QString withCrLf(const QString &text)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    QString copy = text;
    return copy.replace(lineBreak, u"\r\n"_s);
}

void writeProperties(QXmlStreamWriter &xml, const PublishedObject &record)
{
    for (const TPropInfo &p : record.properties().declared()) {
        if (p.valueClass() == PropValueClass::Text) {
            const QString value = p.getText(record);
            if (!value.isEmpty())
                xml.writeTextElement(p.nameText(), value);
        } else if (p.valueClass() == PropValueClass::Ordinal) {
            xml.writeTextElement(p.nameText(), p.getOrd(record) ? u"True"_s : u"False"_s);
        }
    }
}

template <class Collection>
void writeCollection(QXmlStreamWriter &xml, const QString &tag, const QString &className,
                     const Collection &items, const QString &itemTag)
{
    xml.writeStartElement(tag);
    xml.writeCharacters(u"(%1)"_s.arg(className));
    for (qsizetype i = 0; i < items.Count(); ++i) {
        xml.writeStartElement(itemTag);
        writeProperties(xml, *items.at(i));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Sets the simple property named after the current element from its text.
void readProperty(QXmlStreamReader &xml, PublishedObject &record)
{
    const TPropInfo *p = record.properties().find(xml.name());
    // The library is saved in UTF-8 whatever encoding the file declared: what that
    // encoding decoded to and UTF-8 cannot hold (a lone surrogate) is kept as
    // U+FFFD, so a loaded library saves and loads back the same.
    const QString text =
        QString::fromUtf8(xml.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8());
    if (!p)
        return;
    if (p->valueClass() == PropValueClass::Text)
        p->setText(record, text);
    else if (p->valueClass() == PropValueClass::Ordinal)
        p->setOrd(record, text.trimmed().compare(u"True"_s, Qt::CaseInsensitive) == 0);
}

// Every child element of the current one becomes an item, whatever its name.
template <class Collection> void readCollection(QXmlStreamReader &xml, Collection &items)
{
    items.Clear();
    while (xml.readNextStartElement()) {
        auto *item = items.Add();
        while (xml.readNextStartElement())
            readProperty(xml, *item);
    }
}

void readIndicator(QXmlStreamReader &xml, TIndicator &item)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == ParametersTag)
            readCollection(xml, item.Parameters);
        else if (xml.name() == SeriesesTag)
            readCollection(xml, item.Serieses);
        else
            readProperty(xml, item);
    }
    item.SProgram = withCrLf(item.SProgram);
    item.Remark = withCrLf(item.Remark);
}

template <class Collection> void dropUnnamed(Collection &items)
{
    for (qsizetype i = items.Count() - 1; i >= 0; --i) {
        if (items.at(i)->SName.isEmpty())
            items.Delete(i);
    }
}

} // namespace

bool TIndicators::LoadFromFile(const QString &fileName)
{
    m_error.clear();
    if (!fileName.isEmpty())
        FileName = fileName;
    QFile file(FileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"Cannot open %1: %2"_s.arg(FileName, file.errorString());
        return false;
    }
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != LibraryTag) {
                xml.skipCurrentElement();
                continue;
            }
            Clear();
            while (xml.readNextStartElement())
                readIndicator(xml, *Add());
        }
    }
    for (qsizetype i = 0; i < Count(); ++i) {
        dropUnnamed(at(i)->Parameters);
        dropUnnamed(at(i)->Serieses);
    }
    if (xml.hasError()) {
        m_error = u"%1, line %2: %3"_s.arg(FileName).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

bool TIndicators::SaveToFile(const QString &fileName) const
{
    m_error.clear();
    const QString target = fileName.isEmpty() ? FileName : fileName;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = u"Cannot write %1: %2"_s.arg(target, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(u"1.0"_s);
    xml.writeStartElement(RootTag);
    xml.writeStartElement(LibraryTag);
    for (qsizetype i = 0; i < Count(); ++i) {
        const TIndicator &item = *at(i);
        xml.writeStartElement(u"TIndicator"_s);
        writeProperties(xml, item);
        writeCollection(xml, ParametersTag, u"TIndParas"_s, item.Parameters, u"TIndPara"_s);
        writeCollection(xml, SeriesesTag, u"TIndSeries"_s, item.Serieses, u"TIndSerie"_s);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit()) {
        m_error = u"Cannot write %1: %2"_s.arg(target, file.errorString());
        return false;
    }
    return true;
}
