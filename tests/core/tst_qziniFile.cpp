/*
 * Tests TQZIniFile, an ini reader and writer that keeps the whole file in memory. The checks cover
 * case-insensitive lookup, integer and boolean parsing, writes that keep the file's order,
 * hand-written lines, erasing, a large file, failed saves and encodings. Each test makes its own
 * TTestEnv folder, often writes raw file bytes first, then opens a TQZIniFile whose second
 * constructor argument picks a write pass (true) or a read pass (false). Results are compared
 * either as values read back or as the exact bytes that UpdateFile or the destructor of a write
 * pass puts on disk.
 */
#include "TestEnv.h"

#include "settings/QZIniFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Returns the marker "<missing>" when the file cannot be opened, so a missing file fails a byte
// comparison visibly instead of matching an expected empty content.
QByteArray ReadBytes(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Passed as the default to ReadString; no row stores this text as a value, so getting it back
// means the key was not found, while an empty stored value still reads as "".
const QString Missing = QStringLiteral("<default>");

} // namespace

// Each private slot runs as one test; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name.
class TestQZIniFile : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void orderKeptWhenWriting();
    void handMadeLinesSurvive();
    void oneRoutineServesBothPasses();
    void readPassLeavesFileAlone();
    void fontStyle_data();
    void fontStyle();
    void rectFallsBackPerMember();
    void eraseAndDelete();
    void manySectionsAndKeys();
    void lineBreakInValueStaysOneLine();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void encodings_data();
    void encodings();
};

// Each row gives raw file bytes with CRLF, LF or CR line ends, the section and key asked for, and
// the value expected or Missing. The rows pin down the parsing rules: names compare without case,
// blanks around names and values are trimmed, only the first '=' splits a line, the first of two
// equal keys wins, a repeated header adds to the earlier section, ';' starts a comment but '#'
// does not, and odd lines are skipped.
void TestQZIniFile::lookup_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact") << QByteArray("[Optionen]\r\nAutostart=1\r\n") << "Optionen"
                           << "Autostart"
                           << "1";
    QTest::newRow("section and key in other case")
        << QByteArray("[Optionen]\r\nAutostart=1\r\n") << "OPTIONEN"
        << "autostart"
        << "1";
    // The header and the key are stored in one letter case and asked for in another, so case
    // folding must also cover letters outside ASCII.
    QTest::newRow("umlauts in other case") << QByteArray("[\xc3\x84mter]\r\n\xc3\xbc"
                                                         "ber=x\r\n")
                                           << QString::fromUtf8("ämter") << QString::fromUtf8("ÜBER") << "x";
    QTest::newRow("key with blanks inside") << QByteArray("[Optionen]\r\nMinimize to TNA=1\r\n") << "optionen"
                                            << "minimize to tna"
                                            << "1";
    QTest::newRow("blanks around key and value") << QByteArray("[A]\r\n   Key  =  some value  \r\n") << "A"
                                                 << "Key"
                                                 << "some value";
    QTest::newRow("blanks inside the header") << QByteArray("[  A  ]\r\nK=v\r\n") << "A"
                                              << "K"
                                              << "v";
    // Only the first '=' separates the key; every later '=' belongs to the value.
    QTest::newRow("value with equals signs") << QByteArray("[A]\r\nPfad=a=b==c\r\n") << "A"
                                             << "Pfad"
                                             << "a=b==c";
    QTest::newRow("empty value is not missing") << QByteArray("[A]\r\nK=\r\n") << "A"
                                                << "K"
                                                << "";
    // K and k are the same key once case is ignored; the lookup returns the one met first.
    QTest::newRow("first of two equal keys") << QByteArray("[A]\r\nK=1\r\nk=2\r\n") << "A"
                                             << "K"
                                             << "1";
    // The header "[a]" reopens section A after B, so z belongs to A.
    QTest::newRow("second header adds its keys")
        << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n") << "A"
        << "z"
        << "3";
    // Reopening A adds nothing new for x: the x=1 from the first header still wins.
    QTest::newRow("second header does not shadow the first")
        << QByteArray("[A]\r\nx=1\r\n[A]\r\nx=2\r\n") << "A"
        << "x"
        << "1";
    QTest::newRow("semicolon comment") << QByteArray("[A]\r\n;K=1\r\n") << "A"
                                       << "K" << Missing;
    QTest::newRow("a key may start with a hash") << QByteArray("[A]\r\n#K=1\r\n") << "A"
                                                 << "#K"
                                                 << "1";
    QTest::newRow("key before any section") << QByteArray("K=1\r\n[A]\r\n") << "A"
                                            << "K" << Missing;
    QTest::newRow("odd line before a key") << QByteArray("[A]\r\njust text\r\nK=1\r\n") << "A"
                                           << "K"
                                           << "1";
    // "[B] x" has text after the bracket, so it is not a header and K=1 stays in section A.
    QTest::newRow("header with trailing text is no header") << QByteArray("[A]\r\n[B] x\r\nK=1\r\n") << "A"
                                                            << "K"
                                                            << "1";
    QTest::newRow("LF line ends") << QByteArray("[A]\nK=1\nL=2\n") << "A"
                                  << "L"
                                  << "2";
    // The last line has no line end and is still read.
    QTest::newRow("CR line ends") << QByteArray("[A]\rK=1\rL=2") << "A"
                                  << "L"
                                  << "2";
    QTest::newRow("missing key") << QByteArray("[A]\r\nK=1\r\n") << "A"
                                 << "L" << Missing;
    QTest::newRow("missing section") << QByteArray("[A]\r\nK=1\r\n") << "B"
                                     << "K" << Missing;
    // The header [B] ends section A, so K belongs to B only.
    QTest::newRow("key of another section") << QByteArray("[A]\r\n[B]\r\nK=1\r\n") << "A"
                                            << "K" << Missing;
}

// Uses a read pass. ValueExists must agree with ReadString: a key exists exactly when its value,
// which may be empty, comes back instead of Missing.
void TestQZIniFile::lookup() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TTestEnv env;
    const TQZIniFile ini(env.WriteFile("a.ini", content), false);
    QCOMPARE(ini.ReadString(section, key, Missing), expected);
    QCOMPARE(ini.ValueExists(section, key), expected != Missing);
}

// Accepted forms are an optional sign followed by decimal digits, '$' hex or '0x'/'0X' hex;
// anything else yields the default 77. That includes overflow, trailing characters, a fraction, an
// empty value and a bare prefix or sign.
void TestQZIniFile::integers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("dollar hex") << "$FF" << 255;
    QTest::newRow("0x hex") << "0x1F" << 31;
    QTest::newRow("0X hex lower digits") << "0X1f" << 31;
    QTest::newRow("negative hex") << "-$10" << -16;
    // $FFFFFFFF is 4294967295 unsigned; taken as a 32-bit two's complement value it is -1. Nine
    // hex digits no longer fit, so the next row reads as the default.
    QTest::newRow("eight hex digits wrap") << "$FFFFFFFF" << -1;
    QTest::newRow("nine hex digits") << "$100000000" << 77;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    // 2147483648 is one above the largest int, so it reads as the default.
    QTest::newRow("too large") << "2147483648" << 77;
    QTest::newRow("leading zeros") << "000000000012" << 12;
    QTest::newRow("trailing letters") << "12abc" << 77;
    QTest::newRow("fraction") << "1.5" << 77;
    QTest::newRow("word") << "abc" << 77;
    QTest::newRow("empty") << "" << 77;
    QTest::newRow("prefix only") << "0x" << 77;
    QTest::newRow("dollar only") << "$" << 77;
    QTest::newRow("sign only") << "-" << 77;
}

// WriteString in a read pass changes only the copy in memory, which ReadInteger then sees. In that
// read pass ReadWriteInteger returns the parsed value, or the default 77 when parsing fails, and
// never the current value 5.
void TestQZIniFile::integers() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    TTestEnv env;
    TQZIniFile ini(env.Path() + "/a.ini", false);
    ini.WriteString("A", "K", value);
    QCOMPARE(ini.ReadInteger("A", "K", 77), expected);
    QCOMPARE(ini.ReadWriteInteger("A", "K", 77, 5), expected);
}

// A value is true when it parses as a nonzero integer and false when it parses as zero. Words such
// as "true" or "yes", and the empty string, do not parse, so they return whichever default is
// given, hence the two columns.
void TestQZIniFile::booleans_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("withDefaultFalse");
    QTest::addColumn<bool>("withDefaultTrue");
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("2") << "2" << true << true;
    QTest::newRow("-1") << "-1" << true << true;
    QTest::newRow("hex zero") << "$0" << false << false;
    QTest::newRow("hex") << "0x10" << true << true;
    QTest::newRow("true is no integer") << "true" << false << true;
    QTest::newRow("False is no integer") << "False" << false << true;
    QTest::newRow("yes") << "yes" << false << true;
    QTest::newRow("empty") << "" << false << true;
}

// The last call uses lower-case names and a read pass, so it returns the parsed value or its
// default true, not the current value false.
void TestQZIniFile::booleans() {
    QFETCH(QString, value);
    QFETCH(bool, withDefaultFalse);
    QFETCH(bool, withDefaultTrue);
    TTestEnv env;
    TQZIniFile ini(env.Path() + "/a.ini", false);
    ini.WriteString("A", "K", value);
    QCOMPARE(ini.ReadBool("A", "K", false), withDefaultFalse);
    QCOMPARE(ini.ReadBool("A", "K", true), withDefaultTrue);
    QCOMPARE(ini.ReadWriteBoolean("a", "k", true, false), withDefaultTrue);
}

// A write pass on an existing file. ReadSections and ReadSection list names in file order. After
// the writes, UpdateFile must succeed and clear Modified.
void TestQZIniFile::orderKeptWhenWriting() {
    TTestEnv env;
    const QString file = env.WriteFile("a.ini", "[B]\r\nz=1\r\na=2\r\n[A]\r\nm=3\r\n[C]\r\n");
    TQZIniFile ini(file, true);
    QCOMPARE(ini.ReadSections(), QStringList({"B", "A", "C"}));
    QCOMPARE(ini.ReadSection("b"), QStringList({"z", "a"}));
    // The existing key is stored as "m" and asked for as "M"; the saved line keeps "m".
    ini.WriteString("a", "M", "30"); // existing key keeps its place and spelling
    ini.WriteString("A", "b", "4");  // new key goes last in its section
    ini.WriteInteger("D", "n", -5);  // new section goes last
    // Booleans are stored as 1 and 0, as the expected bytes show; the empty section C receives
    // both keys.
    ini.WriteBool("C", "on", true);
    ini.WriteBool("C", "off", false);
    QVERIFY(ini.UpdateFile());
    QVERIFY(!ini.Modified());
    // On output every section is followed by one empty line, and all lines end in CRLF, whatever
    // the input used.
    QCOMPARE(ReadBytes(file), QByteArray("[B]\r\nz=1\r\na=2\r\n\r\n"
                                         "[A]\r\nm=30\r\nb=4\r\n\r\n"
                                         "[C]\r\non=1\r\noff=0\r\n\r\n"
                                         "[D]\r\nn=-5\r\n\r\n"));
}

// Comments and lines without '=' inside a section survive a save, as does a comment before the
// first section. Blank lines from the input are dropped, blanks around '=' are removed, the keys
// of the repeated header [a] move into the first A, and the new key goes after them.
void TestQZIniFile::handMadeLinesSurvive() {
    TTestEnv env;
    const QString file = env.WriteFile("a.ini", "; Einstellungen von Hand\r\n"
                                                "\r\n"
                                                "[A]\r\n"
                                                "; der Pfad\r\n"
                                                "Pfad = /tmp\r\n"
                                                "loose line\r\n"
                                                "\r\n"
                                                "[B]\r\n"
                                                "x=1\r\n"
                                                "[a]\r\n"
                                                "y=2\r\n");
    TQZIniFile ini(file, true);
    ini.WriteString("A", "Neu", "n");
    QVERIFY(ini.UpdateFile());
    QCOMPARE(ReadBytes(file), QByteArray("; Einstellungen von Hand\r\n"
                                         "[A]\r\n"
                                         "; der Pfad\r\n"
                                         "Pfad=/tmp\r\n"
                                         "loose line\r\n"
                                         "y=2\r\n"
                                         "Neu=n\r\n"
                                         "\r\n"
                                         "[B]\r\n"
                                         "x=1\r\n"
                                         "\r\n"));
}

namespace {

// The fields start equal to the defaults passed below, so a missing key leaves a field as it was.
// ReadWrite serves both passes: with a write-pass ini each call stores the field and hands it
// back, and with a read-pass ini it loads the stored value. ReadWriteRect takes the current
// rectangle as its fallback instead of a default.
struct TSample {
    QString Text = "leer";
    bool Flag = false;
    int Number = 0;
    TFontStyles Style;
    QRect Bounds{1, 2, 3, 4};

    void ReadWrite(TQZIniFile& ini) {
        Text = ini.ReadWriteString("Allgemein", "Text", "leer", Text);
        Flag = ini.ReadWriteBoolean("Allgemein", "Flag", false, Flag);
        Number = ini.ReadWriteInteger("Allgemein", "Number", 0, Number);
        Style = ini.ReadWriteFontStyle("Font", "Style", {}, Style);
        Bounds = ini.ReadWriteRect("Fenster", Bounds);
    }
};

} // namespace

// The first object is a write pass whose destructor saves the file; a second object then reads the
// same file back through the same ReadWrite.
void TestQZIniFile::oneRoutineServesBothPasses() {
    TTestEnv env;
    const QString file = env.Path() + "/user.ini";
    TSample written;
    // The value holds '=' and inner blanks. It survives because only the first '=' splits a line
    // and only outer blanks are trimmed.
    written.Text = "Größe = 5 cm";
    written.Flag = true;
    written.Number = -12;
    written.Style = fsBold | fsStrikeOut;
    written.Bounds = QRect(10, 20, 300, 400);
    {
        TQZIniFile ini(file, true);
        const TSample before = written;
        written.ReadWrite(ini);
        QCOMPARE(written.Text, before.Text); // the write pass hands back what it wrote
        QCOMPARE(written.Bounds, before.Bounds);
    } // the destructor writes the file
    TSample read;
    TQZIniFile ini(file, false);
    read.ReadWrite(ini);
    QCOMPARE(read.Text, written.Text);
    QCOMPARE(read.Flag, true);
    QCOMPARE(read.Number, -12);
    QCOMPARE(read.Style, fsBold | fsStrikeOut);
    QCOMPARE(read.Bounds, QRect(10, 20, 300, 400));
    // The boolean is stored as the text "1", not as a word.
    QCOMPARE(ini.ReadString("Allgemein", "Flag", {}), QString("1"));
}

// A read pass loads values and may change them in memory, but it must not touch the file: the
// bytes on disk stay exactly as written.
void TestQZIniFile::readPassLeavesFileAlone() {
    TTestEnv env;
    const QByteArray content("[Allgemein]\r\nNumber=7\r\n");
    const QString file = env.WriteFile("user.ini", content);
    {
        TQZIniFile ini(file, false);
        TSample s;
        s.ReadWrite(ini);
        QCOMPARE(s.Number, 7);
        QCOMPARE(s.Text, QString("leer"));     // missing keys read as their defaults
        QCOMPARE(s.Bounds, QRect(1, 2, 3, 4)); // and keep the current rectangle
        // A write in a read pass changes only memory; the next read already sees 8.
        ini.WriteString("Allgemein", "Number", "8");
        QCOMPARE(ini.ReadInteger("Allgemein", "Number", 0), 8);
    } // without Schreiben nothing reaches the disk
    QCOMPARE(ReadBytes(file), content);

    // A missing file is an empty one, and a read pass does not create it.
    {
        // A path with no file reads as an empty file without flagging ReadFailed.
        TQZIniFile ini(env.Path() + "/none.ini", false);
        QVERIFY(!ini.ReadFailed());
        QVERIFY(ini.ReadSections().isEmpty());
    }
    QVERIFY(!QFile::exists(env.Path() + "/none.ini"));
}

// A stored value is a set of style bits. "21" holds the bits of "5" plus one that is not a known
// style; that bit is dropped. An empty cell means the key is never written.
void TestQZIniFile::fontStyle_data() {
    QTest::addColumn<QString>("stored"); // empty: key missing
    QTest::addColumn<int>("expected");
    QTest::newRow("missing key keeps the current style") << "" << int(fsItalic);
    QTest::newRow("bold and underline") << "5" << int(fsBold | fsUnderline);
    QTest::newRow("none") << "0" << 0;
    QTest::newRow("unknown bits dropped") << "21" << int(fsBold | fsUnderline);
    QTest::newRow("unparsable reads the default") << "fett" << int(fsStrikeOut);
}

// A read pass with default fsStrikeOut and current fsItalic. A missing key returns the current
// style, while a value that does not parse returns the default.
void TestQZIniFile::fontStyle() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TTestEnv env;
    TQZIniFile ini(env.Path() + "/a.ini", false);
    if (!stored.isEmpty())
        ini.WriteString("StandardFont", "Style", stored);
    const TFontStyles got = ini.ReadWriteFontStyle("StandardFont", "Style", fsStrikeOut, fsItalic);
    QCOMPARE(got.toInt(), expected);
}

// The members are read from Left, Top, Width and Height, with case ignored. Each member that is
// missing or does not parse keeps its value from the given rectangle: LEFT=50 gives 50, Height=x
// keeps 400, and the missing Top and Width keep 140 and 400. A write pass stores them in the order
// Top, Left, Width, Height.
void TestQZIniFile::rectFallsBackPerMember() {
    TTestEnv env;
    const QString file = env.WriteFile("a.ini", "[Fenster-Optionen]\r\nLEFT=50\r\nHeight=x\r\n");
    {
        TQZIniFile ini(file, false);
        QCOMPARE(ini.ReadWriteRect("fenster-optionen", QRect(140, 140, 400, 400)), QRect(50, 140, 400, 400));
    }
    TQZIniFile ini(env.Path() + "/b.ini", true);
    ini.ReadWriteRect("Fenster-Eigenschaften", QRect(120, 121, 497, 280));
    QVERIFY(ini.UpdateFile());
    QCOMPARE(ReadBytes(env.Path() + "/b.ini"),
             QByteArray("[Fenster-Eigenschaften]\r\nTop=121\r\nLeft=120\r\nWidth=497\r\nHeight=280\r\n\r\n"));
}

// EraseSection and DeleteKey ignore case. Deleting or erasing something that is absent changes
// nothing. A section erased and then written again goes to the end.
void TestQZIniFile::eraseAndDelete() {
    TTestEnv env;
    const QString file = env.WriteFile("a.ini", "[Favoriten]\r\nAnzahl=1\r\n0=a|b\r\n"
                                                "[Suchtexte]\r\nAnzahl=1\r\n0=x\r\n0=y\r\n5=z\r\n");
    TQZIniFile ini(file, true);
    ini.EraseSection("FAVORITEN");
    QVERIFY(!ini.SectionExists("Favoriten"));
    ini.DeleteKey("suchtexte", "0");
    // Both "0=x" and "0=y" were in Suchtexte, so DeleteKey removed every line with that key;
    // "Anzahl=1" and "5=z" remain.
    QVERIFY(!ini.ValueExists("Suchtexte", "0")); // the duplicate is gone as well
    ini.DeleteKey("Suchtexte", "nothing");
    ini.DeleteKey("Nothing", "0");
    ini.EraseSection("Nothing");
    QCOMPARE(ini.ReadSectionValues("Suchtexte"), QStringList({"Anzahl=1", "5=z"}));
    ini.WriteInteger("Favoriten", "Anzahl", 0); // an erased section comes back at the end
    QCOMPARE(ini.ReadSections(), QStringList({"Suchtexte", "Favoriten"}));

    // After Clear, saving writes only what was added later; the old content of the file is gone.
    ini.Clear();
    QVERIFY(ini.ReadSections().isEmpty());
    ini.WriteInteger("Allgemein", "Ini-Version", 14);
    QVERIFY(ini.UpdateFile());
    QCOMPARE(ReadBytes(file), QByteArray("[Allgemein]\r\nIni-Version=14\r\n\r\n"));

    // With k and K both present, ReadSection lists the key once, in its first spelling.
    const QString dup = env.WriteFile("b.ini", "[A]\r\nk=1\r\nK=2\r\nj=3\r\n");
    const TQZIniFile other(dup, false);
    QCOMPARE(other.ReadSection("A"), QStringList({"k", "j"}));
}

// There are 50 001 distinct sections, because the late [ANWENDER7] reopens Anwender7 instead of
// adding one. The test checks lookups at both ends of the file and in a section of 20 000 keys,
// before and after erasing, deleting and adding, and again after saving and reading back.
void TestQZIniFile::manySectionsAndKeys() {
    // A rights file of 50 000 users and one section of 20 000 keys.
    constexpr int Users = 50000;
    constexpr int Keys = 20000;
    QByteArray text;
    for (int i = 0; i < Users; ++i)
        text += "[Anwender" + QByteArray::number(i) + "]\r\nListe=Lesen\r\n@Gruppe1=G" +
                QByteArray::number(i) + "\r\n";
    text += "[Viele]\r\n";
    for (int k = 0; k < Keys; ++k)
        text += QByteArray::number(k) + "=" + QByteArray::number(k * 2) + "\r\n";
    // The reopened section adds Neu, while its "liste" repeats Liste and is ignored, so Liste
    // still reads Lesen.
    text += "[ANWENDER7]\r\nNeu=1\r\nliste=Schreiben\r\n";
    TTestEnv env;
    const QString file = env.WriteFile("Rechte.INI", text);
    TQZIniFile ini(file, true);

    QCOMPARE(ini.ReadSections().size(), Users + 1);
    QCOMPARE(ini.ReadString("anwender49999", "@GRUPPE1", Missing), QString("G49999"));
    // A header met again adds its keys; of two equal keys the first counts.
    QCOMPARE(ini.ReadSection("Anwender7"), QStringList({"Liste", "@Gruppe1", "Neu"}));
    QCOMPARE(ini.ReadString("Anwender7", "Liste", Missing), QString("Lesen"));
    const QStringList keys = ini.ReadSection("viele");
    QCOMPARE(keys.size(), Keys);
    QCOMPARE(keys.last(), QString::number(Keys - 1));
    // Key k holds 2*k, so key 12345 holds 24690 and, after the deletion below, key 19999 holds
    // 39998.
    QCOMPARE(ini.ReadInteger("Viele", "12345", -1), 24690);
    QCOMPARE(ini.ReadSectionValues("Viele").at(3), QString("3=6"));

    // Erasing and adding keep every other section and key where it was.
    ini.EraseSection("Anwender3");
    ini.DeleteKey("Viele", "0");
    ini.WriteString("anwender49998", "Liste", "Schreiben");
    ini.WriteString("Neu", "K", "v");
    QVERIFY(!ini.SectionExists("Anwender3"));
    QCOMPARE(ini.ReadString("Anwender4", "Liste", Missing), QString("Lesen"));
    QCOMPARE(ini.ReadString("Anwender49998", "liste", Missing), QString("Schreiben"));
    // With key "0" deleted, "1" is the first key left in Viele.
    QCOMPARE(ini.ReadSection("Viele").first(), QString("1"));
    QCOMPARE(ini.ReadInteger("Viele", "19999", -1), 39998);
    QCOMPARE(ini.ReadSections().last(), QString("Neu"));
    QVERIFY(ini.UpdateFile());
    const TQZIniFile again(file, false);
    QCOMPARE(again.ReadSections().size(), Users + 1);
    QCOMPARE(again.ReadString("Anwender49998", "Liste", Missing), QString("Schreiben"));
    QCOMPARE(again.ReadString("neu", "k", Missing), QString("v"));
}

// A CRLF pair and a lone LF in a value are each written as one blank. The value therefore stays on
// one line, and "K2=drei" does not become a key when the file is read back.
void TestQZIniFile::lineBreakInValueStaysOneLine() {
    TTestEnv env;
    const QString file = env.Path() + "/a.ini";
    {
        TQZIniFile ini(file, true);
        ini.WriteString("A", "K", "eins\r\nzwei\nK2=drei");
    }
    const TQZIniFile ini(file, false);
    QCOMPARE(ini.ReadSection("A"), QStringList({"K"}));
    QCOMPARE(ini.ReadString("A", "K", {}), QString("eins zwei K2=drei"));
}

// The three ways a save can fail: no write permission, a write that breaks off partway, and a
// target folder that does not exist.
void TestQZIniFile::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("cause");
    // A writable file in a read-only folder is written in place; this one is read-only too.
    QTest::newRow("read-only folder and file") << "readonly";
    QTest::newRow("write fails midway") << "filesize";
    QTest::newRow("folder missing") << "nofolder";
}

// The 40 keys with 20-character values make the new content several hundred bytes long, far above
// the 64-byte limit used below. A failed UpdateFile must return false, name the file in its error
// text, also report that text through ErrorText, and keep Modified set. The old file must stay
// byte for byte, with no other file left in its folder, hidden ones included.
void TestQZIniFile::failedSaveKeepsOldFile() {
    QFETCH(QString, cause);
    TTestEnv env;
    const QByteArray old("[Allgemein]\r\nIni-Version=14\r\n");
    const QString dir = env.MakeDir("Ini-User");
    QString file = env.WriteFile("Ini-User/user.INI", old);
    if (cause == "nofolder")
        file = env.Path() + "/gone/user.INI";

    TQZIniFile ini(file, true);
    for (int i = 0; i < 40; ++i)
        ini.WriteString("Suchtexte", QString::number(i), QString(20, u'x'));

    bool ok = true;
    QString error;
    if (cause == "readonly") {
        // The probe checks whether this user can still create files in the read-only folder; where
        // permissions do not bind, the folder is made writable again and the row is skipped.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner);
        QFile probe(dir + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("folder permissions do not bind this user");
        }
        ok = ini.UpdateFile(&error);
        // Write permission returns right after the save attempt, whatever its result, so the
        // folder is writable again for the checks that follow.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (cause == "filesize") {
        // Binds every user, like a full disk: writes beyond 64 bytes fail.
        rlimit saved{};
        // SIGXFSZ is ignored so that writing past RLIMIT_FSIZE makes the write fail with an error
        // instead of ending the process. The limit and the handler are restored right after
        // UpdateFile.
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        ok = ini.UpdateFile(&error);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    } else {
        ok = ini.UpdateFile(&error);
    }

    QVERIFY(!ok);
    QVERIFY(error.contains(file));
    QCOMPARE(ini.ErrorText(), error);
    QVERIFY(ini.Modified());
    ini.Schreiben = false; // nothing left for the destructor
    if (cause == "nofolder") {
        QVERIFY(!QFile::exists(file));
    } else {
        QCOMPARE(ReadBytes(file), old);
        // A list holding only user.INI shows that no other file, such as a temporary one, was left
        // behind.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"user.INI"}));
    }
}

// Each row gives the file bytes, the value expected for K, an optional new value for N, and the
// bytes expected after saving. The row names state the rules: Windows-1252 stays Windows-1252.
// UTF-8 without a BOM is read as UTF-8. UTF-8 with a BOM is kept only while some character falls
// outside Windows-1252. One such new character turns the whole file into UTF-8 with a BOM.
void TestQZIniFile::encodings_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("newValue"); // written into key N; empty: none
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("Windows-1252 stays Windows-1252") << QByteArray("[A]\r\nK=Gr\xf6\xdf"
                                                                   "e \x80\r\n")
                                                     << QString::fromUtf8("Größe €") << ""
                                                     << QByteArray("[A]\r\nK=Gr\xf6\xdf"
                                                                   "e \x80\r\n\r\n");
    QTest::newRow("UTF-8 without BOM is read as UTF-8") << QByteArray("[A]\r\nK=Gr\xc3\xb6\xc3\x9f"
                                                                      "e\r\n")
                                                        << QString::fromUtf8("Größe") << ""
                                                        << QByteArray("[A]\r\nK=Gr\xf6\xdf"
                                                                      "e\r\n\r\n");
    QTest::newRow("UTF-8 with BOM beyond Windows-1252")
        << QByteArray("\xef\xbb\xbf[A]\r\nK=\xce\xa9\r\n") << QString::fromUtf8("Ω") << ""
        << QByteArray("\xef\xbb\xbf[A]\r\nK=\xce\xa9\r\n\r\n");
    QTest::newRow("BOM dropped when everything fits")
        << QByteArray("\xef\xbb\xbf[A]\r\nK=\xc3\xa4\r\n") << QString::fromUtf8("ä") << ""
        << QByteArray("[A]\r\nK=\xe4\r\n\r\n");
    QTest::newRow("new character beyond Windows-1252")
        << QByteArray("[A]\r\nK=\xe4\r\n") << QString::fromUtf8("ä") << QString::fromUtf8("Łódź")
        << QByteArray("\xef\xbb\xbf[A]\r\nK=\xc3\xa4\r\nN=\xc5\x81\xc3\xb3"
                      "d\xc5\xba\r\n\r\n");
}

// UpdateFile rewrites the file even when nothing was written, so every row is saved in the chosen
// encoding and gets its trailing empty line. Reading the file again must return the same values
// after that re-encoding.
void TestQZIniFile::encodings() {
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QFETCH(QString, newValue);
    QFETCH(QByteArray, written);
    TTestEnv env;
    const QString file = env.WriteFile("a.ini", content);
    {
        TQZIniFile ini(file, true);
        QCOMPARE(ini.ReadString("A", "K", {}), value);
        if (!newValue.isEmpty())
            ini.WriteString("A", "N", newValue);
        QVERIFY(ini.UpdateFile());
    }
    QCOMPARE(ReadBytes(file), written);
    const TQZIniFile again(file, false);
    QCOMPARE(again.ReadString("A", "K", {}), value);
    if (!newValue.isEmpty())
        QCOMPARE(again.ReadString("A", "N", {}), newValue);
}

// QTEST_GUILESS_MAIN supplies main without a GUI application; including the .moc file is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestQZIniFile)
#include "tst_qziniFile.moc"
