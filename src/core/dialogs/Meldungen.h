#pragma once

#include <QString>

class IUiServices;

// The numbered error catalogue. Each message is shown as a plain message box captioned
// with the title given at construction.
class TMeldung {
public:
    TMeldung(IUiServices& ui, const QString& ATitel) : FUi(ui), FTitel(ATitel) {}

    // Shows the message `Nummer`; a `Zeile` above 0 names the faulty line. Always false, so
    // that callers can return its result.
    bool Error(int Nummer, const QString& Par1 = {}, const QString& Par2 = {}, const QString& Par3 = {},
               int Zeile = 0);

    // The complete text Error shows.
    static QString Text(int Nummer, const QString& Par1, const QString& Par2, const QString& Par3, int Zeile);

private:
    IUiServices& FUi;
    QString FTitel;
};

// The characters a name may not contain: \ / : * ? " < > |
QString InvalidNameChars();

// True when `Name` holds none of InvalidNameChars and none of the characters of `Extra`.
bool IsValidName(const QString& Name, const QString& Extra = {});
