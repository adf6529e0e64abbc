#pragma once

#include <QDialog>

class QTreeWidget;
class TIndicators;

// The object list ("对象列表"): the chart's template names, checked; unchecked
// names are removed from the template on OK.
class TfrmChartObjs final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmChartObjs)

public:
    TfrmChartObjs(const QStringList &names, const TIndicators *library, QWidget *parent = nullptr);

    // The names left checked, in their order.
    QStringList Kept() const;

private:
    QTreeWidget *m_list;
};
