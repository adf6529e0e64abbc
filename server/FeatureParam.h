#pragma once

#include <QString>

class ServerStore;
class TSYSParams;

// Writes the ServerFeatures system parameter (value: a comma list; empty takes
// the parameter away, as an older server has none), in the store and in params.
// False when the store fails.
bool PublishFeatures(ServerStore &store, TSYSParams &params, const QString &value);
