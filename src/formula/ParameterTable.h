#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The engine's parameter table: lines "name=value" written by a run (INPUT values,
// named constants, constant results). Names keep their slot across runs so that a
// resolved program refers to slots, not names; beginRun() forgets the values only.
class ParameterTable final
{
public:
    // Slot of a lower-case name, -1 when there is none.
    int slot(const QString &name) const { return m_index.value(name, -1); }
    int ensure(const QString &name);
    // Forgets the values of the previous run.
    void beginRun();
    // Forgets the slots too (a new program).
    void clear();

    // The first value a run gives a name stays, as in a list of "name=value" lines.
    void set(int slot, QStringView text);
    void set(int slot, QLatin1StringView text);
    bool isSet(int slot) const { return m_slots[size_t(slot)].set; }
    const QString &text(int slot) const { return m_slots[size_t(slot)].text; }
    // The value when the text is a number.
    bool number(int slot, double &value) const;

    // The value of name set by the last run (ignoring case).
    bool value(const QString &name, QString &text) const;
    // "name=value" lines in the order the run set them.
    QStringList lines() const;

private:
    template <class View> void store(int slot, View text);

    struct Slot
    {
        QString name;
        QString text;
        double value = 0;
        bool numeric = false;
        bool set = false;
    };
    std::vector<Slot> m_slots;
    std::vector<int> m_order;
    QHash<QString, int> m_index;
};
