#pragma once

#include <QString>

// Names of the files the chart writes (indicator data, snapshots, pictures): they
// come from data ("XAU/USD", indicator names) and must stay one plain file inside
// the program directory.
namespace ChartFileNames {

// Every character but letters, digits, "-", "_" and "." becomes "_"; leading dots
// go; an empty result becomes "chart".
QString Safe(const QString &name);
// dir + the safe form of base + extension (".txt", ".bin", ".bmp").
QString InDir(const QString &dir, const QString &base, const QString &extension);

} // namespace ChartFileNames
