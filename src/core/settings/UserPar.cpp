/*
 * Gives the user settings their behaviour beyond plain fields. It keeps the autostart option in
 * step with the IAutoStart service. It stores the editor patterns sorted and without
 * case-insensitive duplicates, with a "|" text form. It matches file names against those patterns
 * with wildcards, and turns the visible option groups into text and back.
 */
#include "settings/UserPar.h"

#include "services/AutoStart.h"

#include <algorithm>
#include <array>

namespace {

struct TGroupName {
    TOptionGroup Group;
    const char* Name;
};
// The table's order fixes the order in which GetVisibleOptionGroupNames writes the names.
constexpr std::array<TGroupName, 4> GroupNames{{{og_UserAllgemein, "og_UserAllgemein"},
                                                {og_UserApps, "og_UserApps"},
                                                {og_SysAllgemein, "og_SysAllgemein"},
                                                {og_SysListen, "og_SysListen"}}};

// Inserts into a list sorted without regard to case; an equal item is not added again.
void AddSorted(QStringList& list, const QString& item) {
    const auto less = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    // The binary search relies on the list being sorted by the same comparison, which holds
    // because SetEditorExtList fills it only through this function. For example, inserting "*.TXT"
    // into ["*.c", "*.txt"] finds the equal item and adds nothing.
    const auto it = std::lower_bound(list.begin(), list.end(), item, less);
    if (it != list.end() && it->compare(item, Qt::CaseInsensitive) == 0)
        return;
    list.insert(it, item);
}

} // namespace

TUserPar::TUserPar(IAutoStart* autoStart) : FAutoStart(autoStart) {}

bool TUserPar::SetAutoStart(bool Value, QString* error) {
    // An unchanged option returns early, so the service is not asked again.
    if (Value == FRegAutoStart)
        return true;
    FRegAutoStart = Value;
    // Without a service the new value is only remembered and counts as success.
    if (!FAutoStart)
        return true;
    // The actual registration decides. Enabling while already registered, or disabling while none
    // exists, touches nothing.
    const bool registered = FAutoStart->IsEnabled();
    if (registered && !Value)
        return FAutoStart->Disable(error);
    if (!registered && Value)
        return FAutoStart->Enable(error);
    return true;
}

void TUserPar::SetEditorExtList(const QStringList& Value) {
    FEditorExtList.clear();
    for (const QString& line : Value)
        if (!line.isEmpty())
            AddSorted(FEditorExtList, line);
}

QString TUserPar::GetEditorExtStr() const {
    return FEditorExtList.join(u'|');
}

void TUserPar::SetEditorExtStr(const QString& Value) {
    if (Value.isEmpty())
        return;
    QStringList pieces;
    for (const QString& piece : Value.toUpper().split(u'|', Qt::SkipEmptyParts))
        pieces.append(FIniVersion <= 3 ? u'*' + piece : piece);
    SetEditorExtList(pieces);
}

bool TUserPar::CheckEditorExt(const QString& Name) const {
    // Only a dot after the last "/" counts as an extension, so "dir.x/file" has none and matches
    // "*.".
    const bool hasExt = Name.lastIndexOf(u'.') > Name.lastIndexOf(u'/');
    for (const QString& pattern : FEditorExtList) {
        if (!hasExt && pattern == QLatin1String("*."))
            return true;
        if (WildcardMatch(Name, pattern))
            return true;
    }
    return false;
}

bool TUserPar::WildcardMatch(const QString& Text, const QString& Pattern) {
    const QString t = Text.toUpper();
    const QString p = Pattern.toUpper();
    // Matching is greedy with backtracking to the last "*": `star` is that star's position in the
    // pattern, and `resume` is the text position it has swallowed up to.
    qsizetype ti = 0, pi = 0;
    qsizetype star = -1, resume = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            resume = ti;
        } else if (pi < p.size() && (p[pi] == u'?' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (star >= 0) {
            // Let the last "*" swallow one character more and try again.
            pi = star + 1;
            // For example, "*B" against "AB": the star is recorded with resume 0, "B" fails
            // against "A", resume becomes 1, and "B" then matches "B".
            ti = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "A*" matches "A".
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

QString TUserPar::GetVisibleOptionGroupNames() const {
    QStringList names;
    for (const TGroupName& g : GroupNames)
        if (FVisibleOptionGroup.testFlag(g.Group))
            names.append(QLatin1String(g.Name));
    return names.join(u',');
}

void TUserPar::SetVisibleOptionGroupNames(const QString& Value) {
    TOptionGroups groups;
    // Names must match exactly after trimming. An empty Value yields no known name, so every group
    // becomes hidden.
    for (const QString& piece : Value.split(u',')) {
        const QString name = piece.trimmed();
        for (const TGroupName& g : GroupNames)
            if (name == QLatin1String(g.Name))
                groups |= g.Group;
    }
    FVisibleOptionGroup = groups;
}
