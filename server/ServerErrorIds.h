#pragma once

#include <QtGlobal>

// Error ids only this server sends, beside the protocol's; the language table
// has their texts under the same numbers.
namespace ServerErrorIds {
// A write failed: nothing was done and nothing is confirmed.
constexpr quint16 CannotStore = 10004;
} // namespace ServerErrorIds
