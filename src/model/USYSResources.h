#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// One text of the language table.
class TResItem final : public TCollectionItemEx
{
public:
    QString ClassId; // the window or class; empty for global texts
    QString ResID;   // component name, key name or number in decimal
    QString Resource;

    const PropertyTable &properties() const override;
};

// The language table: every translatable text by (class id, resource id). It starts
// from the built-in Simplified Chinese texts, can be replaced by a language file
// (FileName, the collection encoding of TResItem records) and adds every text that
// was asked for but missing, so that a saved table lists all texts for translators.
// Lookups do not lock: the table belongs to the user-interface thread.
class TSYSResources final : public TCollectionOf<TResItem, TCollectionEx>
{
public:
    static constexpr int English = 0;
    static constexpr int Simplified = 1;
    static constexpr int Traditional = 2;

    // Holds the built-in texts, unsorted, in their order.
    TSYSResources();

    // The text of the first entry of that pair (both ignoring case); when there is
    // none, defaultText, which is added to the table under that pair.
    QString GetText(const QString &classId, const QString &resId, const QString &defaultText);
    // GetText with the number written in decimal.
    QString GetTextById(const QString &classId, int number, const QString &defaultText);
    // Appends the entry when the pair is new; else replaces its text if overwrite.
    void AddText(const QString &classId, const QString &resId, bool overwrite, const QString &text);
    TResItem *FindText(const QString &classId, const QString &resId) const;

    // 1 when the file's name contains "Simplified", else 0 when it contains
    // "English", else 2 (Traditional).
    int LanguageCode() const;

    // Replaces the table by the file's entries (when the file exists), brings back
    // missing built-in texts and sorts by ClassId, then ResID, byte by byte with case.
    // False when the file could not be read completely; the entries before the
    // first bad record stay.
    bool LoadFromFile() override;

    // Sorts by ClassId, then ResID, each by its code page 936 bytes (with case).
    void SortEntries();

protected:
    const char *className() const override { return "TSYSResources"; }
};

// The language file of language ("Simplified", "Traditional" or "English") in dir.
QString LanguageFileName(const QString &dir, const QString &language);
