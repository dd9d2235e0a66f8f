#pragma once

#include "util/SafeFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TQZIniFile;

// One right on a list: "<list>=<right>".
struct TListenRecht {
    QString Liste;
    QString Recht; // "Schreiben" writes, any other non-empty text reads, empty gives nothing
    QString Text() const { return Liste + u'=' + Recht; }
    friend bool operator==(const TListenRecht&, const TListenRecht&) = default;
};

// A user group and its rights (section "[@<name>]").
struct TRechteGruppe {
    QString Name;
    QList<TListenRecht> Rechte;
    friend bool operator==(const TRechteGruppe&, const TRechteGruppe&) = default;
};

// A user (section "[<name>]") with an alias, the administrator mark, the groups in the order in
// which they are asked and the rights given directly.
struct TRechteAnwender {
    QString Name;
    QString Alias;
    bool Admin = false;
    QStringList Gruppen;
    QList<TListenRecht> Rechte;
    friend bool operator==(const TRechteAnwender&, const TRechteAnwender&) = default;
};

// The content of Rechte.INI as values: what the settings dialog edits and what the rules of
// the start-up read. Names compare without regard to letter case, as INI sections and keys do.
class TRechteDaten {
public:
    QList<TRechteGruppe> Gruppen;
    QList<TRechteAnwender> Anwender;

    // The reader. Exactly what the start-up reads is kept: sections that appear twice are one,
    // of two equal keys the first counts, only the groups 1 to "@AnzahlGruppen" in number order
    // (each once), administrators from "\administrative Rechte" or, without that section, from
    // "\Wartung" (an administrator without a section of his own becomes a user). Lines that no
    // rule reads are dropped. The result is sorted.
    static TRechteDaten Read(const TQZIniFile& ini);
    // Reads a file. False with a German message when it exists but cannot be read; a missing
    // file gives empty data and true (`exists` tells).
    static bool ReadFile(const QString& fileName, TRechteDaten& data, QString* error, bool* exists = nullptr);

    // The writer: groups, then users, then "\administrative Rechte", each sorted without regard to
    // letter case; a user's groups in their order, then his rights. What the reader returns for
    // these lines writes the same lines again.
    QStringList Lines() const;
    // Replaces the file as a whole, in the program's INI encoding with CR LF.
    bool WriteFile(const QString& fileName, QString* error,
                   const SafeFile::TWriteOptions& options = {}) const;

    // Orders groups, users and rights as the writer does; a user's groups keep their order.
    void Sort();

    TRechteGruppe* FindGruppe(const QString& name);
    const TRechteGruppe* FindGruppe(const QString& name) const;
    TRechteAnwender* FindAnwender(const QString& name);
    const TRechteAnwender* FindAnwender(const QString& name) const;

    // A name and a line key compare like INI keys.
    static bool SameName(const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    // The writer's order: without regard to letter case, ties by code.
    static bool Before(const QString& a, const QString& b);
    // A key that names a list: not a group line, alias, comment or administrator key.
    static bool IsListKey(const QString& key);

    friend bool operator==(const TRechteDaten&, const TRechteDaten&) = default;
};

// The rights a user has, looked up as the start-up does it, over data read once. Lookups do not
// depend on the number of users or groups.
class TRechteRegeln {
public:
    explicit TRechteRegeln(const TRechteDaten& daten);

    // The alias of a login name; empty when there is none or it is not a usable name.
    QString AliasOf(const QString& login) const;
    // The user's groups in the order they are asked.
    QStringList GroupsOf(const QString& user) const;
    // The user's right on a list: own line, then the groups in order, then "@Default".
    QString ListRight(const QString& user, const QString& listName) const;
    QString ListRight(const QString& user, const QStringList& groups, const QString& listName) const;
    bool IsAdmin(const QString& user) const;

private:
    static QString Key(const QString& section, const QString& name);
    const TRechteAnwender* User(const QString& name) const;

    const TRechteDaten& FDaten;
    QHash<QString, qsizetype> FUsers;
    // section + "\n" + list (folded) -> right
    QHash<QString, QString> FRights;
};
