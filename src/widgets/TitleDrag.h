#pragma once

class QWidget;

// Makes strip the title bar of its borderless window: pressing it and dragging
// moves the window (through the window system where it can, else by hand).
void InstallTitleDrag(QWidget *strip);
