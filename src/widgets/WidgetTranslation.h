#pragma once

#include <QString>

class QWidget;
class TSYSResources;

// Applies the language table to a window: its title under "Caption" and the text
// of every named label, button, group box, check box and action under its object
// name, and the column titles of named lists under "<name>_Column(<n>)", with the
// current text as the default. classId empty means the window's
// object name. A widget whose property "tag" is 99 is left as it is.
void TranslateWidgets(TSYSResources &resources, QWidget *window, const QString &classId = {});
