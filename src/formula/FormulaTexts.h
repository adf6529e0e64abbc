#pragma once

#include <QString>

// The formula engine's user texts, kept together until the language table takes
// them over.
namespace FormulaTexts {

using namespace Qt::StringLiterals;

inline QString emptyProgram()
{
    return u"程序长度不能为空!"_s;
}
inline QString functionExists(const QString &name)
{
    return u"函数表已存在:"_s + name;
}
inline QString bracketsMismatch(int line)
{
    return u"第 %1 行:括号不匹配"_s.arg(line);
}
inline QString operatorsMismatch(int line)
{
    return u"第 %1 行:运算符不匹配!"_s.arg(line);
}
inline QString unsupportedFunction(int line, const QString &name)
{
    return u"第%1行 函数:%2 尚不支持!"_s.arg(line).arg(name);
}
inline QString formulaFileMissing(const QString &fileName)
{
    return u"公式文件: "_s + fileName + u" 不存在!"_s;
}
inline QString runError(const QString &symbol, const QString &file, int line, const QString &text)
{
    return symbol + u':' + file + u"\r\n第%1行发现错误:"_s.arg(line) + text;
}
inline QString dataOverflow()
{
    return u"数据长度大于 15000 溢出!"_s;
}
inline QString undefinedName(const QString &name)
{
    return name + u"未定义!"_s;
}
inline QString notDefinedName(const QString &name)
{
    return name + u"没有定义!"_s;
}
inline QString existTooShort()
{
    return u"EXIST(X,N) N不能小于1!"_s;
}
inline QString refDateWithoutDate()
{
    return u"没有Date原始数据,不能使用:REFDATE!"_s;
}
inline QString functionNotSupported(const QString &name)
{
    return u"尚不支持: "_s + name + u"函数 !"_s;
}
// Window lengths below the smallest a function can compute with.
inline QString windowTooShort(const QString &function, int smallest)
{
    return u"%1(X,N) N不能小于%2!"_s.arg(function.toUpper()).arg(smallest);
}
inline QString inputNotInteger(const QString &text)
{
    return u"INPUT参数不是整数:"_s + text;
}
inline QString snapshotDamaged(const QString &fileName)
{
    return u"快照文件已损坏: "_s + fileName;
}

} // namespace FormulaTexts
