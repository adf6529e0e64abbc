#include "widgets/Palettes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace {

bool darkChosen = false;

QuoteColors lightColors()
{
    return {ColorFromBgr(255),        ColorFromBgr(32768),
            QColor(0x80, 0x80, 0x80), Qt::white,
            ColorFromBgr(16508616),   ColorFromBgr(16644827),
            ColorFromBgr(15527167),   ColorFromBgr(16118510),
            QColor(0x6A, 0xC2, 0xDD)};
}

QuoteColors darkColors()
{
    return {QColor(0xFF, 0x55, 0x55), QColor(0x3C, 0xC8, 0x5A), QColor(0x70, 0x70, 0x70),
            QColor(0x15, 0x17, 0x1C), QColor(0x1E, 0x26, 0x30), QColor(0x24, 0x2A, 0x33),
            QColor(0x3A, 0x4A, 0x60), QColor(0x2A, 0x2E, 0x36), QColor(0x3A, 0x7C, 0x9A)};
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2B, 0x2F, 0x36), base(0x1E, 0x21, 0x27), text(0xE6, 0xE6, 0xE6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x2A, 0x31));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
    p.setColor(QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

} // namespace

QColor ColorFromBgr(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void ApplyPalette(bool dark)
{
    darkChosen = dark;
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

bool IsDarkPalette()
{
    return darkChosen;
}

const QuoteColors &CurrentQuoteColors()
{
    static const QuoteColors light = lightColors();
    static const QuoteColors dark = darkColors();
    return darkChosen ? dark : light;
}
