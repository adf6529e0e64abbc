// The chart control's file and clipboard commands and the dialogs it opens on a
// pane: indicator data, snapshots, pictures, the formula editor, usage notes.
#include "charts/GP.h"

#include "charts/ChartFileNames.h"
#include "charts/ChartTemplateFile.h"
#include "charts/UNotes.h"
#include "formula/EditFunc.h"
#include "formula/FormulaEditing.h"
#include "formula/gongsi.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QString TGP::SaveIndicatorData(int pane)
{
    if (pane < 0 || pane >= m_techWindows)
        return QString();
    const QString file = ChartFileNames::InDir(
        m_programDir, m_stkLabel + u'_' + m_week + u'_' + m_engines[size_t(pane)]->IndicatorName().toUpper(),
        u".txt"_s);
    if (!m_engines[size_t(pane)]->DumpData(file)) {
        showMessage(text(u"SaveFailed"_s, u"保存失败: %1"_s).arg(file));
        return QString();
    }
    showMessage(text(u"Saved"_s, u"%1 保存完成!"_s).arg(file));
    return file;
}

QString TGP::SaveRawData(int pane)
{
    if (pane < 0 || pane >= m_techWindows)
        return QString();
    const QString file = ChartFileNames::InDir(m_programDir, m_stkLabel + u'_' + m_week, u".bin"_s);
    if (!m_engines[size_t(pane)]->SaveSnapshot(file)) {
        showMessage(text(u"SaveFailed"_s, u"保存失败: %1"_s).arg(file));
        return QString();
    }
    showMessage(text(u"Saved"_s, u"%1 保存完成!"_s).arg(file));
    return file;
}

bool TGP::LoadRawData(int pane, const QString &fileName)
{
    if (pane < 0 || pane >= m_techWindows)
        return false;
    const bool ok = m_engines[size_t(pane)]->LoadSnapshot(fileName);
    if (!ok)
        showMessage(text(u"LoadFailed"_s, u"加载:%1 失败!"_s).arg(fileName));
    runShownPanes();
    invalidate();
    return ok;
}

void TGP::loadRawDataFrom(int pane)
{
    QFileDialog dialog(this, text(u"LoadRaw"_s, u"加载原始数据"_s), m_programDir,
                       u"Data File (*.bin *.BIN)"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"bin"_s);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadRawData(pane, dialog.selectedFiles().first());
}

void TGP::loadFormula(int pane)
{
    QFileDialog dialog(this, text(u"LoadFormula"_s, u"加载指标公式"_s), m_programDir,
                       u"WFC File (*.wfc *.WFC)"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"wfc"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    compileFile(pane, dialog.selectedFiles().first());
}

void TGP::compileFile(int pane, const QString &fileName)
{
    m_errors[size_t(pane)].clear();
    m_reported[size_t(pane)].clear();
    if (m_engines[size_t(pane)]->CompileFile(fileName))
        invalidate();
    else
        report(pane, m_engines[size_t(pane)]->ErrorText());
}

QString TGP::SaveImage(bool whole)
{
    const QImage chart = RenderImage();
    QImage picture;
    QString base = m_stkName + u'_' + m_stkLabel;
    if (whole) {
        picture = chart.copy(0, 0, width(), height() - (m_showTab ? ChartLayout::TabStripHeight : 0));
        base += u"_ALL"_s;
    } else {
        const QImage &pane = m_images[size_t(m_selected)];
        picture = QImage(width(), pane.height(), QImage::Format_RGB32);
        picture.fill(m_color);
        QPainter(&picture).drawImage(0, 0, pane);
    }
    const QString file = ChartFileNames::InDir(m_programDir, base, u".BMP"_s);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "BMP") || !out.commit()) {
        showMessage(text(u"SaveFailed"_s, u"保存失败: %1"_s).arg(file));
        return QString();
    }
    showMessage(text(u"SavedTo"_s, u"保存到:%1"_s).arg(file));
    return file;
}

void TGP::CopyToClipboard()
{
    QGuiApplication::clipboard()->setImage(RenderImage().convertToFormat(QImage::Format_RGB888));
}

void TGP::saveTemplate()
{
    const QString file = QDir(m_programDir).filePath(QString::fromUtf16(ChartTemplateFile::FileName));
    if (!ChartTemplateFile::Write(file, m_template))
        showMessage(text(u"SaveFailed"_s, u"保存失败: %1"_s).arg(file));
}

void TGP::editFormula(int pane)
{
    TGS &engine = *m_engines[size_t(pane)];
    TEditFunc1 editor(this);
    translate(&editor);
    editor.setWindowTitle(editor.windowTitle() + u" - "_s + engine.FormulaFileName());
    editor.SetProgram(engine.GetSourceText().toUpper());
    if (editor.exec() != QDialog::Accepted)
        return;
    compile(pane, editor.Program());
    invalidate();
}

void TGP::showNotes(int pane)
{
    TGS &engine = *m_engines[size_t(pane)];
    TNotes notes(FormulaEditing::NotesOf(engine.GetSourceText()), this);
    translate(&notes);
    notes.setWindowTitle(QFileInfo(engine.FormulaFileName()).fileName() + notes.windowTitle());
    if (notes.exec() != QDialog::Accepted)
        return;
    // The edited notes go into the pane's program; a pane read from a formula file
    // keeps that file in step.
    const QString source = FormulaEditing::WithNotes(engine.GetSourceText(), notes.Lines());
    const QString own = engine.FormulaFileName();
    if (QFileInfo(own).isAbsolute() && QFileInfo(own).isFile()) {
        QSaveFile file(own);
        if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0 || !file.commit())
            showMessage(text(u"SaveFailed"_s, u"保存失败: %1"_s).arg(own));
    }
    compile(pane, source);
    invalidate();
}
