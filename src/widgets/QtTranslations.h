#pragma once

class TSYSResources;

// Qt's own texts (file dialogs, print preview, message box buttons) in the language
// of the table: Qt's translations for zh_CN or zh_TW installed once, replaced when
// the language changes, none for English. False when the translation file is
// missing (logged); Qt then speaks English.
bool LoadQtTranslations(const TSYSResources &resources);
