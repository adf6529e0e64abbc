#pragma once

#include <QList>
#include <QString>

class TSYSResources;

// What the translation of a window needs to know of the window or of one of its
// components; the ui fills these from its widgets and writes the captions back.
struct TranslationTarget
{
    // A tag that keeps a window or component out of translation.
    static constexpr int KeepTag = 99;

    QString name;               // component name
    int tag = 0;                // KeepTag: left as it is
    bool hasCaption = true;     // has a text property "Caption"
    bool boundToAction = false; // takes its caption from an action
    QString caption;            // in: the current caption; out: the translated one
};

// Translates a window's caption and its components' captions in place, adding
// every missing text to the table with the current caption as its default.
// classId empty means the window's own name. The window's caption is looked up
// under "Caption"; a component is looked up under its name unless it has no name,
// is bound to an action, carries KeepTag, has no caption property, or its caption
// is empty or "-" (a menu separator); an empty translation is not applied.
void TranslateForm(TSYSResources &resources, const QString &classId, TranslationTarget &form,
                   QList<TranslationTarget> &components);
