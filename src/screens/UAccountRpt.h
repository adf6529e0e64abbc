#pragma once

#include "screens/UBaseDlgEx.h"

class QDateEdit;
class QPushButton;

// "客户报表": the date range of a report; OK only when the end is not before the
// start.
class TfrmAccountRpt final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAccountRpt)

public:
    explicit TfrmAccountRpt(TAppDM &dm, QWidget *parent = nullptr);

    // The range as day-count times on the server's clock: the start day from
    // 00:00, the end day to its last second.
    double StartDate() const;
    double EndDate() const;
    void Button1Click();

private:
    QDateEdit *m_start;
    QDateEdit *m_end;
};
