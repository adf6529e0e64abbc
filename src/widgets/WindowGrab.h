#pragma once

class QObject;

// The picture hook that makes the windows checkable from outside: with the
// environment variable QVX_GRAB_DIR set, each top-level window writes
// "<dir>/<objectName>-<n>.png" when it is shown, and every visible window writes one
// on SIGUSR1 and when the application quits. Without the variable it does nothing.
void InstallWindowGrab(QObject *application);
