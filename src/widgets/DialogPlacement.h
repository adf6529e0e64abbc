#pragma once

#include <QPoint>
#include <QRect>

class QObject;

// Where a dialog's frame goes to sit centred over its parent window: parent is the
// parent's client rectangle, frame the parent's frame around it (the dialog gets
// the same decorations), dialog the dialog's client size; kept inside available.
QPoint CentredDialogPosition(const QRect &parent, const QMargins &frame, const QSize &dialog,
                             const QRect &available);

// Every dialog with a parent opens centred over its parent's window, placed from
// the widget's own geometry. Qt centres a dialog over the parent's platform
// window position, which a reparenting window manager can leave at 0,0 for a
// frameless window (the login): the dialog then opened at the screen's top-left.
// A dialog the code placed itself keeps its place.
void InstallDialogPlacement(QObject *application);
