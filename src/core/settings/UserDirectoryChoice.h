#pragma once

#include <QString>

class IUiServices;
class TkorSystemPar;

// Where the user data live from the next start on, as System.INI holds it: the standard folder,
// or a chosen one. The running program keeps its folder, so lists it shows never lose their
// unsaved changes to a folder switched under them.
class TUserDirectoryChoice {
public:
    TUserDirectoryChoice(const TkorSystemPar& systemPar, IUiServices& ui);

    // Reads the choice System.INI holds; without one, this run's folder.
    void Load();
    bool SuchCheck() const { return FSuchCheck; }
    const QString& Suchpfad() const { return FSuchpfad; }
    // True when the choice changed.
    bool SetSuchCheck(bool value);
    bool SetSuchpfad(const QString& path);
    // Changed since it was read or written.
    bool Changed() const { return FSuchCheck != FSuchCheckGelesen || FSuchpfad != FSuchpfadGelesen; }
    // Writes "Suchpfad" and "UseStandardpfad" into System.INI and says that the next start takes
    // them. False with the failure shown.
    bool Write();

private:
    const TkorSystemPar& FSystemPar;
    IUiServices& FUi;
    bool FSuchCheck = true;
    QString FSuchpfad;
    bool FSuchCheckGelesen = true;
    QString FSuchpfadGelesen;
};
