// The user settings applied while the program runs, and the announcement of what changed.
#include "LauncherFixture.h"
#include "TestFiles.h"

#include "services/AutoStart.h"
#include "settings/QZIniFile.h"
#include "settings/Themes.h"
#include "settings/UserOptions.h"
#include "settings/UserPar.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// An autostart registration that can be told to fail.
class TFakeAutoStart final : public IAutoStart {
public:
    // IsEnabled answers from Registered, and a successful Enable or Disable sets it, so after
    // ApplyUserSettings the fixture shows whether registration was asked for.
    bool Registered = false;
    // When set, Enable and Disable leave Registered as it is, return false and put a fixed German
    // message in *error; failuresAreReportedValuesTaken expects that message word for word.
    bool Fails = false;
    bool IsEnabled() const override { return Registered; }
    bool Enable(QString* error) override { return Change(true, error); }
    bool Disable(QString* error) override { return Change(false, error); }

private:
    bool Change(bool value, QString* error) {
        if (Fails) {
            *error = QStringLiteral("Die Autostart-Datei kann nicht geschrieben werden.");
            return false;
        }
        Registered = value;
        return true;
    }
};

// Members are built in declaration order, so UserPar has the fake autostart, and Apply has UserPar
// and Themes, before the constructor hands Apply the launcher of TLauncherFixture. Current reads
// the options back from all three, which lets a test compare what it applied with what is held
// afterwards.
struct TFixture : TLauncherFixture {
    TFakeAutoStart AutoStart;
    TUserPar UserPar{&AutoStart};
    TThemes Themes;
    TSettingsApply Apply{UserPar, Themes};
    TFixture() { Apply.SetLauncher(&Launcher()); }
    TUserOptions Current() const { return TUserOptions::Of(UserPar, Themes, Apply.Launcher()); }
};

} // namespace

class TestUserOptions : public QObject {
    Q_OBJECT
private slots:
    void valuesOfTheSettings();
    void applyAnnouncesWhatChanged_data();
    void applyAnnouncesWhatChanged();
    void externalProgramsAreWrittenAtOnce();
    void failuresAreReportedValuesTaken();
};

// Sets raw fields and checks how TUserOptions::Of reads them. NoMoveQuestion is the inverse of
// FAskForMove, and ShowCmd keeps its default of true. The style name comes back as "Carbon", an
// image size of 20 comes back as 16, and the editor patterns come back sorted.
void TestUserOptions::valuesOfTheSettings() {
    TFixture f;
    f.UserPar.FAskForMove = false;
    f.UserPar.FShowRunAs = true;
    // The expected 0x4041 is 0x14041 without the bit above the low 16.
    f.UserPar.FHotKey = 0x14041; // high bits are no part of the key
    f.UserPar.FDarstellung = "carbon";
    f.UserPar.FImageSize = 20;
    f.UserPar.SetEditorExtList({"*.TXT", "*.LOG"});
    const TUserOptions o = f.Current();
    QVERIFY(o.Par[TUserOptions::NoMoveQuestion]);
    QVERIFY(o.Par[TUserOptions::ShowRunAs]);
    QVERIFY(o.Par[TUserOptions::ShowCmd]);
    QVERIFY(!o.Par[TUserOptions::AutoStart]);
    QCOMPARE(o.HotKey, 0x4041);
    QCOMPARE(o.Darstellung, QString("Carbon"));
    QCOMPARE(o.ImageSize, 16);
    QCOMPARE(o.EditorPatterns, QStringList({"*.LOG", "*.TXT"}));
    QVERIFY(o.HasPgm);
    // Pgm[0] is the launcher's editor entry.
    QCOMPARE(o.Pgm[0], f.Launcher().Pgm(TPgmExtern::Editor));
}

// Each row names one switch case in applyAnnouncesWhatChanged and the flags ApplyUserSettings must
// report for it. The autostart option also reports Options, and a change of patterns reports only
// Options.
void TestUserOptions::applyAnnouncesWhatChanged_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("expected");
    QTest::newRow("nichts") << 0 << 0;
    QTest::newRow("Option") << 1 << int(TSettingsChange::Options);
    QTest::newRow("Autostart") << 2 << int(TSettingsChange::Options | TSettingsChange::AutoStart);
    QTest::newRow("Hotkey") << 3 << int(TSettingsChange::HotKey);
    QTest::newRow("Darstellung") << 4 << int(TSettingsChange::Darstellung);
    QTest::newRow("Icongroesse") << 5 << int(TSettingsChange::ImageSize);
    QTest::newRow("Editor") << 6 << int(TSettingsChange::ExternalPrograms);
    QTest::newRow("Muster") << 7 << int(TSettingsChange::Options);
}

void TestUserOptions::applyAnnouncesWhatChanged() {
    QFETCH(int, change);
    QFETCH(int, expected);
    TFixture f;
    TUserOptions o = f.Current();
    // No case handles 0, so the "nichts" row applies the options unchanged and must report no
    // flags.
    switch (change) {
    case 1:
        o.Par[TUserOptions::NoMoveQuestion] = true;
        break;
    case 2:
        o.Par[TUserOptions::AutoStart] = true;
        break;
    case 3:
        // 0x6000 | 'K' gives 0x604B.
        o.HotKey = 0x6000 | 'K';
        break;
    case 4:
        o.Darstellung = "Carbon";
        break;
    case 5:
        o.ImageSize = 24;
        break;
    case 6:
        o.Pgm[0].Name = "Mein Editor";
        break;
    case 7:
        // The list holds a blank entry and one with spaces around it; the check below expects the
        // blank dropped and the other trimmed to "*.txt".
        o.EditorPatterns = {"*.md", "  ", " *.txt "};
        break;
    }
    // The spy is attached before applying, so any emission during ApplyUserSettings would be
    // counted.
    QSignalSpy spy(&f.Apply, &TSettingsApply::Changed);
    const TSettingsChanges what = f.Apply.ApplyUserSettings(o);
    QCOMPARE(int(what), expected);
    // Announced once everything is applied, by whoever applied it.
    QCOMPARE(spy.count(), 0);
    f.Apply.Announce(what);
    // Announce emits Changed once for a non-empty set and not at all for the empty set of the
    // "nichts" row.
    QCOMPARE(spy.count(), expected ? 1 : 0);
    // The settings hold what was applied.
    TUserOptions now = f.Current();
    // The stored patterns differ from the entered ones, so they are checked on their own and o's
    // list is copied over. That lets the whole-object comparison cover every other field.
    if (change == 7) {
        QCOMPARE(now.EditorPatterns, QStringList({"*.md", "*.txt"}));
        // README.MD matches "*.md" because matching ignores case.
        QVERIFY(f.UserPar.CheckEditorExt("README.MD"));
        now.EditorPatterns = o.EditorPatterns;
    }
    QCOMPARE(now, o);
    // Registration happened only for the autostart row, and FAskForMove turned false only for the
    // option row.
    QCOMPARE(f.AutoStart.Registered, change == 2);
    QCOMPARE(f.UserPar.FAskForMove, change != 1);
}

// ApplyUserSettings writes the external programs to the ini file itself, with no separate save
// step; the section name ends in the program's first field.
void TestUserOptions::externalProgramsAreWrittenAtOnce() {
    TFixture f;
    TUserOptions o = f.Current();
    o.Pgm[2] = {"COMMAND", "/usr/bin/xterm", "XTerm", "-e", ""};
    f.Apply.ApplyUserSettings(o);
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::Command).Pfad, QString("/usr/bin/xterm"));
    const TQZIniFile ini(f.Ini, false);
    QCOMPARE(ini.ReadString("Externe-Programme_COMMAND", "Pfad", {}), QString("/usr/bin/xterm"));
    QCOMPARE(ini.ReadString("Externe-Programme_COMMAND", "Name", {}), QString("XTerm"));
    // The next start reads them.
    f.Recreate();
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::Command).Name, QString("XTerm"));
}

// Two failures happen in one apply: the fake autostart refuses, and the ini path is turned into a
// folder so that writing the programs fails. Both messages are collected in that order, and the
// values are still taken in memory: ExternalPrograms is reported, the autostart wish is on, and
// the launcher holds the new editor name.
void TestUserOptions::failuresAreReportedValuesTaken() {
    TFixture f;
    f.AutoStart.Fails = true;
    TUserOptions o = f.Current();
    o.Par[TUserOptions::AutoStart] = true;
    o.Pgm[0].Name = "Anders";
    // The settings file cannot be written: it is a folder.
    QVERIFY(QFile::remove(f.Ini) || !QFileInfo::exists(f.Ini));
    QVERIFY(QDir().mkpath(f.Ini));
    QStringList errors;
    const TSettingsChanges what = f.Apply.ApplyUserSettings(o, &errors);
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(0), QString("Die Autostart-Datei kann nicht geschrieben werden."));
    // The path stands on its own line between CR-LF breaks.
    QCOMPARE(errors.at(1), "Die externen Programme konnten nicht in\r\n" + f.Ini + "\r\ngespeichert werden.");
    QVERIFY(what.testFlag(TSettingsChange::ExternalPrograms));
    QVERIFY(f.UserPar.AutoStart());
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::Editor).Name, QString("Anders"));
}

QTEST_GUILESS_MAIN(TestUserOptions)
#include "tst_useroptions.moc"
