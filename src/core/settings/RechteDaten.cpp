/*
 * Converts Rechte.INI between its INI form, the TRechteDaten values and fast lookups. Read walks
 * the sections once: "@" sections become groups, and other sections not starting with "\" become
 * users. The admin section then marks users, adding any that have no section of their own. Lines
 * writes the data back sorted, so a read of its output returns the same data. TRechteRegeln
 * indexes folded names into hashes; it keeps a reference to the data and indexes into its users,
 * so the data must outlive it and keep its users unchanged.
 */
#include "settings/RechteDaten.h"

#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Rechte.h"
#include "util/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

const QString KeyAlias = QStringLiteral("|Alias");
const QString KeyGruppe = QStringLiteral("@Gruppe");
const QString KeyAnzahl = QStringLiteral("@AnzahlGruppen");
const QString SectionDefault = QStringLiteral("@Default");
const QString SectionWartung = QStringLiteral("\\Wartung");

// Linear search; the first name equal without regard to letter case wins.
template <typename T> T* FindByName(QList<T>& list, const QString& name) {
    for (T& item : list)
        if (TRechteDaten::SameName(item.Name, name))
            return &item;
    return nullptr;
}

void SortRechte(QList<TListenRecht>& rechte) {
    std::sort(rechte.begin(), rechte.end(), [](const TListenRecht& a, const TListenRecht& b) {
        return TRechteDaten::Before(a.Liste, b.Liste);
    });
}

// The list rights of a section, each key once (the first).
QList<TListenRecht> ReadRechte(const TQZIniFile& ini, const QString& section) {
    // ReadSectionValues yields each key once; the split is at the first "=", so a right text may
    // itself contain "=".
    QList<TListenRecht> rechte;
    for (const QString& line : ini.ReadSectionValues(section)) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq);
        // Drops "|Alias", "@Gruppe…", "@AnzahlGruppen" and the other marker keys, so only list
        // rights remain.
        if (TRechteDaten::IsListKey(key))
            rechte.append({key, line.mid(eq + 1)});
    }
    return rechte;
}

// The groups the start-up asks: the lines "@Gruppe1" up to "@AnzahlGruppen" that exist, in
// number order; a group named twice is asked once.
QStringList ReadGruppen(const TQZIniFile& ini, const QString& user) {
    // A missing or unparsable count reads as 0 and gives no groups.
    const int count = ini.ReadInteger(user, KeyAnzahl, 0);
    if (count <= 0)
        return {};
    QList<std::pair<int, QString>> numbered;
    for (const QString& key : ini.ReadSection(user)) {
        if (!key.startsWith(KeyGruppe, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const QString digits = key.mid(KeyGruppe.size());
        const int i = digits.toInt(&ok);
        // The round trip through QString::number rejects leading zeros, signs and blanks, so
        // "@Gruppe01" is ignored. Example: count 3 with @Gruppe2=B, @Gruppe1=A, @Gruppe4=C,
        // @Gruppe3=a keeps (2,B),(1,A),(3,a), which sorts to A,B,a; "a" equals "A", so the groups
        // are A,B.
        if (!ok || i < 1 || i > count || QString::number(i) != digits)
            continue;
        const QString group = ini.ReadString(user, key, QString());
        // A group line with an empty value is not asked.
        if (!group.isEmpty())
            numbered.append({i, group});
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList groups;
    for (const auto& g : std::as_const(numbered))
        if (!std::any_of(groups.cbegin(), groups.cend(),
                         [&](const QString& known) { return TRechteDaten::SameName(known, g.second); }))
            groups.append(g.second);
    return groups;
}

} // namespace

bool TRechteDaten::Before(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Ties are broken by code units, so the order is total and deterministic: "ABC" sorts before
    // "abc" because 'A' is 0x41 and 'a' is 0x61.
    return c ? c < 0 : a < b;
}

bool TRechteDaten::IsListKey(const QString& key) {
    if (key.isEmpty())
        return false;
    const QChar c = key.front();
    return c != u'@' && c != u'|' && c != u'>' && c != u'\\';
}

TRechteGruppe* TRechteDaten::FindGruppe(const QString& name) {
    return FindByName(Gruppen, name);
}

const TRechteGruppe* TRechteDaten::FindGruppe(const QString& name) const {
    // The cast only lets the shared template run; nothing is modified through it.
    return FindByName(const_cast<QList<TRechteGruppe>&>(Gruppen), name);
}

TRechteAnwender* TRechteDaten::FindAnwender(const QString& name) {
    return FindByName(Anwender, name);
}

const TRechteAnwender* TRechteDaten::FindAnwender(const QString& name) const {
    return FindByName(const_cast<QList<TRechteAnwender>&>(Anwender), name);
}

TRechteDaten TRechteDaten::Read(const TQZIniFile& ini) {
    TRechteDaten data;
    // Sections come once each, whatever letter case a repeated header had.
    QHash<QString, qsizetype> users;
    for (const QString& section : ini.ReadSections()) {
        // Sections starting with "\" are skipped here; the admin section is read below and any
        // other such section is dropped.
        if (section.startsWith(u'\\'))
            continue;
        if (section.startsWith(u'@')) {
            // A bare "@" names no group and is dropped.
            if (section.size() > 1)
                data.Gruppen.append({section.mid(1), ReadRechte(ini, section)});
            continue;
        }
        if (section.isEmpty())
            continue;
        TRechteAnwender user;
        user.Name = section;
        user.Alias = ini.ReadString(section, KeyAlias, QString());
        user.Gruppen = ReadGruppen(ini, section);
        user.Rechte = ReadRechte(ini, section);
        // Maps the folded name to the user's position, so admin keys find their user in constant
        // time.
        users.insert(section.toCaseFolded(), data.Anwender.size());
        data.Anwender.append(user);
    }
    // The "\Wartung" section is consulted only when the administrative section is absent, never
    // both.
    const QString admins = ini.SectionExists(TkorSystemPar::GetStrAdminRechte())
                               ? TkorSystemPar::GetStrAdminRechte()
                               : SectionWartung;
    for (const QString& key : ini.ReadSection(admins)) {
        // Keys need "\" plus at least one character and a value ReadBool takes as true, that is
        // any integer other than 0.
        if (key.size() < 2 || !key.startsWith(u'\\') || !ini.ReadBool(admins, key, false))
            continue;
        const QString name = key.mid(1);
        // Of two equal keys the first counts: a user is marked once.
        if (const auto it = users.constFind(name.toCaseFolded()); it != users.constEnd()) {
            data.Anwender[*it].Admin = true;
            continue;
        }
        users.insert(name.toCaseFolded(), data.Anwender.size());
        // An administrator without a section of his own becomes a user with no alias, groups or
        // rights.
        data.Anwender.append({name, QString(), true, {}, {}});
    }
    // Sorted last, since the admin pass may append users out of order.
    data.Sort();
    return data;
}

bool TRechteDaten::ReadFile(const QString& fileName, TRechteDaten& data, QString* error, bool* exists) {
    // Existence is reported before reading; a missing file reads as empty, is not a failure, and
    // gives empty data.
    const bool there = QFileInfo::exists(fileName);
    if (exists)
        *exists = there;
    const TQZIniFile ini(fileName, false);
    if (ini.ReadFailed()) {
        if (error)
            *error = ini.ErrorText();
        // On failure `data` is left untouched.
        return false;
    }
    data = Read(ini);
    return true;
}

void TRechteDaten::Sort() {
    std::sort(Gruppen.begin(), Gruppen.end(),
              [](const TRechteGruppe& a, const TRechteGruppe& b) { return Before(a.Name, b.Name); });
    std::sort(Anwender.begin(), Anwender.end(),
              [](const TRechteAnwender& a, const TRechteAnwender& b) { return Before(a.Name, b.Name); });
    for (TRechteGruppe& g : Gruppen)
        SortRechte(g.Rechte);
    for (TRechteAnwender& u : Anwender)
        SortRechte(u.Rechte);
}

QStringList TRechteDaten::Lines() const {
    // Sorting a copy keeps the method const and leaves the caller's order alone.
    TRechteDaten sorted = *this;
    sorted.Sort();
    QStringList lines;
    const auto section = [&lines](const QString& name) {
        // One blank line separates sections; none comes before the first.
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(u'[' + name + u']');
    };
    for (const TRechteGruppe& g : std::as_const(sorted.Gruppen)) {
        section(u'@' + g.Name);
        for (const TListenRecht& r : g.Rechte)
            lines.append(r.Text());
    }
    for (const TRechteAnwender& u : std::as_const(sorted.Anwender)) {
        section(u.Name);
        if (!u.Alias.isEmpty())
            lines.append(KeyAlias + u'=' + u.Alias);
        // Groups are renumbered from 1 without gaps, and the count follows the rights. Example:
        // groups A,B write @Gruppe1=A, @Gruppe2=B, then @AnzahlGruppen=2.
        for (qsizetype i = 0; i < u.Gruppen.size(); ++i)
            lines.append(KeyGruppe + QString::number(i + 1) + u'=' + u.Gruppen.at(i));
        for (const TListenRecht& r : u.Rechte)
            lines.append(r.Text());
        lines.append(KeyAnzahl + u'=' + QString::number(u.Gruppen.size()));
    }
    // Written even when empty: an old "\Wartung" section must not count again.
    section(TkorSystemPar::GetStrAdminRechte());
    for (const TRechteAnwender& u : std::as_const(sorted.Anwender))
        if (u.Admin)
            lines.append(u'\\' + u.Name + QStringLiteral("=1"));
    return lines;
}

bool TRechteDaten::WriteFile(const QString& fileName, QString* error,
                             const SafeFile::TWriteOptions& options) const {
    return TextFile::WriteLines(fileName, Lines(), error, options);
}

TRechteRegeln::TRechteRegeln(const TRechteDaten& daten) : FDaten(daten) {
    for (qsizetype i = 0; i < daten.Anwender.size(); ++i) {
        const TRechteAnwender& u = daten.Anwender.at(i);
        // Insert replaces on a repeated folded name; Read yields each user once.
        FUsers.insert(u.Name.toCaseFolded(), i);
        for (const TListenRecht& r : u.Rechte)
            FRights.insert(Key(u.Name, r.Liste), r.Recht);
    }
    for (const TRechteGruppe& g : daten.Gruppen)
        for (const TListenRecht& r : g.Rechte)
            FRights.insert(Key(u'@' + g.Name, r.Liste), r.Recht);
}

QString TRechteRegeln::Key(const QString& section, const QString& name) {
    // The newline keeps the two parts apart. Example: ("Meier", "Preise") gives "meier\npreise",
    // while "ab"+"c" and "a"+"bc" give different keys.
    return section.toCaseFolded() + u'\n' + name.toCaseFolded();
}

const TRechteAnwender* TRechteRegeln::User(const QString& name) const {
    const auto it = FUsers.constFind(name.toCaseFolded());
    // The pointer points into FDaten and is valid only while that list is unchanged.
    return it == FUsers.constEnd() ? nullptr : &FDaten.Anwender.at(*it);
}

QString TRechteRegeln::AliasOf(const QString& login) const {
    const TRechteAnwender* u = User(login);
    const QString alias = u ? u->Alias : QString();
    // The alias names the user's files: a folder part would lead to other people's files.
    return TRechte::IsUsableName(alias) ? alias : QString();
}

QStringList TRechteRegeln::GroupsOf(const QString& user) const {
    const TRechteAnwender* u = User(user);
    return u ? u->Gruppen : QStringList();
}

QString TRechteRegeln::ListRight(const QString& user, const QString& listName) const {
    return ListRight(user, GroupsOf(user), listName);
}

QString TRechteRegeln::ListRight(const QString& user, const QStringList& groups,
                                 const QString& listName) const {
    QString right = FRights.value(Key(user, listName));
    // The first non-empty right wins and stops the loop; an empty right text counts as none.
    // Example: no own line for "Preise", groups A and B, only B has "Lesen" gives "Lesen", and
    // "@Default" is not asked.
    for (qsizetype i = 0; i < groups.size() && right.isEmpty(); ++i)
        right = FRights.value(Key(u'@' + groups.at(i), listName));
    if (right.isEmpty())
        right = FRights.value(Key(SectionDefault, listName));
    return right;
}

bool TRechteRegeln::IsAdmin(const QString& user) const {
    const TRechteAnwender* u = User(user);
    // An unknown user is not an administrator.
    return u && u->Admin;
}
