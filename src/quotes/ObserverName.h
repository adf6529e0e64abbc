#pragma once

#include <QString>

class TTickObserver;

// The class name of an observer, for log lines ("TProducts").
QString ObserverName(const TTickObserver &observer);
