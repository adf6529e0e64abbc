#pragma once

#include "formula/XXLine.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class TIndicators;

// The object list ("对象列表"): the chart's template names and the price pane's
// drawings, checked; what is unchecked goes on OK. A drawing's colour and line
// style are edited on its row.
class TfrmChartObjs final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmChartObjs)

public:
    // drawingNames: each drawing's caption; drawingKind: the category column's text.
    TfrmChartObjs(const QStringList &names, const TIndicators *library,
                  const std::vector<XXLine> &drawings = {}, const QStringList &drawingNames = {},
                  const QString &drawingKind = {}, QWidget *parent = nullptr);

    // The names left checked, in their order.
    QStringList Kept() const;
    // The drawings left checked, as edited.
    std::vector<XXLine> Drawings() const;
    // The line styles' names (solid, dashed, dotted) in the terminal's language.
    void SetStyleNames(const QStringList &names);

private:
    int drawingOf(const QTreeWidgetItem *item) const;
    void showDrawing(int index);
    void chooseColour();

    QTreeWidget *m_list;
    QComboBox *m_style;
    std::vector<XXLine> m_drawings;
    int m_indicators = 0; // rows before the drawings
};
