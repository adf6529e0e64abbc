#pragma once

#include "charts/ChartInteraction.h"
#include "charts/ChartLayout.h"
#include "charts/ChartTypes.h"
#include "charts/PanePainter.h"
#include "quotes/TTickData.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class PaneTextCache;
class QMenu;
class QTimer;
class TGS;
class TIndicators;
class TSYSResources;
struct PanePoints;

// The chart control: the bars of one symbol in a stack of panes (the price pane on
// top, indicator panes below) sharing one horizontal axis. Each pane has its own
// formula engine; engines 1 to 9 read the price pane's input series. Each pane is
// painted into a cached image, redrawn only when its data, the view or the cursor
// changed, and the images are composed on paint.
class TGP final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGP)

public:
    static constexpr int Panes = ChartLayout::MaxPanes;
    static constexpr double NoPrevClose = -10000000.0;
    // A quote or a list push repaints the chart at most this often.
    static constexpr int LiveFrameMs = 50;

    explicit TGP(QWidget *parent = nullptr);
    ~TGP() override;

    // The view. Out-of-range writes are ignored.
    int LeftBar() const { return m_view.leftBar; }
    void SetLeftBar(int value);
    int Scale() const { return m_view.scale; }
    void SetScale(int value);
    int TechWindows() const { return m_techWindows; }
    void SetTechWindows(int value);
    int SelectedPane() const { return m_selected; }
    QVector<int> PaneHeights() const { return m_heights; }
    // Heights of saved panes, one for each shown pane, scaled to the chart's
    // height; ignored when they do not fit.
    void SetPaneHeights(const QVector<int> &heights);

    // Settings handed to the engines.
    void SetStkName(const QString &name)
    {
        m_stkName = name;
        invalidate();
    }
    void SetStkLabel(const QString &label)
    {
        m_stkLabel = label;
        invalidate();
    }
    void SetZhouQi(TWeekStyle style);
    TWeekStyle ZhouQi() const { return m_zhouQi; }
    QString Week() const { return m_week; }
    void SetDigits(int digits)
    {
        m_digits = digits;
        invalidate();
    }
    int Digits() const { return m_digits; }
    // "%7.2f" style: the decimals of the board's prices.
    void SetFormatStr(const QString &format);
    void SetPrevClose(double value);
    void SetQuanStyle(TQuanStyle style);
    void SetKStyle(TKStyple style);
    void SetShowBar3d(bool on);
    void SetShowHighLow(bool on);
    void SetShowCursor(bool on);
    // Lines drawn anti-aliased (the menu's "高清图像").
    void SetSmoothLines(bool on);
    bool SmoothLines() const { return m_smoothLines; }
    bool ShowCursor() const { return m_showCursor; }
    void SetShowTab(bool on);
    void SetShowTop(bool on);
    void SetShowBottom(bool on);
    void SetShowBoard(bool on);
    void SetBoradWidth(int width);
    void SetLineColor(const QColor &colour);
    void SetColor(const QColor &colour);
    void SetFillColor(const QColor &colour);
    void SetFillStyle(BackStyle style);

    // Data. SetSeries hands a whole series to the price pane; PutValue appends a
    // value or overwrites the last one. With recalculate every shown pane runs
    // and the chart repaints; PutValue brings the newest bars into view only when
    // the newest bar was in view before it, so a trader browsing history stays.
    void SetSeries(const QString &name, const double *values, int count, bool recalculate);
    void PutValue(const QString &name, bool append, double value, bool recalculate);
    int BarCount() const;
    // Clears the series, the names and every pane's program.
    void Reset();
    // Every pane's chart objects go.
    void DeleteDrawings();
    // Chart objects were added or removed from outside: paint them.
    void ChartLinesChanged() { invalidate(); }
    void SetLastTick(const TTickData &tick);
    // The account's lines on the price pane (positions, stops, limits, pending).
    void SetAccountLines(const QVector<AccountLine> &lines);
    const QVector<AccountLine> &AccountLines() const { return m_accountLines; }

    // Indicators.
    // The library; the popup menu lists its indicators by group.
    void SetIndicators(const TIndicators *indicators);
    QStringList Template() const { return m_template; }
    void SetTemplate(const QStringList &names);
    void AddIndicator(const QString &name, bool apply);
    void ApplyTemplate();

    void ZoomIn();
    void ZoomOut();
    // The newest bar at the right edge again (End, the button at the right edge).
    void ShowNewest();
    bool NewestInView() const;
    // The button that returns to the newest bar, while it is out of view.
    QRect NewestButton() const { return m_newestButton; }

    // Where the chart writes its files; the language table of its menu and messages.
    void SetProgramDir(const QString &dir) { m_programDir = dir; }
    QString ProgramDir() const { return m_programDir; }
    void SetResources(TSYSResources *resources);
    // A text of the chart's class in the language table.
    QString Text(const QString &id, const QString &fallback) const { return text(id, fallback); }
    // The pane the pane menu commands act on (the last pressed or hovered).
    int TargetPane() const { return m_target; }

    // Drawing tools (XXLine codes). Colour 0 means LineColor.
    void StartTool(int tool, quint32 colour = 0);
    bool Drawing() const { return m_draw.active; }
    // The chart object under the pointer: (pane, index), pane -1 for none.
    QPoint HoveredObject() const { return m_hovered; }
    // Where point 0 to 2 of a pane's chart object is drawn now, in control pixels.
    QPoint ObjectPoint(int pane, int index, int point) const;
    // Where account line index is drawn now (the middle of the plot at its height),
    // and the price pane's price at a control pixel height.
    QPoint AccountLinePoint(int index) const;
    double PriceAt(int y) const;
    // The object list dialog; true when indicators were removed (the template is
    // then applied again).
    bool DeleteIndicators();

    // The popup menu, built on first use, and its commands by key (the Simplified
    // caption).
    QMenu *PopupMenu();
    void RunCommand(const QString &id);
    // File commands on a pane: the file written, empty when nothing was written.
    QString SaveIndicatorData(int pane);
    QString SaveRawData(int pane);
    bool LoadRawData(int pane, const QString &fileName);
    // The whole chart without the tab strip, or the selected pane alone, as BMP.
    QString SaveImage(bool whole);
    void CopyToClipboard();

    // The cursor in control coordinates; y -2 makes x a bar number.
    void SetCursorPos(int x, int y);
    // The engine of pane i, and the error its last compile or run reported.
    TGS &Engine(int pane) const { return *m_engines[size_t(pane)]; }
    QString PaneError(int pane) const { return m_errors[size_t(pane)]; }
    // The whole chart as it would appear on screen.
    QImage RenderImage();
    // The board's sell and buy boxes as last painted, in control coordinates.
    QRect SellBox() const { return m_sellBox; }
    QRect BuyBox() const { return m_buyBox; }
    // Every painted text of later paints, as "kind<TAB>pane<TAB>text" in painting
    // order (kinds title, scale, time, last, cursor); nullptr stops recording.
    void RecordTexts(QStringList *texts) { m_texts = texts; }
    // How many pane images were painted since construction (cached panes are not).
    int PanePaints() const { return m_panePaints; }

Q_SIGNALS:
    // The bar under the cursor, on every paint that finds one.
    void OnShowKLineEvent(double open, double high, double low, double close,
                          const QDateTime &time);
    // A sell (0) or buy (1) box of the board was clicked.
    void OnTradeEvent(int side);
    void ONGPDBClick(TWeiStyle region);
    void ONMouseWheelUp();
    void ONMouseWheelDown();
    // Enter on the cross-hair: the bar's date (YYYYMMDD) and the close before it.
    void OnGPDate(int date, float prevClose);
    // A message the chart showed the user.
    void Notice(const QString &text);
    // The menu asked for the strategy tester on this chart's bars.
    void BacktestRequested();
    // A stop, limit or pending entry line was dragged to price: the change is the
    // trader's to confirm in the change dialog, never sent from here.
    void AccountLineDragged(const QString &billId, AccountLine::Kind kind, double price);
    // The menu asked for a price alert at price, where it was opened on the price pane.
    void AlertRequested(double price);
    // The menu asked for a pending order entering at price, where it was opened on
    // the price pane.
    void PendingOrderRequested(double price);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int effectiveWidth() const;
    int availableHeight() const;
    void ensureLayout();
    void runShownPanes();
    void invalidate();
    // Quotes and pushes repaint at most every LiveFrameMs; the figures are current
    // whenever the chart is drawn, only the repaint waits.
    void invalidateLive();
    void scheduleLive();
    void report(int pane, const QString &text);
    void compile(int pane, const QString &text);
    void reportStop(int pane);
    PaneFlags flagsOf(int pane) const;
    void renderPanes();
    void paintPanes(int width, bool deferCursor);
    void paintCursors();
    int paneCursorY(int top) const;
    void compose(QPainter &painter);
    void drawTabStrip(QPainter &painter);
    void drawBoard(QPainter &painter);
    void drawNewestButton(QPainter &painter);
    int accountLineAt(QPoint at) const;
    void drawDraggedLine(QPainter &painter);
    void fireKLine();
    // Interaction (GPMouse.cpp, GPMenu.cpp, GPCommands.cpp).
    ChartInteraction::Region classify(QPoint at) const;
    void drag(QPoint at);
    void hover(QPoint at);
    void stepCursor(bool left);
    void placeObject(QPoint at);
    PanePoints pointsOf(int pane) const;
    // The closes a regression channel is fitted to; none for other tools.
    QVector<QPointF> closesOf(int pane, int tool, int bar1, int bar2) const;
    QPoint clampToPlot(QPoint at) const;
    void drawRubberBand(QPainter &painter);
    void buildMenu();
    void buildIndicatorMenus();
    void prepareMenu();
    void editFormula(int pane);
    void showNotes(int pane);
    void loadRawDataFrom(int pane);
    void loadFormula(int pane);
    void compileFile(int pane, const QString &fileName);
    void saveTemplate();
    void showMessage(const QString &text);
    // The language table's texts for a dialog the chart opens.
    void translate(QWidget *dialog) const;
    QString text(const QString &id, const QString &fallback) const;
    QString toolCaption(int tool) const;
    void shownWeekFromTable();
    void timeFormatsFromTable();
    void boardTextsFromTable();
    void recordText(const char *kind, const QString &text);

    std::array<std::unique_ptr<TGS>, Panes> m_engines;
    std::array<QImage, Panes> m_images;
    std::array<QImage, Panes> m_bases; // without the cross-hair, when it is shown
    QImage m_buffer;                   // RenderImage's picture
    std::array<PaneResult, Panes> m_results;
    std::array<QString, Panes> m_errors;
    std::array<QSet<QString>, Panes> m_reported;
    bool m_dirty = true;
    bool m_cursorDirty = false;
    QTimer *m_liveFrame;
    QElapsedTimer m_sinceRender; // since the panes were last painted
    bool m_deferred = false;     // the panes were painted for a cross-hair overlay
    int m_panePaints = 0;

    ChartLayout::ViewState m_view;
    int m_visibleBars = 0;           // as the last paint fitted them
    std::optional<bool> m_following; // newest bar in view before a quote's values
    QRect m_newestButton;
    QStringList *m_texts = nullptr;
    QVector<AccountLine> m_accountLines;
    std::unique_ptr<PaneTextCache> m_textCache;
    int m_lineDrag = -1; // the account line being dragged
    int m_lineDragY = 0;
    TimeAxis::Formats m_timeFormats;
    QVector<int> m_heights;
    int m_available = -1;
    int m_techWindows = 3;
    int m_selected = 0;
    int m_cursorX = -1, m_cursorY = -1;

    QString m_stkName, m_stkLabel = QStringLiteral("000001"), m_week, m_shownWeek;
    TWeekStyle m_zhouQi = TWeekStyle::wsDay;
    int m_digits = 0;
    int m_formatDecimals = 2;
    double m_prevClose = NoPrevClose;
    TQuanStyle m_quanStyle = TQuanStyle::qsNone;
    TKStyple m_kStyle = TKStyple::ksBar;
    bool m_bar3d = true, m_highLow = true, m_showCursor = false, m_showTab = false;
    bool m_smoothLines = false;
    bool m_showTop = true, m_showBottom = true, m_showBoard = false;
    int m_boardWidth = 200;
    QColor m_lineColor = QColor(0x80, 0, 0);
    QColor m_color = Qt::black;
    QColor m_fillColor = QColor(0, 0, 0xFF);
    BackStyle m_fillStyle = BackStyle::wNone;

    const TIndicators *m_indicators = nullptr;
    QStringList m_template;
    TTickData m_lastTick;
    bool m_hasTick = false;
    QRect m_sellBox, m_buyBox;
    QPoint m_mouse{-1, -1}; // for the hover outline of the board's boxes
    int m_klineBar = -1;
    QVector<QPair<QRect, QString>> m_tabCells; // indicator cells as last painted
    int m_boardHeader = 0;
    // The board's labels and the tab strip's heading, in the table's language.
    enum BoardText
    {
        Sell,
        Buy,
        High,
        Low,
        Time,
        Open,
        Close,
        Date,
        TabHeading,
        BoardTexts
    };
    std::array<QString, BoardTexts> m_boardTexts;

    QString m_programDir;
    TSYSResources *m_resources = nullptr;
    TWeiStyle m_wei = TWeiStyle::wsNone;
    int m_target = -1;
    double m_menuPrice = 0; // the price pane's price where the menu opened, else 0
    QPoint m_press{-1, -1}; // (-1, -1): no press pending
    QPoint m_hovered{-1, -1};
    struct DrawingState
    {
        bool active = false;
        int tool = 0;
        quint32 colour = 0;
        int clicks = 0;
        int fontSize = 8;
        QString text;
        std::array<QPoint, 3> points{};
    } m_draw;
    QMenu *m_menu = nullptr;
    QAction *m_pendingHere = nullptr; // enabled where the menu has a price
    QMenu *m_groupMenus[6] = {};
};
