#pragma once

class QCoreApplication;

// Qt's own texts in German: the file, font and print dialogs, standard buttons and the names
// of keys in menus ("Strg+S", "Entf").
class TQtGerman {
public:
    // Loads Qt's German translation from Qt's translations folder into `app` (the translator
    // lives as long as `app`). False when the translation is not installed; Qt's texts then
    // stay English.
    static bool Install(QCoreApplication& app);
};
