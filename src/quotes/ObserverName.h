#pragma once

#include <QString>

class TCollectionEx;

// The class name of an observer, for log lines ("TProducts").
QString ObserverName(const TCollectionEx &observer);
