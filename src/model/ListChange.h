#pragma once

#include "foundation/UCollectionEx.h"

#include <QObject>
#include <QStringList>
#include <memory>

// What changed in one of the data module's lists, told by the list itself once it
// was written.
struct ListChange
{
    enum class Kind
    {
        Reset,  // read again as a whole: any record may have changed
        Added,  // the records of keys were appended (or put in front)
        Merged, // the records of keys were added, replaced or removed
    };
    Kind kind = Kind::Reset;
    QStringList keys;
};

// The one signal every announcing list raises; views listen to the list, not to
// the service that writes into it.
class TListNotifier : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListNotifier)

public:
    TListNotifier() = default;
    ~TListNotifier() override;

    void Announce(ListChange::Kind kind, const QStringList &keys = {});

Q_SIGNALS:
    void listChanged(const ListChange &change);
};

// The notifier of a single record: a copy of the record gets a fresh one, so the
// listeners stay with the record they connected to.
class TRecordNotifier
{
public:
    TRecordNotifier() : m_notifier(std::make_unique<TListNotifier>()) {}
    TRecordNotifier(const TRecordNotifier &) : TRecordNotifier() {}
    TRecordNotifier &operator=(const TRecordNotifier &) { return *this; }
    TListNotifier *get() const { return m_notifier.get(); }

private:
    std::unique_ptr<TListNotifier> m_notifier;
};

// A record list that announces what each read changed; Key is the records' key.
template <class RecordT, QString RecordT::*Key>
class TAnnouncedList : public TListNotifier, public TCollectionOf<RecordT, TCollectionDBEx>
{
    using Records = TCollectionOf<RecordT, TCollectionDBEx>;

public:
    // Empties the list and says so.
    void Clear()
    {
        Records::Clear();
        Announce(ListChange::Kind::Reset);
    }
    bool ReadFromBuf(const char *buffer, qsizetype length, bool insertAtFront,
                     bool clearFirst) override
    {
        const qsizetype before = clearFirst ? 0 : this->Count();
        const bool ok = Records::ReadFromBuf(buffer, length, insertAtFront, clearFirst);
        if (before == 0) {
            Announce(ListChange::Kind::Reset);
            return ok;
        }
        QStringList keys;
        for (qsizetype i = 0, added = this->Count() - before; i < added; ++i)
            keys.append(this->at(insertAtFront ? i : before + i)->*Key);
        Announce(ListChange::Kind::Added, keys);
        return ok;
    }
};
