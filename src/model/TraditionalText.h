#pragma once

#include <QString>

// Simplified Chinese text (a product's name, the brand) as Traditional Chinese, the
// way the language files are made: OpenCC's Taiwan phrase conversion, then our term
// corrections. Results are kept, so a name converts once. The text itself when
// OpenCC or its dictionaries cannot be loaded (logged once).
QString ToTraditional(const QString &simplified);
