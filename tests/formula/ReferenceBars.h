#pragma once

// The bar sets of the recorded reference values and of the rounding test: ordinary
// bars from a fixed random walk, and rough and broken closes (the missing-value
// marker, signed zeros, huge values, ties; broken ones with NaN and infinities).

#include "FormulaFixture.h"
#include "formula/Recurrences.h"

void feedOrdinary(FormulaEngine &engine, int count);
void feedRough(FormulaEngine &engine, int count);
void feedBroken(FormulaEngine &engine, int count);

// Runs the recurrences fused or not while it lives (unfused is every processor's
// rounding, which the recorded values keep).
class RecurrenceForm final
{
public:
    explicit RecurrenceForm(bool fused) { FormulaFunctions::setFusedRecurrences(fused); }
    ~RecurrenceForm() { FormulaFunctions::setFusedRecurrences(m_was); }
    RecurrenceForm(const RecurrenceForm &) = delete;
    RecurrenceForm &operator=(const RecurrenceForm &) = delete;

private:
    bool m_was = FormulaFunctions::fusedRecurrences();
};
