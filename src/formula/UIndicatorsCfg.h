#pragma once

#include "formula/TIndicators.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TSYSResources;

// The indicator configuration: the library's definitions with their parameters
// and notes. Edits go to a working copy that reaches the library only on OK; in
// design mode definitions can be added, deleted and rewritten.
class TfrmIndicatorsCfg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmIndicatorsCfg)

public:
    // With resources the dialog's texts come from the language table.
    explicit TfrmIndicatorsCfg(QWidget *parent = nullptr, TSYSResources *resources = nullptr);

    // Shows the library; on OK the working copy is assigned back and the result is
    // true.
    static bool EditIndicators(TIndicators &library, bool allowEdit, QWidget *parent = nullptr,
                               TSYSResources *resources = nullptr);
    void Fill(const TIndicators &library, bool allowEdit);
    const TIndicators &Working() const { return m_working; }

    QTableWidget *Indicators() const { return m_inds; }
    QTableWidget *Parameters() const { return m_parms; }
    QPlainTextEdit *Remark() const { return m_remark; }
    void AddIndicator(const QString &name);
    void DeleteRow(int row);

private:
    void fillGrid();
    void showDetails(const QString &name);
    QString captionOf(const TIndicator &ind) const;
    void editDefinition(int row);
    void indicatorEdited(int row, int column);
    void parameterEdited(int row, int column);

    TIndicators m_working;
    TSYSResources *m_resources = nullptr;
    QString m_current; // the definition whose parameters are shown
    bool m_allowEdit = false;
    bool m_filling = false;
    QTableWidget *m_inds;
    QTableWidget *m_parms;
    QPlainTextEdit *m_remark;
    QPushButton *m_add;
    QPushButton *m_delete;
};
