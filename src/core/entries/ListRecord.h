#pragma once

#include "entries/StdEntry.h"
#include "util/TextFile.h"

#include <QLatin1StringView>
#include <QStringView>

// The values of one record as the list file stores them; the writer and the comparison of
// versions both take them from here, so they agree on what a stored entry is.
namespace ListRecord {

// Calls `put(key, value)` for the one-line values of a record that follow its label and kind,
// in file order.
template <typename Put> void ForEachValue(const TStdEntry& e, bool rootMode, Put put) {
    if (!rootMode) {
        if (e.Art() == artVerknuepftesProgramm) {
            put(QLatin1StringView("Name    ="), e.SpezString());
        } else {
            if (!e.Name().isEmpty())
                put(QLatin1StringView("Name    ="), e.Name());
            if (e.PathSave())
                put(QLatin1StringView("Pfad    ="), e.Path());
            if (e.Art() == artVerzeichnis && !e.SpezString().isEmpty())
                put(QLatin1StringView("FileList="), e.SpezString());
        }
        if (const TDataSpezEXE* exe = e.Exe(); exe && e.IsProgram()) {
            if (!exe->FStartPar.isEmpty())
                put(QLatin1StringView("StartPar="), exe->FStartPar);
            if (!exe->FStartPfad.isEmpty())
                put(QLatin1StringView("StartDir="), exe->FStartPfad);
        }
        if (const TDataSpezDir* d = e.Dir(); d && e.Art() == artVerzeichnis) {
            const char16_t flags[4] = {
                char16_t(d->FAuswahlDrehen ? u'1' : u'0'), char16_t(d->FIncludeDir ? u'1' : u'0'),
                char16_t(d->FIncludeHidden ? u'1' : u'0'), char16_t(d->FIncludeSystem ? u'1' : u'0')};
            put(QLatin1StringView("FileFilt="), QStringView(flags, 4));
        }
    }
    if (!e.IconName().isEmpty())
        put(QLatin1StringView("IconName="), e.IconName());
}

// Calls `put(line)` for every "Memo" line of the record: a note line holding line ends is
// stored as several lines.
template <typename Put> void ForEachNoteLine(const TStdEntry& e, Put put) {
    for (const QString& line : e.Lines()) {
        if (!line.contains(u'\r') && !line.contains(u'\n')) {
            put(QStringView(line));
            continue;
        }
        for (const QString& part : TextFile::SplitLines(line + QLatin1String("\r\n")))
            put(QStringView(part));
    }
}

} // namespace ListRecord
