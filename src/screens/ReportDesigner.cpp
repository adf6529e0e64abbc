#include "screens/ReportDesigner.h"

#include "foundation/USysDebugLog.h"
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"
#include "screens/ReportPreview.h"
#include "widgets/UiTools.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmReportDesigner::TfrmReportDesigner(const QString &layout, const QString &fileName,
                                       const ReportData &data, const QString &unavailableText,
                                       QWidget *parent)
    : QDialog(parent), m_editor(new QPlainTextEdit(layout)), m_fileName(fileName), m_data(data),
      m_unavailable(unavailableText)
{
    setObjectName(u"TfrmReportDesigner"_s);
    setWindowTitle(data.texts.value(u"DesignerTitle"_s, u"%1"_s).arg(fileName));
    m_editor->setObjectName(u"edtLayout"_s);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *file = new QLabel(fileName);
    file->setTextFormat(Qt::PlainText);
    auto *buttons = new QDialogButtonBox;
    QPushButton *preview =
        buttons->addButton(data.texts.value(u"Preview"_s), QDialogButtonBox::ActionRole);
    preview->setObjectName(u"btnPreview"_s);
    QPushButton *save =
        buttons->addButton(data.texts.value(u"Save"_s), QDialogButtonBox::ActionRole);
    save->setObjectName(u"btnSave"_s);
    QPushButton *close =
        buttons->addButton(data.texts.value(u"Close"_s), QDialogButtonBox::RejectRole);
    close->setObjectName(u"btnClose"_s);
    connect(preview, &QPushButton::clicked, this, &TfrmReportDesigner::preview);
    connect(save, &QPushButton::clicked, this, &TfrmReportDesigner::Save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(file);
    layoutBox->addWidget(m_editor, 1);
    layoutBox->addWidget(buttons);
    resize(900, 700);
}

QString TfrmReportDesigner::Layout() const
{
    return m_editor->toPlainText();
}

void TfrmReportDesigner::SetLayout(const QString &layout)
{
    m_editor->setPlainText(layout);
}

bool TfrmReportDesigner::Save()
{
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Layout().toUtf8()) < 0 || !file.commit()) {
        DebugLogFmt("Report layout not saved: %s: %s", m_fileName, file.errorString());
        ShowInfo(this, file.errorString());
        return false;
    }
    return true;
}

void TfrmReportDesigner::preview()
{
    TfrmReportPreview dialog(RenderReportTemplate(Layout(), m_data, m_unavailable), m_data,
                             windowTitle(), this);
    dialog.exec();
}
