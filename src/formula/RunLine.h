#pragma once

// The resolved form of one translated line: what Run executes on every run after
// the line's first. Internal to the formula folder.

#include "formula/FormulaOperand.h"
#include "formula/FuncCall.h"
#include "formula/Recurrences.h"
#include "formula/TFunclist.h"

#include <QString>
#include <QStringView>
#include <memory>

class Tbian;

enum class BinaryOp : quint8
{
    Add,
    Subtract,
    Multiply,
    Divide,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    Equal,
    Or,
    And,
    Power,
};

// The operator of a single-operation expression: the first found in the run's
// search order (signs of number literals are no operators). False without one.
bool findBinaryOperator(QStringView expr, qsizetype &at, qsizetype &size, BinaryOp &op);
// Y[i] = a op b for bars 0 to n-1.
void applyBinaryOperator(BinaryOp op, const ValueArg &a, const ValueArg &b, double *y, int n);

// An operand of an operator line: a series when the name is one, else a constant.
struct Operand
{
    Tbian *series = nullptr;
    ConstantSource constant;

    bool valid() const { return series || constant.valid(); }
};

struct RunLine
{
    enum class Kind : quint8
    {
        Skip,
        TechTitle,
        DrawK,
        TechName,
        Call,
        Operator,
        Copy,
        SetParameter,
        Inert,
    };
    Kind kind = Kind::Skip;

    // The drawing item an output line (or a bare constant) records first.
    QString item;
    bool takesColour = false; // the item used the next default colour

    QString text; // declaration value; literal text of a named constant

    TFuncHandler handler = nullptr; // Call
    std::unique_ptr<FuncCall> call;
    // A smoothing recurrence (Recurrences.h).
    FormulaFunctions::RecurrenceSetup recurrence = nullptr;
    // From the second run on the line may be held back and computed in a batch
    // (LineBatch.h): a recurrence, or an operator line with both operands.
    bool holdable = false;
    // For a temporary of the translation read only by operator lines: how many of
    // their operands read it (LineBatch::addOperator); 0 for any other line.
    int temporaryReaders = 0;

    BinaryOp op = BinaryOp::Add; // Operator
    Operand left, right;
    bool operandMissing = false;

    Tbian *target = nullptr;     // Operator, Copy
    const Tbian *from = nullptr; // Copy
    int parameter = -1;          // SetParameter
    ConstantSource constant;     // SetParameter
};
