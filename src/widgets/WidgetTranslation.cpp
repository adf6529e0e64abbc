#include "widgets/WidgetTranslation.h"

#include "model/FormTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

// How to read and write one caption: a named object's, or a column title of a
// list, whose text id is the list's name and "_Column(<n>)".
struct Binding
{
    QObject *object;
    QString id;
    std::function<QString()> get;
    std::function<void(const QString &)> set;
};

QString columnId(const QObject *list, int column)
{
    return u"%1_Column(%2)"_s.arg(list->objectName()).arg(column);
}

int tagOf(const QObject *o)
{
    return o->property("tag").toInt();
}

void collect(QObject *o, QList<Binding> &out)
{
    const QString id = o->objectName();
    if (auto *b = qobject_cast<QAbstractButton *>(o)) {
        if (!b->property("boundToAction").toBool())
            out.append(
                {b, id, [b] { return b->text(); }, [b](const QString &t) { b->setText(t); }});
    } else if (auto *l = qobject_cast<QLabel *>(o)) {
        out.append({l, id, [l] { return l->text(); }, [l](const QString &t) { l->setText(t); }});
    } else if (auto *g = qobject_cast<QGroupBox *>(o)) {
        out.append({g, id, [g] { return g->title(); }, [g](const QString &t) { g->setTitle(t); }});
    } else if (auto *a = qobject_cast<QAction *>(o)) {
        out.append({a, id, [a] { return a->text(); }, [a](const QString &t) { a->setText(t); }});
    } else if (auto *tree = qobject_cast<QTreeWidget *>(o)) {
        QTreeWidgetItem *header = tree->headerItem();
        for (int c = 0; c < tree->columnCount(); ++c)
            out.append({tree, columnId(tree, c), [header, c] { return header->text(c); },
                        [header, c](const QString &t) { header->setText(c, t); }});
    } else if (auto *table = qobject_cast<QTableWidget *>(o)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                out.append({table, columnId(table, c), [item] { return item->text(); },
                            [item](const QString &t) { item->setText(t); }});
        }
    }
}

} // namespace

void TranslateWidgets(TSYSResources &resources, QWidget *window, const QString &classId)
{
    QList<Binding> bindings;
    const QList<QObject *> children = window->findChildren<QObject *>();
    for (QObject *o : children) {
        if (!o->objectName().isEmpty())
            collect(o, bindings);
    }
    TranslationTarget form{window->objectName(), tagOf(window), true, false, window->windowTitle()};
    QList<TranslationTarget> targets;
    targets.reserve(bindings.size());
    for (const Binding &b : std::as_const(bindings))
        targets.append({b.id, tagOf(b.object), true, false, b.get()});
    TranslateForm(resources, classId, form, targets);
    window->setWindowTitle(form.caption);
    for (qsizetype i = 0; i < bindings.size(); ++i) {
        if (targets[i].caption != bindings[i].get())
            bindings[i].set(targets[i].caption);
    }
}
