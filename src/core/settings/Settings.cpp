/*
 * Reads or writes the user's settings file in one pass, with the direction set by ini.Schreiben.
 * The ReadWrite calls of TQZIniFile either read a value or write the one given. Each section
 * method moves values between the file, FUserPar, Values and the UI through Hooks. On writing, a
 * hook's Get fills Values before the write; on reading, its Set receives what was read.
 * ReadWriteSettings runs every section in a fixed order and then writes the file once, explicitly,
 * so errors end up in the TSettingsResult.
 */
#include "settings/Settings.h"

#include "dialogs/DlgMeldungen.h"
#include "settings/KorSystemPar.h"
#include "settings/SystemIni.h"
#include "settings/UserPar.h"
#include "settings/WindowFit.h"
#include "tree/StdTree.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

const QString Allgemein = QStringLiteral("Allgemein");
const QString Dateiauswahl = QStringLiteral("Dateiauswahl");
const QString Fenster = QStringLiteral("Fenster");
const QString Optionen = QStringLiteral("Optionen");
const QString Suchtexte = QStringLiteral("Suchtexte");
const QString Favoriten = QStringLiteral("Favoriten");
const QString ListenShowSection = QStringLiteral("ListenShow");
const QString StandardFont = QStringLiteral("StandardFont");
const QString Anzahl = QStringLiteral("Anzahl");
const QString ExternalPrefix = QStringLiteral("Externe-Programme_");
constexpr int ToolbarRev = 2000;

// Writing stores the hook's value in `value` first; reading hands the value read to the hook.
template <typename T> void TakeFromHook(const TSettingsHook<T>& hook, bool schreiben, T& value) {
    // Without a Get hook the value already in Values is written, and on the read pass `value` is
    // left for the caller to fill.
    if (schreiben && hook.Get)
        value = hook.Get();
}
// Nothing happens when no Set hook is bound.
template <typename T> void GiveToHook(const TSettingsHook<T>& hook, const T& value) {
    if (hook.Set)
        hook.Set(value);
}

} // namespace

TKorSettings::TKorSettings(TkorSystemPar& systemPar, TUserPar& userPar)
    : FSystemPar(systemPar), FUserPar(userPar) {}

void TKorSettings::BindTree(TStdTree& tree) {
    // Both lambdas capture the tree by reference, so the tree must outlive these hooks or be
    // unbound first.
    Hooks.LastSelect.Get = [&tree] { return tree.GetLastSelect(); };
    Hooks.LastSelect.Set = [&tree](const QString& path) { tree.SetLastSelect(path); };
}

TSettingsResult TKorSettings::ReadWriteSettings(bool Schreiben) {
    TSettingsResult result;
    TQZIniFile ini(FSystemPar.VarFileNameIni, Schreiben);
    // On a read pass the sections still run on whatever was read. On a write pass, the
    // destructor's write is turned off before returning.
    if (ini.ReadFailed()) {
        result.Errors.append(ini.ErrorText());
        if (Schreiben) {
            // A file that could not be read is not written over with half of its content.
            ini.Schreiben = false;
            return result;
        }
    }

    QList<TKeptSection> kept;
    if (Schreiben && FUserPar.FIniVersion != FSystemPar.VarIniVersion) {
        // Another layout: the file is built anew in memory and replaces the old one only once
        // it is written completely.
        FUserPar.FIniVersion = FSystemPar.VarIniVersion;
        // Sections of the external-program table are copied out before Clear, so they survive the
        // new layout even without the launcher hook to rewrite them.
        if (!Hooks.ExternalPrograms)
            for (const QString& section : ini.ReadSections())
                if (section.startsWith(ExternalPrefix, Qt::CaseInsensitive)) {
                    TKeptSection k{section, ini.ReadSection(section), {}};
                    for (const QString& key : std::as_const(k.Keys))
                        k.Values.append(ini.ReadString(section, key, QString()));
                    kept.append(k);
                }
        // FIniVersion is updated before Clear, so General writes the new version into the rebuilt
        // file.
        ini.Clear();
    }

    // The order of the passes is fixed. ExternalPrograms runs last and rewrites the kept sections
    // into the cleared file.
    Toolbars(ini);
    General(ini);
    Window(ini);
    Dialogs(ini);
    Options(ini, result);
    Search(ini);
    Selection(ini);
    Favourites(ini);
    Lists(ini);
    Font(ini);
    ExternalPrograms(ini, kept);

    // The explicit write below is the only one: a failure must be reported, not retried
    // silently by the destructor.
    ini.Schreiben = false;
    // A read pass over an unreadable file never writes back.
    if (ini.ReadFailed())
        return result;
    const QFileInfo file(ini.FileName());
    if (!file.absoluteDir().exists()) {
        // The read pass only adds the external-program table, and not into a missing folder.
        // The write pass creates the settings folder of a user directory chosen in this
        // session, but no more: a user directory that is not there (an unmounted share)
        // must not be made up locally.
        if (!Schreiben)
            return result;
        QDir().mkdir(file.absolutePath());
    }
    // A read pass writes only when a section changed the file. A write pass always writes.
    if (!Schreiben && !ini.Modified())
        return result;
    QString error;
    if (!ini.UpdateFile(&error))
        result.Errors.append(error);
    return result;
}

TSettingsResult TKorSettings::SaveOnShutdown(TDlgMeldungen* report) {
    // Errors from both writes are gathered in `result`, so one dialog can list them all.
    TSettingsResult result = ReadWriteSettings(true);
    // System settings are written only when they were changed in this session.
    if (FSystemPar.VarChangeEigenschaften)
        SystemIni::WriteSystemSettings(FSystemPar, result.Errors);
    if (report && !result.Ok())
        report->StandardMeldung(51,
                                QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r\n") +
                                    result.Errors.join(QStringLiteral("\r\n")),
                                QStringLiteral("Einstellungen nicht gespeichert"));
    return result;
}

QStringList TKorSettings::ReadCountedList(const TQZIniFile& ini, const QString& section, int limit) {
    const int count = ini.ReadInteger(section, Anzahl, 0);
    // Walk the keys that are there rather than up to "Anzahl", which may be anything.
    QList<std::pair<int, QString>> items;
    for (const QString& key : ini.ReadSection(section)) {
        bool ok = false;
        const int i = key.toInt(&ok);
        // Only canonical keys from 0 to Anzahl-1 count. With Anzahl=3, keys "0", "2", "01", "5"
        // and "x" give 0 and 2; "01" fails the round trip, "5" is out of range, and "x" is not a
        // number.
        if (!ok || i < 0 || i >= count || QString::number(i) != key)
            continue;
        const QString value = ini.ReadString(section, key, QString());
        if (!value.isEmpty())
            items.append({i, value});
    }
    // Sorted by index, so gaps close up: entries 0 and 2 become the first and second items.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList result;
    for (const auto& item : std::as_const(items)) {
        // A negative limit reads every valid entry; otherwise reading stops after `limit` items.
        if (limit >= 0 && result.size() >= limit)
            break;
        result.append(item.second);
    }
    return result;
}

void TKorSettings::WriteCountedList(TQZIniFile& ini, const QString& section, const QStringList& items) {
    // Writes Anzahl and then keys 0 to n-1. Existing keys above n are not removed, which is why
    // readers stop at Anzahl.
    ini.WriteInteger(section, Anzahl, int(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        ini.WriteString(section, QString::number(i), items[i]);
}

bool TKorSettings::ReadToolbarPosition(const TQZIniFile& ini, const QString& name,
                                       TToolbarPosition& position) {
    const QString s = ToolbarSection(name);
    // A section whose Rev differs from ToolbarRev is ignored, and `position` is left unchanged.
    if (ini.ReadInteger(s, QStringLiteral("Rev"), 0) != ToolbarRev)
        return false;
    // Each value missing from the file falls back to the default of a fresh TToolbarPosition.
    TToolbarPosition p;
    p.Name = name;
    p.Visible = ini.ReadBool(s, QStringLiteral("Visible"), p.Visible);
    p.DockedTo = ini.ReadString(s, QStringLiteral("DockedTo"), p.DockedTo);
    p.LastDock = ini.ReadString(s, QStringLiteral("LastDock"), p.LastDock);
    p.DockRow = ini.ReadInteger(s, QStringLiteral("DockRow"), p.DockRow);
    p.DockPos = ini.ReadInteger(s, QStringLiteral("DockPos"), p.DockPos);
    p.FloatLeft = ini.ReadInteger(s, QStringLiteral("FloatLeft"), p.FloatLeft);
    p.FloatTop = ini.ReadInteger(s, QStringLiteral("FloatTop"), p.FloatTop);
    p.DisplayMode = ini.ReadInteger(s, QStringLiteral("DisplayMode"), p.DisplayMode);
    p.DPI = ini.ReadInteger(s, QStringLiteral("DPI"), p.DPI);
    p.FloatRightX = ini.ReadInteger(s, QStringLiteral("FloatRightX"), p.FloatRightX);
    position = p;
    return true;
}

void TKorSettings::WriteToolbarPosition(TQZIniFile& ini, const TToolbarPosition& p) {
    const QString s = ToolbarSection(p.Name);
    // Rev is written each time, so the position is read back on the next start.
    ini.WriteInteger(s, QStringLiteral("Rev"), ToolbarRev);
    ini.WriteBool(s, QStringLiteral("Visible"), p.Visible);
    ini.WriteString(s, QStringLiteral("DockedTo"), p.DockedTo);
    ini.WriteString(s, QStringLiteral("LastDock"), p.LastDock);
    ini.WriteInteger(s, QStringLiteral("DockRow"), p.DockRow);
    ini.WriteInteger(s, QStringLiteral("DockPos"), p.DockPos);
    ini.WriteInteger(s, QStringLiteral("FloatLeft"), p.FloatLeft);
    ini.WriteInteger(s, QStringLiteral("FloatTop"), p.FloatTop);
    ini.WriteInteger(s, QStringLiteral("DisplayMode"), p.DisplayMode);
    ini.WriteInteger(s, QStringLiteral("DPI"), p.DPI);
    ini.WriteInteger(s, QStringLiteral("FloatRightX"), p.FloatRightX);
}

void TKorSettings::Toolbars(TQZIniFile& ini) {
    TakeFromHook(Hooks.Toolbars, ini.Schreiben, Values.Toolbars);
    if (ini.Schreiben) {
        for (const TToolbarPosition& p : std::as_const(Values.Toolbars))
            WriteToolbarPosition(ini, p);
        return;
    }
    // Every toolbar with a valid section takes its stored position; the others keep theirs.
    QList<TToolbarPosition> read;
    // mid(8) strips the 8-character "ToolBar-" prefix, which is matched without regard to case.
    for (const QString& section : ini.ReadSections()) {
        if (!section.startsWith(QStringLiteral("ToolBar-"), Qt::CaseInsensitive))
            continue;
        TToolbarPosition p;
        if (!ReadToolbarPosition(ini, section.mid(8), p))
            continue;
        read.append(p);
        // A toolbar already in Values is replaced in place, matched without regard to case; an
        // unknown one is appended.
        const auto it = std::find_if(Values.Toolbars.begin(), Values.Toolbars.end(), [&](const auto& t) {
            return t.Name.compare(p.Name, Qt::CaseInsensitive) == 0;
        });
        if (it != Values.Toolbars.end())
            *it = p;
        else
            Values.Toolbars.append(p);
    }
    // The hook gets only the positions read from the file, not the merged list.
    GiveToHook(Hooks.Toolbars, read);
}

void TKorSettings::General(TQZIniFile& ini) {
    TUserPar& u = FUserPar;
    // A write pass writes FIniVersion as ReadWriteSettings has just set it, so the next start
    // recognizes the layout.
    u.FIniVersion = ini.ReadWriteInteger(Allgemein, QStringLiteral("Ini-Version"), 0, u.FIniVersion);
    u.FHotKey = ini.ReadWriteInteger(Allgemein, QStringLiteral("Hotkey"), 0, u.FHotKey);
    u.FDarstellung = ini.ReadWriteString(Allgemein, QStringLiteral("Darstellung"), QString(), u.FDarstellung);
    // The image size is read before the image lists exist, long before this pass.
    if (ini.Schreiben)
        ini.WriteInteger(Allgemein, QStringLiteral("ImageSize"), u.FImageSize);
    // Written only when set, so that a value set by hand survives.
    if (!ini.Schreiben)
        u.FSimsalabim = ini.ReadBool(Allgemein, QStringLiteral("Simsalabim"), false);
    else if (u.FSimsalabim)
        ini.WriteBool(Allgemein, QStringLiteral("Simsalabim"), true);

    u.FDocumentPfad = ini.ReadWriteString(Dateiauswahl, QStringLiteral("Pfad"), QString(), u.FDocumentPfad);
    u.FDocumentName = ini.ReadWriteString(Dateiauswahl, QStringLiteral("Name"), QString(), u.FDocumentName);
}

// The write pass takes the bounds and memo height from the hooks, then writes them and returns.
// The read pass goes on to fit them to the screen.
void TKorSettings::Window(TQZIniFile& ini) {
    const TWindowHooks& h = Hooks.Window;
    TakeFromHook(h.Bounds, ini.Schreiben, Values.WindowBounds);
    TakeFromHook(h.MemoHeight, ini.Schreiben, Values.MemoHeight);
    const QRect& b = Values.WindowBounds;
    // Missing keys give 100 for left and top and 0 for width and height, which FitWindowBounds
    // then adjusts.
    const int left = ini.ReadWriteInteger(Fenster, QStringLiteral("Left"), 100, b.x());
    const int top = ini.ReadWriteInteger(Fenster, QStringLiteral("Top"), 100, b.y());
    const int width = ini.ReadWriteInteger(Fenster, QStringLiteral("Width"), 0, b.width());
    const int height = ini.ReadWriteInteger(Fenster, QStringLiteral("Height"), 0, b.height());
    const int memo = ini.ReadWriteInteger(Fenster, QStringLiteral("MemoHeight"), 0, Values.MemoHeight);
    if (ini.Schreiben)
        return;

    // Pending UI events are handled before the work areas are measured and again after the window
    // has moved.
    if (h.ProcessMessages)
        h.ProcessMessages();
    const WindowFit::TStoredBounds stored{left, top, width, height};
    // Without the WorkAreas hook the work area is an empty rectangle, and the stored bounds are
    // fitted against that.
    const QRect workArea = h.WorkAreas ? WindowFit::ChooseWorkArea(stored, h.WorkAreas()) : QRect();
    Values.WindowBounds = WindowFit::FitWindowBounds(stored, workArea);
    GiveToHook(h.Bounds, Values.WindowBounds);
    // Without TreePageHeight the stored memo height is used as it is.
    Values.MemoHeight = h.TreePageHeight ? WindowFit::FitMemoHeight(memo, h.TreePageHeight()) : memo;
    GiveToHook(h.MemoHeight, Values.MemoHeight);
    if (h.ProcessMessages)
        h.ProcessMessages();
}

void TKorSettings::Dialogs(TQZIniFile& ini) {
    TUserPar& u = FUserPar;
    const QString options = QStringLiteral("Fenster-Optionen");
    // Rectangles are read or written as a whole section by ReadWriteRect.
    u.FWindowOption = ini.ReadWriteRect(options, u.FWindowOption);
    u.SetVisibleOptionGroupNames(ini.ReadWriteString(options, QStringLiteral("OpenSection"), QString(),
                                                     u.GetVisibleOptionGroupNames()));
    u.FWindowProperty = ini.ReadWriteRect(QStringLiteral("Fenster-Eigenschaften"), u.FWindowProperty);

    const QString open = QStringLiteral("Fenster-OpenDialog");
    TakeFromHook(Hooks.OpenDialogSize, ini.Schreiben, Values.OpenDialogSize);
    const int width = ini.ReadWriteInteger(open, QStringLiteral("Width"), 300, Values.OpenDialogSize.width());
    const int height =
        ini.ReadWriteInteger(open, QStringLiteral("Height"), 200, Values.OpenDialogSize.height());
    if (!ini.Schreiben) {
        // Only the read pass fits the size. Values missing from the file fall back to 300 by 200
        // before fitting.
        Values.OpenDialogSize = WindowFit::FitOpenDialogSize(QSize(width, height));
        GiveToHook(Hooks.OpenDialogSize, Values.OpenDialogSize);
    }

    const QString programme = QStringLiteral("Programme");
    const QString extList = QStringLiteral("EditorExtList");
    if (ini.Schreiben)
        ini.WriteString(programme, extList, u.GetEditorExtStr());
    else
        u.SetEditorExtStr(ini.ReadString(programme, extList, QString()));
}

void TKorSettings::Options(TQZIniFile& ini, TSettingsResult& result) {
    TUserPar& u = FUserPar;
    // On a read pass the file's value replaces `field`, falling back to `defaultValue`. On a write
    // pass `field` is written unchanged.
    const auto option = [&](const char* key, bool defaultValue, bool& field) {
        field = ini.ReadWriteBoolean(Optionen, QLatin1String(key), defaultValue, field);
    };
    option("Automatisches Speichern der Standardlisten", false, u.FAutoSaveList);
    option("Verschieben bestaetigen", true, u.FAskForMove);
    option("DOS-Fenster oeffnen im Kontextmenue", true, u.FShowCmd);
    option("Neue Eintraege ohne Extention", true, u.FBezNoExt);
    // Read into a local variable, because autostart is set through SetAutoStart rather than by
    // assigning a field.
    const bool autoStart = ini.ReadWriteBoolean(Optionen, QStringLiteral("Autostart"), false, u.AutoStart());
    if (!ini.Schreiben) {
        QString error;
        // A failed change adds a message to the result, and a generic one when SetAutoStart gives
        // no text.
        if (!u.SetAutoStart(autoStart, &error))
            result.Errors.append(
                error.isEmpty() ? QStringLiteral("Der Autostart konnte nicht geändert werden.") : error);
    }
    option("Favoriten exklusive oeffnen", false, u.FOpenFavoritExclusive);
    // These options use their current value as the default, so a missing key leaves the field as
    // it was.
    option("Minimize to TNA", u.FMiniToTray, u.FMiniToTray);
    option("Ausfuehren als im Kontextmenue", u.FShowRunAs, u.FShowRunAs);
    option("Nicht registrierte Dateien im Editor oeffnen", u.FNotRegisterFiles, u.FNotRegisterFiles);

    // The search bar is always shown; its stored visibility is only remembered.
    if (ini.Schreiben && Hooks.SearchBarVisible)
        u.FShowSearch = Hooks.SearchBarVisible();
    option("Suche anzeigen", false, u.FShowSearch);

    TakeFromHook(Hooks.NotesToolbarVisible, ini.Schreiben, Values.NotesToolbarVisible);
    option("Notes-Toolbar anzeigen", true, Values.NotesToolbarVisible);
    if (!ini.Schreiben)
        GiveToHook(Hooks.NotesToolbarVisible, Values.NotesToolbarVisible);

    TakeFromHook(Hooks.SearchInTexts, ini.Schreiben, Values.SearchInTexts);
    option("Suche in Texten", true, Values.SearchInTexts);
    if (!ini.Schreiben)
        GiveToHook(Hooks.SearchInTexts, Values.SearchInTexts);
}

void TKorSettings::Search(TQZIniFile& ini) {
    TakeFromHook(Hooks.SearchHistory, ini.Schreiben, Values.SearchHistory);
    if (ini.Schreiben) {
        // Keys of a former longer history stay behind; "Anzahl" tells what counts.
        WriteCountedList(ini, Suchtexte, Values.SearchHistory.mid(0, SearchHistoryLimit));
        return;
    }
    Values.SearchHistory = ReadCountedList(ini, Suchtexte, SearchHistoryLimit);
    GiveToHook(Hooks.SearchHistory, Values.SearchHistory);
}

void TKorSettings::Selection(TQZIniFile& ini) {
    if (!ini.Schreiben && Hooks.SelectionChanged)
        Hooks.SelectionChanged();
    TakeFromHook(Hooks.LastSelect, ini.Schreiben, Values.LastSelect);
    Values.LastSelect =
        ini.ReadWriteString(Dateiauswahl, QStringLiteral("Letzter Aufruf"), QString(), Values.LastSelect);
    if (!ini.Schreiben && !Values.LastSelect.isEmpty())
        GiveToHook(Hooks.LastSelect, Values.LastSelect);
}

void TKorSettings::Favourites(TQZIniFile& ini) {
    TakeFromHook(Hooks.Favoriten, ini.Schreiben, Values.Favoriten);
    if (ini.Schreiben) {
        // The section is erased first, so no key of a longer former list stays behind.
        ini.EraseSection(Favoriten);
        WriteCountedList(ini, Favoriten, Values.Favoriten);
        return;
    }
    Values.Favoriten = ReadCountedList(ini, Favoriten);
    GiveToHook(Hooks.Favoriten, Values.Favoriten);
}

void TKorSettings::Lists(TQZIniFile& ini) {
    if (!ini.Schreiben) {
        // Read by the rights scan; kept here so that the write pass can do without the menu.
        // The keys were written from the last menu item to the first.
        Values.ListenShow.clear();
        // prepend reverses the file order back into menu order, undoing the reversed write below.
        for (const QString& key : ini.ReadSection(ListenShowSection))
            Values.ListenShow.prepend({key, ini.ReadBool(ListenShowSection, key, true)});
        return;
    }
    if (Hooks.ListenShow)
        Values.ListenShow = Hooks.ListenShow();
    // Erased first, so entries for lists that are gone do not remain in the section.
    ini.EraseSection(ListenShowSection);
    // Written from the last item to the first, matching what the read pass expects.
    for (auto it = Values.ListenShow.crbegin(); it != Values.ListenShow.crend(); ++it)
        ini.WriteBool(ListenShowSection, it->Name, it->Shown);
}

void TKorSettings::Font(TQZIniFile& ini) {
    TStandardFont font = Values.StandardFont;
    if (ini.Schreiben) {
        if (Hooks.StandardFont.Get)
            font = Hooks.StandardFont.Get();
    } else {
        // Without the section the font keeps its current value, and the hook is not called.
        if (!ini.SectionExists(StandardFont))
            return;
        // What the file does not store, such as the character set, comes from the editor.
        if (Hooks.NotesEditorFont)
            font = Hooks.NotesEditorFont();
    }
    // When a key is missing, these defaults apply: "MS Sans Serif", color 0, height -11, and the
    // font's current style.
    font.Name =
        ini.ReadWriteString(StandardFont, QStringLiteral("Name"), QStringLiteral("MS Sans Serif"), font.Name);
    font.Color = ini.ReadWriteInteger(StandardFont, QStringLiteral("Color"), 0, font.Color);
    font.Height = ini.ReadWriteInteger(StandardFont, QStringLiteral("Height"), -11, font.Height);
    font.Style = ini.ReadWriteFontStyle(StandardFont, QStringLiteral("Style"), font.Style, font.Style);
    Values.StandardFont = font;
    if (!ini.Schreiben)
        GiveToHook(Hooks.StandardFont, font);
}

void TKorSettings::ExternalPrograms(TQZIniFile& ini, const QList<TKeptSection>& kept) {
    // With the hook bound, the hook reads or writes the table itself, and `kept` is ignored.
    if (Hooks.ExternalPrograms) {
        Hooks.ExternalPrograms(ini);
        return;
    }
    // Without the launcher the table is carried over as it was.
    for (const TKeptSection& k : kept)
        for (qsizetype i = 0; i < k.Keys.size(); ++i)
            ini.WriteString(k.Name, k.Keys[i], k.Values[i]);
}
