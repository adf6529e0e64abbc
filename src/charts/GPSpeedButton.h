#pragma once

#include <QToolButton>

// A speed button that places itself along an edge of its parent, or fills it.
class TGPSpeedButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGPSpeedButton)

public:
    enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

    explicit TGPSpeedButton(QWidget *parent = nullptr);
    void SetAlign(TAlign align);
    TAlign Align() const { return m_align; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    TAlign m_align = TAlign::alNone;
};
