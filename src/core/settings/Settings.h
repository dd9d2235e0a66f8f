#pragma once

#include "settings/SettingsValues.h"

#include <QString>
#include <QStringList>

class TDlgMeldungen;
class TkorSystemPar;
class TStdTree;
class TUserPar;

// Outcome of a settings pass: German texts of what went wrong, empty when all went well.
struct TSettingsResult {
    QStringList Errors;
    bool Ok() const { return Errors.isEmpty(); }
};

// The user settings file of the current user (`VarFileNameIni`): one routine reads it at
// start-up and writes it at shutdown, key by key in the same order.
class TKorSettings {
public:
    TKorSettings(TkorSystemPar& systemPar, TUserPar& userPar);

    TkorSystemPar& SystemPar() const { return FSystemPar; }
    TUserPar& UserPar() const { return FUserPar; }

    TSettingsHooks Hooks;
    TSettingsValues Values;

    // "Letzter Aufruf" follows the selection of this tree.
    void BindTree(TStdTree& tree);

    // Reads (false) or writes (true) every user setting. The write pass replaces the file in
    // one step, so a failure leaves the old file as it was; a file of another layout version
    // is written from scratch. The read pass writes only the external-program table.
    TSettingsResult ReadWriteSettings(bool Schreiben);

    // The close query's settings step: the write pass, then System.INI and Anwender.INI when
    // the system settings were changed. With `report`, failures are shown in one dialog; the
    // program closes either way.
    TSettingsResult SaveOnShutdown(TDlgMeldungen* report);

    // Most search texts the search box keeps.
    static constexpr int SearchHistoryLimit = 10;

    // The texts under "0", "1", … below "Anzahl" in key order; missing and empty ones are
    // skipped, at most `limit` (-1: all).
    static QStringList ReadCountedList(const TQZIniFile& ini, const QString& section, int limit = -1);
    static void WriteCountedList(TQZIniFile& ini, const QString& section, const QStringList& items);

    // The section of a toolbar, and its positions; a section with another "Rev" than 2000 is
    // no position (false).
    static QString ToolbarSection(const QString& name) { return QStringLiteral("ToolBar-") + name; }
    static bool ReadToolbarPosition(const TQZIniFile& ini, const QString& name, TToolbarPosition& position);
    static void WriteToolbarPosition(TQZIniFile& ini, const TToolbarPosition& position);

private:
    // A section kept across a layout upgrade while no part writes it.
    struct TKeptSection {
        QString Name;
        QStringList Keys;
        QStringList Values;
    };

    void Toolbars(TQZIniFile& ini);
    void General(TQZIniFile& ini);
    void Window(TQZIniFile& ini);
    void Dialogs(TQZIniFile& ini);
    void Options(TQZIniFile& ini, TSettingsResult& result);
    void Search(TQZIniFile& ini);
    void Selection(TQZIniFile& ini);
    void Favourites(TQZIniFile& ini);
    void Lists(TQZIniFile& ini);
    void Font(TQZIniFile& ini);
    void ExternalPrograms(TQZIniFile& ini, const QList<TKeptSection>& kept);

    TkorSystemPar& FSystemPar;
    TUserPar& FUserPar;
};
