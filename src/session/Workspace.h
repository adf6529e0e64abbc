#pragma once

#include "charts/ChartPageState.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The main window as the trader left it: restored at the next start. The
// window's own states (geometry, tool bars, splitters, the quote grid's header)
// are Qt's opaque blobs; the rest is plain.
struct TWorkspace
{
    // Written into every file; a reader takes every version up to its own.
    // 1: pages without drawings; 2: each page's whole state (drawings too).
    static constexpr int Version = 2;

    QByteArray geometry, windowState;
    QMap<QString, QByteArray> splitters; // by objectName
    QString bottomTab;                   // the tab page's objectName
    bool tiles = false;                  // the quote list as tiles, not the grid
    QByteArray quoteColumns;             // the quote grid header: widths and order
    QList<ChartPageState> pages;         // symbol, period, indicators, pane heights, zoom, drawings
    int activePage = 0;
    bool sound = true; // notices chime
    bool operator==(const TWorkspace &) const = default;
};

// "workspace.json" in dir, beside the other settings.
QString WorkspaceFileName(const QString &dir);
// The workspace in fileName; nothing (with a log line saying why) when the file is
// missing, damaged, not a workspace, or of a newer version than this program's.
std::optional<TWorkspace> LoadWorkspace(const QString &fileName);
// Writes workspace to fileName atomically (the old file stays until the new one is
// complete). False with error set when it could not be written.
bool SaveWorkspace(const QString &fileName, const TWorkspace &workspace, QString &error);
