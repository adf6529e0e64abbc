#pragma once

#include <QWidget>

class QModelIndex;
class TAppDM;
class TFormNewsDetail;
class TKWGridView;
class TKWRSSNewsGrid;
class TMarketNewsFetcher;

// The "市场新闻" tab: the news list, its fetcher and the reused detail window.
// The feeds are settings of the installation (CntConfig.ini [News] ChineseFeed and
// EnglishFeed, the news service's RSS addresses); without one nothing is fetched.
class TNewsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNewsPage)

public:
    explicit TNewsPage(TAppDM &dm, QWidget *parent = nullptr);

    // The first fetch now, then one every fifteen minutes.
    void Start();
    TKWRSSNewsGrid *Grid() const { return m_grid; }
    TKWGridView *View() const { return m_view; }
    TFormNewsDetail *Detail() const { return m_detail; }
    // A double-click on any column of a data row opens that item.
    void RowDoubleClicked(int row);

private:
    TKWRSSNewsGrid *m_grid;
    TKWGridView *m_view;
    TMarketNewsFetcher *m_fetcher;
    TFormNewsDetail *m_detail = nullptr;
};
