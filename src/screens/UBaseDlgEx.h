#pragma once

#include <QDialog>
#include <memory>

class QTimer;
class TAppDM;
class TClientTrading;
class TCustomerItem;
class TProducts;
class TTickUpdateObserver;
struct TTickData;

// The base of the terminal's dialogs: translation by the dialog's name, a quote
// observer registered 1000 ms after asking (so opening a dialog is not slowed by
// the quote path) and removed when the dialog closes, and the shared objects.
class TfrmBaseDlgEx : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBaseDlgEx)

public:
    static constexpr int ObserveDelayMs = 1000;

    TfrmBaseDlgEx(TAppDM &dm, const QString &name, QWidget *parent = nullptr);
    ~TfrmBaseDlgEx() override;

    void StartObserving();
    void StopObserving();
    bool IsObserving() const { return m_observing; }
    QString GetResText(const QString &resId, const QString &defaultText) const;

    TProducts &Products() const;
    TCustomerItem &Customer() const;
    TClientTrading &Trading() const;
    TAppDM &DataModule() const { return m_dm; }

protected:
    // Subclasses call this at the end of their construction: it translates the
    // dialog and runs the initialisation hook.
    void FinishCreate();
    virtual void InitDialog() {}
    // Each quote while observing.
    virtual void TickUpdate(const TTickData &) {}
    void done(int result) override;

private:
    void Timer1Timer();

    TAppDM &m_dm;
    std::unique_ptr<TTickUpdateObserver> m_observer;
    QTimer *m_timer1;
    bool m_observing = false;
};
