#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IUiServices;
class TkorSystemPar;
class TQZIniFile;
class TRechteDaten;
class TRechteRegeln;
class TStdListen;
class TTreeNode;
class TUserPar;

// A shared list the user has a right on.
struct TListRecht {
    QString FileName; // "Std-<name>.Liste", without folder
    QString Name;     // the list name
    QString Recht;    // the right as written in Rechte.INI
    bool Schreiben = false;
    bool Show = true; // the user's "ListenShow" setting for the list
};

// Users, groups and rights from Rechte.INI: who the current user is, which shared lists the
// user sees and may write, whether the user is an administrator, and the write-right test
// of every editing command.
class TRechte {
public:
    TRechte(TkorSystemPar& systemPar, TUserPar& userPar, TStdListen& listen, IUiServices& ui);

    // Start-up: switches the user to the alias the login name has in Rechte.INI. True when
    // the user changed.
    static bool ReadAlias(TkorSystemPar& systemPar);

    // Start-up: the lists with the own list, then the administrator right.
    void InitUserRights();
    // Offers every shared list the user has a right on and shows those to be shown; without
    // `Reload` also the own list. False when Rechte.INI is missing or unreadable.
    bool RegisterUserLists(bool Reload);
    // Sets the administrator right of the current user.
    void ReadAdminRight();
    // After the rights changed: the administrator right, the lists with their rights, lists
    // no longer accessible withdrawn, the tree sorted.
    void ReloadRechte();

    // May the current user change the node (`Add`: add a child below it)? With `AMeldung` a
    // refusal is explained to the user.
    bool GibSchreibRecht(TTreeNode* Node, bool AMeldung, bool Add);

    // Whether a user or alias name can name the user's files: no "/", "\" or "..", which
    // the name rules exclude anyway.
    static bool IsUsableName(const QString& name);

    // The shared lists in `pathListen` the user has a right on, in directory order.
    static QList<TListRecht> ScanListRights(const TRechteRegeln& rechte, const TQZIniFile& userIni,
                                            const QString& pathListen, const QString& user);

private:
    // False with standard message 4 when Rechte.INI does not exist.
    bool RechteExists() const;
    // Reads Rechte.INI; false with the error shown when it exists but could not be read.
    bool Read(TRechteDaten& daten) const;

    TkorSystemPar& FSystemPar;
    TUserPar& FUserPar;
    TStdListen& FListen;
    IUiServices& FUi;
};
