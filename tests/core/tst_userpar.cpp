/*
 * Checks TUserPar on its own: the defaults of a fresh object, how editor extension text is parsed,
 * normalised and matched against file names, the wildcard matcher, the names of the visible option
 * groups, and when autostart registration is asked for. TFakeAutoStart records each Enable and
 * Disable call in order, so the autostart rows can check exactly which requests SetAutoStart
 * makes. Each _data function feeds rows to the slot of the same name by the QtTest convention, and
 * every row is one case run on a fresh TUserPar.
 */
#include "services/AutoStart.h"
#include "settings/UserPar.h"

#include <QtTest>

namespace {

// Records what the settings ask of the autostart registration.
class TFakeAutoStart final : public IAutoStart {
public:
    // IsEnabled reports Registered; Enable sets it true and Disable sets it false.
    bool Registered = false;
    bool Fails = false;
    // Every Enable and Disable call appends its name in order, so autoStart can compare the exact
    // requests made.
    QStringList Calls;

    bool IsEnabled() const override { return Registered; }
    bool Enable(QString* error) override {
        Calls.append("Enable");
        // Only Enable can fail; Disable always succeeds and clears Registered.
        if (Fails) {
            *error = "kaputt";
            return false;
        }
        Registered = true;
        return true;
    }
    bool Disable(QString* error) override {
        Calls.append("Disable");
        Registered = false;
        return true;
    }
};

} // namespace

class TestUserPar : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void editorExtStr_data();
    void editorExtStr();
    void editorExtListKeepsNonEmptyLines();
    void checkEditorExt_data();
    void checkEditorExt();
    void wildcardMatch_data();
    void wildcardMatch();
    void visibleOptionGroupNames_data();
    void visibleOptionGroupNames();
    void autoStart_data();
    void autoStart();
    void autoStartFailureIsReported();
};

// A TUserPar built without an autostart object; AutoStart() is false and the editor list is empty
// until something is set.
void TestUserPar::defaults() {
    const TUserPar p;
    QCOMPARE(p.AutoStart(), false);
    QCOMPARE(p.FAskForMove, true);
    QCOMPARE(p.FShowCmd, true);
    QCOMPARE(p.FShowRunAs, false);
    QCOMPARE(p.FNotRegisterFiles, false);
    QCOMPARE(p.FMiniToTray, false);
    QCOMPARE(p.FBezNoExt, true);
    QCOMPARE(p.FWartung, true);
    QCOMPARE(p.FAutoSaveList, false);
    QCOMPARE(p.FSimsalabim, false);
    QCOMPARE(p.FOpenFavoritExclusive, false);
    QCOMPARE(p.FShowSearch, false);
    QCOMPARE(p.FImageSize, 16);
    QCOMPARE(p.FIniVersion, 0);
    QVERIFY(p.FDocumentPfad.isEmpty());
    QVERIFY(p.FDocumentName.isEmpty());
    QCOMPARE(p.FWindowOption, QRect(140, 140, 400, 400));
    QCOMPARE(p.FWindowProperty, QRect(120, 120, 497, 280));
    QVERIFY(p.EditorExtList().isEmpty());
    QCOMPARE(p.GetEditorExtStr(), QString());
    QCOMPARE(p.FHotKey, 0);
    QCOMPARE(p.FIsDarkMode, false);
    QCOMPARE(p.FDarstellung, QString("Windowseinstellung"));
    QCOMPARE(p.FVisibleOptionGroup, og_UserAllgemein | og_UserApps);
}

// Rows run SetEditorExtStr twice: first with before at version 14, then with value at the row's
// FIniVersion. At versions 3 and 0 a bare ".txt" is widened to "*.TXT"; at 14 it stays bare. In
// every row entries come back upper-cased, sorted and joined by '|', with empty pieces and
// case-insensitive duplicates dropped, and an empty value leaves the earlier list. "readme|*."
// gives "*.|README" because '*' sorts before 'R'.
void TestUserPar::editorExtStr_data() {
    QTest::addColumn<int>("iniVersion");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("old layout stored bare extensions") << 3 << ""
                                                       << ".txt|.log"
                                                       << "*.LOG|*.TXT";
    QTest::newRow("no version at all is old") << 0 << ""
                                              << ".txt"
                                              << "*.TXT";
    QTest::newRow("current layout keeps the text") << 14 << ""
                                                   << ".txt|.log"
                                                   << ".LOG|.TXT";
    QTest::newRow("empty pieces and duplicates") << 14 << ""
                                                 << "|*.txt||*.TXT|*.log|"
                                                 << "*.LOG|*.TXT";
    QTest::newRow("empty keeps the list") << 14 << "*.INI"
                                          << ""
                                          << "*.INI";
    QTest::newRow("new text replaces the list") << 14 << "*.INI"
                                                << "*.cfg"
                                                << "*.CFG";
    QTest::newRow("names without extension") << 14 << ""
                                             << "readme|*."
                                             << "*.|README";
}

void TestUserPar::editorExtStr() {
    QFETCH(int, iniVersion);
    QFETCH(QString, before);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    TUserPar p;
    // Version 14 first, so before is stored exactly as written whatever version the row goes on to
    // test.
    p.FIniVersion = 14;
    p.SetEditorExtStr(before);
    p.FIniVersion = iniVersion;
    p.SetEditorExtStr(value);
    QCOMPARE(p.GetEditorExtStr(), expected);
}

void TestUserPar::editorExtListKeepsNonEmptyLines() {
    TUserPar p;
    // SetEditorExtList drops empty lines and case-insensitive duplicates, keeping the first
    // spelling, and sorts ignoring case, but unlike SetEditorExtStr it does not upper-case:
    // "*.ini" sorts before "*.LOG", and "*.txt" wins over the later "*.TXT".
    p.SetEditorExtList({"*.txt", "", "*.LOG", "*.TXT", "*.ini"});
    QCOMPARE(p.EditorExtList(), QStringList({"*.ini", "*.LOG", "*.txt"}));
    QCOMPARE(p.GetEditorExtStr(), QString("*.ini|*.LOG|*.txt"));
}

// "*." matches only a name whose last path part has no dot, so the dot of the folder "a.b" does
// not count. "*.TXT" matches by suffix in any case, also with a full path. A bare ".TXT" matches
// only the whole name ".txt", and a plain name like MAKEFILE matches in any case. "*" matches
// anything, and with no patterns nothing matches.
void TestUserPar::checkEditorExt_data() {
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("*. and a name without extension") << "*."
                                                     << "README" << true;
    QTest::newRow("*. and a name with extension") << "*."
                                                  << "README.TXT" << false;
    QTest::newRow("*. and a dotted folder") << "*."
                                            << "/home/a.b/README" << true;
    QTest::newRow("*.TXT and lower case") << "*.TXT"
                                          << "notes.txt" << true;
    QTest::newRow("*.TXT and a full path") << "*.TXT"
                                           << "/home/u/notes.TXT" << true;
    QTest::newRow("*.TXT and another extension") << "*.TXT"
                                                 << "notes.txt.bak" << false;
    QTest::newRow("bare extension only matches itself") << ".TXT"
                                                        << "notes.txt" << false;
    QTest::newRow("bare extension as whole name") << ".TXT"
                                                  << ".txt" << true;
    QTest::newRow("second pattern") << "*.INI|*.LOG"
                                    << "kor.log" << true;
    QTest::newRow("explicit name") << "MAKEFILE"
                                   << "Makefile" << true;
    QTest::newRow("star") << "*"
                          << "README" << true;
    QTest::newRow("no patterns") << ""
                                 << "README" << false;
}

void TestUserPar::checkEditorExt() {
    QFETCH(QString, patterns);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    TUserPar p;
    // Version 14 keeps the patterns as written, so ".TXT" stays a bare pattern instead of becoming
    // "*.TXT".
    p.FIniVersion = 14;
    p.SetEditorExtStr(patterns);
    QCOMPARE(p.CheckEditorExt(name), expected);
}

// WildcardMatch takes '*' as any run of characters, the empty run included, and '?' as exactly one
// character. Every other character, brackets too, is literal and compared ignoring case, umlauts
// included. Text and pattern must match as a whole, so an empty pattern matches only empty text.
void TestUserPar::wildcardMatch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    QTest::newRow("star and extension") << "README.TXT"
                                        << "*.TXT" << true;
    QTest::newRow("two dots") << "A.B.TXT"
                              << "*.TXT" << true;
    QTest::newRow("question mark") << "ABC.DOC"
                                   << "A?C.*" << true;
    QTest::newRow("question mark needs a character") << "AC.DOC"
                                                     << "A?C.*" << false;
    QTest::newRow("case ignored") << "abc.doc"
                                  << "A?C.*" << true;
    QTest::newRow("umlauts case ignored") << QString::fromUtf8("ä.txt") << QString::fromUtf8("Ä.TXT") << true;
    QTest::newRow("whole text must match") << "X.TXT.BAK"
                                           << "*.TXT" << false;
    QTest::newRow("whole pattern must match") << "X"
                                              << "X?" << false;
    // With "*ABD" against "ABCABD" the star must take "ABC", not a shorter run, before "ABD" lines
    // up with the end; in "ABCABE" no choice ends in "ABD".
    QTest::newRow("backtracking") << "ABCABD"
                                  << "*ABD" << true;
    QTest::newRow("backtracking fails") << "ABCABE"
                                        << "*ABD" << false;
    // M matches, the first star takes nothing, ISS matches the characters at positions 1 to 3, the
    // second star takes "ISSIP", and PI ends the text.
    QTest::newRow("several stars") << "MISSISSIPPI"
                                   << "M*ISS*PI" << true;
    QTest::newRow("double star") << "TEXT"
                                 << "T**T" << true;
    QTest::newRow("star matches nothing") << "TXT"
                                          << "*TXT*" << true;
    QTest::newRow("empty text and star") << ""
                                         << "*" << true;
    QTest::newRow("empty text and pattern") << ""
                                            << "" << true;
    QTest::newRow("empty pattern") << "A"
                                   << "" << false;
    QTest::newRow("empty text and question mark") << ""
                                                  << "?" << false;
    QTest::newRow("other characters literal") << "A[1].TXT"
                                              << "A[1].*" << true;
}

void TestUserPar::wildcardMatch() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    QCOMPARE(TUserPar::WildcardMatch(text, pattern), expected);
}

// Names are split at commas and surrounding blanks are ignored; unknown names and names in the
// wrong case are dropped. Names come back in one fixed order whatever the input order, and all
// four groups together give 15.
void TestUserPar::visibleOptionGroupNames_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("names");
    QTest::newRow("two") << "og_SysListen,og_UserApps" << int(og_UserApps | og_SysListen)
                         << "og_UserApps,og_SysListen";
    QTest::newRow("all") << "og_UserAllgemein,og_UserApps,og_SysAllgemein,og_SysListen" << 15
                         << "og_UserAllgemein,og_UserApps,og_SysAllgemein,og_SysListen";
    QTest::newRow("blank after comma") << "og_UserApps, og_SysAllgemein" << int(og_UserApps | og_SysAllgemein)
                                       << "og_UserApps,og_SysAllgemein";
    QTest::newRow("unknown name ignored") << "foo,og_SysListen" << int(og_SysListen) << "og_SysListen";
    QTest::newRow("case matters") << "og_sysListen" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
}

void TestUserPar::visibleOptionGroupNames() {
    QFETCH(QString, value);
    QFETCH(int, groups);
    QFETCH(QString, names);
    TUserPar p;
    // A fresh object lists the two default user groups.
    QCOMPARE(p.GetVisibleOptionGroupNames(), QString("og_UserAllgemein,og_UserApps"));
    p.SetVisibleOptionGroupNames(value);
    QCOMPARE(p.FVisibleOptionGroup.toInt(), groups);
    QCOMPARE(p.GetVisibleOptionGroupNames(), names);
}

// option is the wish held before, registered is the state the fake reports when the new wish value
// arrives, calls are the requests expected, and registeredAfter is the final state. A call happens
// only when the wish changes and the registration does not already match it; a registration
// changed by hand while the wish stays the same is left alone.
void TestUserPar::autoStart_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("registeredAfter");
    QTest::newRow("switched on") << false << false << true << QStringList{"Enable"} << true;
    QTest::newRow("switched on, already registered") << false << true << true << QStringList{} << true;
    QTest::newRow("switched off") << true << true << false << QStringList{"Disable"} << false;
    QTest::newRow("switched off, not registered") << true << false << false << QStringList{} << false;
    QTest::newRow("stays off, made by hand") << false << true << false << QStringList{} << true;
    QTest::newRow("stays on, removed by hand") << true << false << true << QStringList{} << false;
}

void TestUserPar::autoStart() {
    QFETCH(bool, option);
    QFETCH(bool, registered);
    QFETCH(bool, value);
    QFETCH(QStringList, calls);
    QFETCH(bool, registeredAfter);
    TFakeAutoStart fake;
    TUserPar p(&fake);
    // The first SetAutoStart sets the earlier wish with the registration already matching it, and
    // Calls is cleared afterwards so only the second call's requests are compared.
    fake.Registered = option;
    QVERIFY(p.SetAutoStart(option));
    fake.Calls.clear();
    // The registration is then set behind the object's back to the row's state.
    fake.Registered = registered;
    QVERIFY(p.SetAutoStart(value));
    QCOMPARE(p.AutoStart(), value);
    QCOMPARE(fake.Calls, calls);
    QCOMPARE(fake.Registered, registeredAfter);
}

// A failing Enable makes SetAutoStart return false and pass the fake's text through error.
void TestUserPar::autoStartFailureIsReported() {
    TFakeAutoStart fake;
    fake.Fails = true;
    TUserPar p(&fake);
    QString error;
    QVERIFY(!p.SetAutoStart(true, &error));
    QCOMPARE(error, QString("kaputt"));
    QCOMPARE(p.AutoStart(), true); // the wish is kept; the next start tries again

    // A TUserPar without an autostart object accepts and keeps the wish, and returns true.
    TUserPar headless;
    QVERIFY(headless.SetAutoStart(true));
    QCOMPARE(headless.AutoStart(), true);
}

QTEST_GUILESS_MAIN(TestUserPar)
#include "tst_userpar.moc"
