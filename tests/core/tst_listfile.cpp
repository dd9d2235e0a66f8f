/*
 * Checks that list files are read and written faithfully. A list file is a run of records made of
 * padded "Key=value" lines, each record closed by an "*EndEntry" line, with leading blanks giving
 * the record's depth. Each test either writes bytes into a test folder and loads them through
 * TListFile::ReadListFile into the fixture's tree, or builds nodes with BindEntry and turns them
 * into lines with WriteEntryTree or into a file with SaveListFile. It then compares bytes, lines
 * or the tree's dump. Besides byte-exact round trips, the cases cover nesting, encodings,
 * directory flags, parse errors that leave the list read-only, and saves that fail without
 * touching the old file.
 */
#include "FakePlatform.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "util/TextFile.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

const QByteArray End = "*EndEntry-----------------------\r\n";

// A tree, a folder and a reader around them.
struct TListFixture : TTreeFixture {
    // Folder the files go to; every caller adds the '/' itself before a file name.
    TTestEnv Env;
    // Extension-to-program table consulted when linked programs are loaded; tests fill Table
    // before reading.
    TFakeAssociations Associations;
    // Declared after Associations, so both it and the inherited Tree exist when the reader is
    // built around them, since members are initialised in declaration order.
    TListFile Lists{Tree, Associations};

    // Writes the bytes under the given name, then loads that file as a list whose display name
    // comes from DisplayNameOf, so the default name gives the root label "Test" seen in every
    // dump.
    TListReadResult Read(const QByteArray& bytes, const QString& file = "Std-Test.Liste") {
        Env.WriteFile(file, bytes);
        return Lists.ReadListFile(Env.Path() + u'/', file, TListFile::DisplayNameOf(file), true);
    }
    // Builds file bytes the same way the round trip builds its expected bytes: lines joined by CR
    // LF, one more CR LF at the end, then TextFile::Encode, so the two compare byte for byte.
    static QByteArray Write(const TTreeNode* root) {
        return TextFile::Encode(TListFile::WriteEntryTree(root).join("\r\n") + "\r\n");
    }
};

} // namespace

class TestListFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void writerLayout_data();
    void writerLayout();
    void placement_data();
    void placement();
    void readerDetails();
    void linkedProgramResolvedAtLoad();
    void directoryFlags_data();
    void directoryFlags();
    void encodingsRead_data();
    void encodingsRead();
    void encodingsWritten_data();
    void encodingsWritten();
    void brokenFileKeepsWhatWasRead_data();
    void brokenFileKeepsWhatWasRead();
    void missingFileTouchesNothing();
    void failedSaveKeepsOldFile();
    void displayName_data();
    void displayName();
};

// Each row is a whole file given as lines. The first record has no KurzInfo and carries the list's
// own fields, here its icon and memo; the records after it are entries, with one blank of
// indentation per level. The rows are laid out in the order Sort leaves them, since the test sorts
// before comparing.
void TestListFile::roundTripIsByteExact_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty list") << QStringList{"*EndEntry-----------------------"};
    QTest::newRow("every kind") << QStringList{
        "IconName=/icons/liste.png",
        "Memo    ={\\rtf1 Wurzel}",
        "*EndEntry-----------------------",
        "KurzInfo=Gruppe",
        "Art     =200",
        "IconName=gruppe.ico,3",
        "*EndEntry-----------------------",
        " KurzInfo=Untergruppe",
        " Art     =200",
        " *EndEntry-----------------------",
        "  KurzInfo=Tief",
        "  Art     =240",
        "  Memo    =nur eine Notiz",
        "  *EndEntry-----------------------",
        " KurzInfo=Brief",
        " Art     =0",
        " Name    =brief.odt",
        " Pfad    =$myDrive$/Daten/",
        " Memo    =Zeile 1",
        " Memo    =",
        " Memo    =  Zeile 3 mit Blanks  ",
        " *EndEntry-----------------------",
        "KurzInfo=Projekte",
        "Art     =201",
        "Pfad    =/srv/projekte",
        "FileList=*.txt|*.md",
        "FileFilt=1011",
        "*EndEntry-----------------------",
        "KurzInfo=Dateien",
        "Art     =101",
        "Pfad    =/home",
        "*EndEntry-----------------------",
        "KurzInfo=Editor",
        "Art     =3",
        "Name    =gedit",
        "Pfad    =/usr/bin/",
        "StartPar=--new-window \"a b\"",
        "StartDir=%HOME%",
        "*EndEntry-----------------------",
        "KurzInfo=Notiz",
        "Art     =240",
        "Memo    =Text | mit Strich",
        "*EndEntry-----------------------",
        "KurzInfo=PATH-Programm",
        "Art     =3",
        "Name    =kor-gibt-es-nicht",
        "*EndEntry-----------------------",
        "KurzInfo=Seltsam",
        "Art     =77",
        "Name    =x",
        "Pfad    =y",
        "*EndEntry-----------------------",
        "KurzInfo=Shell",
        "Art     =100",
        "Pfad    =/tmp",
        "*EndEntry-----------------------",
        "KurzInfo=Startseite",
        "Art     =150",
        "Name    =https://example.org/",
        "Pfad    =",
        "*EndEntry-----------------------",
        "KurzInfo=Suche",
        "Art     =150",
        "Name    =https://example.org/?q=###",
        "Pfad    =Suchbegriff",
        "*EndEntry-----------------------",
        "KurzInfo=Systemsteuerung",
        "Art     =151",
        "Name    =Windows Systemsteuerung",
        "Pfad    =C:\\Windows\\",
        "*EndEntry-----------------------",
        "KurzInfo=Textdateien",
        "Art     =2",
        "Name    =txt",
        "StartDir=/tmp",
        "*EndEntry-----------------------",
        "KurzInfo=Umlaute äöü ß €",
        "Art     =0",
        "Name    =Größe.txt",
        "Pfad    =C:\\Dokumente\\",
        "*EndEntry-----------------------",
    };
    // Numbers that name no kind are entries of unknown kind, kept as they are.
    QStringList unknown;
    // Values around 255/256, minus one and the two 32-bit int limits; none of them may change on
    // the way back out. Each goes into its own group so the five entries stay distinct.
    const QStringList kinds{"256", "-1", "255", "2147483647", "-2147483648"};
    for (qsizetype k = 0; k < kinds.size(); ++k)
        unknown << "KurzInfo=Gruppe " + QString::number(k) << "Art     =200"
                << "*EndEntry-----------------------"
                << " KurzInfo=Unbekannt"
                << " Art     =" + kinds[k] << " Pfad    =/tmp/"
                << " *EndEntry-----------------------";
    // The lone "*EndEntry" line is the list's own empty record, which comes before the groups.
    QTest::newRow("unknown kinds") << QStringList{"*EndEntry-----------------------"} + unknown;
}

void TestListFile::roundTripIsByteExact() {
    QFETCH(QStringList, lines);
    TListFixture f;
    // Same framing as TListFixture::Write, so a lossless reader and writer give exactly these
    // bytes back.
    const QByteArray original = TextFile::Encode(lines.join("\r\n") + "\r\n");
    const TListReadResult r = f.Read(original);
    // Complete is false when reading stopped at a bad line; the Error text is printed then.
    QVERIFY2(r.Complete, qPrintable(r.Error));
    // Writing follows tree order, so the tree is sorted first.
    f.Tree.Sort();
    QCOMPARE(TListFixture::Write(r.Root), original);
    // Through the file writer as well.
    const QString out = f.Env.Path() + "/out.Liste";
    QString error;
    // The file writer must produce exactly the bytes the line writer gave.
    QVERIFY(TListFile::SaveListFile(r.Root, out, &error));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), original);
}

// Each row names a tree that writerLayout builds and the exact lines WriteEntryTree returns for
// it. The first line closes the list's own record, which is empty here. Keys are padded with
// blanks to eight characters before '='.
void TestListFile::writerLayout_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("document at level 1") << "doc" << QStringList{"*EndEntry-----------------------",
                                                                 "KurzInfo=a.txt",
                                                                 "Art     =0",
                                                                 "Name    =a.txt",
                                                                 "Pfad    =/d/",
                                                                 "*EndEntry-----------------------"};
    QTest::newRow("document in group") << "docInGroup"
                                       << QStringList{"*EndEntry-----------------------",
                                                      "KurzInfo=G",
                                                      "Art     =200",
                                                      "*EndEntry-----------------------",
                                                      " KurzInfo=a.txt",
                                                      " Art     =0",
                                                      " Name    =a.txt",
                                                      " Pfad    =/d/",
                                                      " *EndEntry-----------------------"};
    // A fresh directory entry still writes FileFilt=0100, which directoryFlags reads as only
    // FIncludeDir set.
    QTest::newRow("new directory entry") << "dir" << QStringList{"*EndEntry-----------------------",
                                                                 "KurzInfo=d",
                                                                 "Art     =201",
                                                                 "Pfad    =/d",
                                                                 "FileFilt=0100",
                                                                 "*EndEntry-----------------------"};
    // With an empty folder no Pfad line is written at all.
    QTest::newRow("program from PATH without folder")
        << "pathProgram"
        << QStringList{"*EndEntry-----------------------", "KurzInfo=p", "Art     =3",
                       "Name    =kor-nirgends", "*EndEntry-----------------------"};
    // Only the extension goes into Name; the program name and folder bound to the entry are left
    // out and are found again at load, as linkedProgramResolvedAtLoad checks.
    QTest::newRow("linked program stores the extension only")
        << "linked"
        << QStringList{
               "*EndEntry-----------------------", "KurzInfo=l", "Art     =2", "Name    =pdf", "StartPar=--x",
               "*EndEntry-----------------------"};
    // The nodes under the directory entry are not written; the expected lines equal those of the
    // "dir" row.
    QTest::newRow("content of a directory entry is not stored")
        << "temp" << QStringList{"*EndEntry-----------------------",
                                 "KurzInfo=d",
                                 "Art     =201",
                                 "Pfad    =/d",
                                 "FileFilt=0100",
                                 "*EndEntry-----------------------"};
    // A stored line holding CR LF splits into two Memo lines, and an empty line stays as an empty
    // Memo line.
    QTest::newRow("note lines split at every line end") << "note"
                                                        << QStringList{"*EndEntry-----------------------",
                                                                       "KurzInfo=n",
                                                                       "Art     =240",
                                                                       "Memo    =a",
                                                                       "Memo    =b",
                                                                       "Memo    =",
                                                                       "Memo    =c",
                                                                       "*EndEntry-----------------------"};
}

void TestListFile::writerLayout() {
    QFETCH(QString, what);
    QFETCH(QStringList, expected);
    // Plain tree fixture: only lines are compared, so no folder or reader is needed.
    TTreeFixture f;
    TTreeNode* root = f.AddList("L");
    // Makes a child node and binds an entry of the given kind to it, passing label to both
    // AddChild and BindEntry.
    const auto add = [&](TTreeNode* parent, const QString& label, int art, const QString& name,
                         const QString& path) {
        TTreeNode* n = f.Nodes().AddChild(parent, label);
        f.Tree.BindEntry(n, label, art, "", "", name, path);
        return n;
    };
    if (what == "doc") {
        add(root, "a.txt", 0, "a.txt", "/d/");
    } else if (what == "docInGroup") {
        add(add(root, "G", 200, "", ""), "a.txt", 0, "a.txt", "/d/");
    } else if (what == "dir") {
        add(root, "d", 201, "", "/d");
    } else if (what == "pathProgram") {
        add(root, "p", 3, "kor-nirgends", "");
    } else if (what == "linked") {
        TTreeNode* n = f.Nodes().AddChild(root, "l");
        // Bound with a program name and folder, which the expected row shows the writer leaves
        // out.
        TStdEntry* e = f.Tree.BindEntry(n, "l", 2, "", "pdf", "okular", "pdf|/usr/bin/");
        e->SetStartPar("--x");
    } else if (what == "temp") {
        TTreeNode* d = add(root, "d", 201, "", "/d");
        // A node of kind 202 and two of kind 203 placed under the directory entry; none of them
        // reaches the output.
        add(add(d, "sub", 202, "", "/d/sub"), "f", 203, "f", "/d/sub/");
        add(d, "g", 203, "g", "/d/");
    } else if (what == "note") {
        add(root, "n", 240, "", "")->Entry()->SetLines({"a\r\nb", "", "c"});
    }
    QCOMPARE(TListFile::WriteEntryTree(root), expected);
}

// The dump shows each node as "text (Art)", indented two blanks per level under the list root
// "Test". Records without an Art line read as 0, and "*EndEntry" without the dashes still closes a
// record.
void TestListFile::placement_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("dump");
    const QString e = "*EndEntry";
    // The first record here has a KurzInfo, so it becomes an entry and not the list's own record.
    QTest::newRow("flat") << QStringList{"KurzInfo=a", e, "KurzInfo=b", e}
                          << "Test (255)\n  a (0)\n  b (0)\n";
    QTest::newRow("child and back") << QStringList{"KurzInfo=g", "Art     =200", e, " KurzInfo=c",
                                                   " " + e,      "KurzInfo=b",   e}
                                    << "Test (255)\n  g (200)\n    c (0)\n  b (0)\n";
    // Indentation deeper than the previous record by any amount nests only one level, here under
    // g.
    QTest::newRow("three levels deeper is one level deeper")
        << QStringList{"KurzInfo=g", "Art     =200", e, "    KurzInfo=c", e}
        << "Test (255)\n  g (200)\n    c (0)\n";
    // Going back to one blank climbs from x's level to h's siblings, and going back to no blank
    // returns to the top level.
    QTest::newRow("deep then up two levels")
        << QStringList{"KurzInfo=g",
                       "Art     =200",
                       e,
                       " KurzInfo=h",
                       " Art     =200",
                       e,
                       "  KurzInfo=x",
                       e,
                       " KurzInfo=y",
                       e,
                       "KurzInfo=z",
                       e}
        << "Test (255)\n  g (200)\n    h (200)\n      x (0)\n    y (0)\n  z (0)\n";
    QTest::newRow("sibling at same indentation")
        << QStringList{"KurzInfo=g", "Art     =200", e, " KurzInfo=a", e, " KurzInfo=b", e}
        << "Test (255)\n  g (200)\n    a (0)\n    b (0)\n";
    // With no earlier record the indentation has nothing to nest under, so a lands at the top
    // level.
    QTest::newRow("first record indented") << QStringList{"   KurzInfo=a", e} << "Test (255)\n  a (0)\n";
    // A record without its closing line is dropped, and the read still counts as complete.
    QTest::newRow("unfinished record creates nothing")
        << QStringList{"KurzInfo=a", e, "KurzInfo=b", "Art     =0"} << "Test (255)\n  a (0)\n";
}

void TestListFile::placement() {
    QFETCH(QStringList, lines);
    QFETCH(QString, dump);
    TListFixture f;
    const TListReadResult r = f.Read(Crlf(lines));
    QVERIFY(r.Complete);
    QCOMPARE(f.Dump(), dump);
}

// Each line tests one rule. Lines without '=' and blank lines are skipped, and a Memo before the
// first closing line belongs to the list. Unknown keys such as Hilfe, Kurz and Unbekannt are
// ignored, and a repeated Name keeps the last value. Art may have leading blanks, and Memo lines
// before and after other keys all collect on the entry in order.
void TestListFile::readerDetails() {
    TListFixture f;
    const TListReadResult r = f.Read(Crlf({
        "Memo    =Wurzelnotiz",
        "short",
        "        ",
        "*EndEntry",
        "Memo    =vor dem Eintrag",
        "KurzInfo=a",
        "Hilfe   =ignoriert",
        "Kurz    =ignoriert",
        "Unbekannt=auch",
        "Name    =erst",
        "Name    =zweit",
        "Art     =  0",
        "Memo    =danach",
        "*EndEntry",
        "KurzInfo=b",
        "Art     =$F0",
        "*EndEntry",
    }));
    QVERIFY2(r.Complete, qPrintable(r.Error));
    // Text, Name and Path of the list come from the file, not from its records: "Std-Test.Liste"
    // gives the text "Test", the file name, and the folder with its trailing '/'.
    QCOMPARE(r.Root->Text(), QString("Test"));
    QCOMPARE(r.Root->Entry()->Lines(), QStringList{"Wurzelnotiz"});
    QCOMPARE(r.Root->Entry()->Name(), QString("Std-Test.Liste"));
    QCOMPARE(r.Root->Entry()->Path(), f.Env.Path() + u'/');
    // Loading alone does not mark the list modified.
    QVERIFY(!r.Root->Entry()->Liste()->FModifiziert);
    TTreeNode* a = r.Root->Child(0);
    QCOMPARE(a->Entry()->Name(), QString("zweit"));
    QCOMPARE(a->Entry()->Lines(), QStringList({"vor dem Eintrag", "danach"}));
    // "$F0" is read as hexadecimal: 15*16 = 240.
    QCOMPARE(r.Root->Child(1)->Entry()->Art(), 240);
}

void TestListFile::linkedProgramResolvedAtLoad() {
    TListFixture f;
    // At load the association replaces the program and its arguments. Name becomes "okular", Path
    // "/usr/bin/" with a trailing '/', and StartPar the association's "--unique" instead of the
    // stored "alt", while StartDir "/w" from the file stays.
    f.Associations.Table.insert("pdf", {"/usr/bin/okular", "--unique"});
    const TListReadResult r =
        f.Read(Crlf({"*EndEntry", "KurzInfo=PDF", "Art     =2", "Name    =pdf", "StartPar=alt", "StartDir=/w",
                     "*EndEntry", "KurzInfo=Nichts", "Art     =2", "Name    =xyz", "*EndEntry"}));
    QVERIFY(r.Complete);
    const TStdEntry* pdf = r.Root->Child(0)->Entry();
    QCOMPARE(pdf->SpezString(), QString("pdf"));
    QCOMPARE(pdf->Name(), QString("okular"));
    QCOMPARE(pdf->Path(), QString("/usr/bin/"));
    QCOMPARE(pdf->Exe()->FStartPar, QString("--unique"));
    QCOMPARE(pdf->Exe()->FStartPfad, QString("/w"));
    // Without an association only the extension survives; Name and Path stay empty.
    const TStdEntry* none = r.Root->Child(1)->Entry();
    QCOMPARE(none->SpezString(), QString("xyz"));
    QVERIFY(none->Name().isEmpty());
    QVERIFY(none->Path().isEmpty());
}

// The FileFilt characters map, in order, to FAuswahlDrehen, FIncludeDir, FIncludeHidden and
// FIncludeSystem. Each digit other than '0' sets its flag, missing characters leave flags false,
// and anything past the fourth is ignored, so "9050" gives 1,0,1,0. A non-digit within the first
// four fails the read, as brokenFileKeepsWhatWasRead shows.
void TestListFile::directoryFlags_data() {
    QTest::addColumn<QString>("filt");
    QTest::addColumn<QString>("flags");
    QTest::newRow("missing") << ""
                             << "0000";
    QTest::newRow("written") << "0100"
                             << "0100";
    QTest::newRow("short") << "1"
                           << "1000";
    QTest::newRow("any digit is true") << "9050"
                                       << "1010";
    QTest::newRow("extra characters ignored") << "1111xyz"
                                              << "1111";
}

void TestListFile::directoryFlags() {
    QFETCH(QString, filt);
    QFETCH(QString, flags);
    TListFixture f;
    QStringList lines{"*EndEntry", "KurzInfo=d", "Art     =201", "Pfad    =/d"};
    if (!filt.isEmpty())
        lines << "FileFilt=" + filt;
    lines << "*EndEntry";
    const TListReadResult r = f.Read(Crlf(lines));
    QVERIFY(r.Complete);
    const TTreeNode* n = r.Root->Child(0);
    const TDataSpezDir* d = n->Entry()->Dir();
    // Rebuilt in FileFilt order so that rows compare as strings.
    const QString got = QString("%1%2%3%4")
                            .arg(int(d->FAuswahlDrehen))
                            .arg(int(d->FIncludeDir))
                            .arg(int(d->FIncludeHidden))
                            .arg(int(d->FIncludeSystem));
    QCOMPARE(got, flags);
    // Expected for every row, whatever the flags.
    QVERIFY(n->ForceButtons());
}

// Windows-1252 and UTF-8 both come without a byte order mark here, so the reader must tell them
// apart from the bytes alone. LF-only and CR-only files must split into lines like CR LF ones.
void TestListFile::encodingsRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    QTest::newRow("windows-1252") << QByteArray("KurzInfo=Gr\xf6\xdf"
                                                "e \x80\r\n*EndEntry\r\n")
                                  << "Größe €";
    QTest::newRow("utf-8 without BOM") << QByteArray("KurzInfo=Gr\xc3\xb6\xc3\x9f"
                                                     "e\r\n*EndEntry\r\n")
                                       << "Größe";
    QTest::newRow("utf-8 with BOM") << QByteArray("\xef\xbb\xbfKurzInfo=\xe6\x97\xa5\r\n*EndEntry\r\n")
                                    << "日";
    QTest::newRow("LF only") << QByteArray("KurzInfo=a\n*EndEntry\n") << "a";
    QTest::newRow("CR only") << QByteArray("KurzInfo=a\r*EndEntry\r") << "a";
    // UTF-16 rows are built by hand: the byte order mark, then each code unit's two bytes in that
    // order. Every character here is a single code unit, so a QChar loop is enough.
    QString text = "KurzInfo=Ä日\r\n*EndEntry\r\n";
    QByteArray le("\xff\xfe"), be("\xfe\xff");
    for (const QChar c : text) {
        le += char(c.unicode() & 0xff);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xff);
    }
    QTest::newRow("utf-16 LE") << le << "Ä日";
    QTest::newRow("utf-16 BE") << be << "Ä日";
}

void TestListFile::encodingsRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    TListFixture f;
    const TListReadResult r = f.Read(bytes);
    QVERIFY(r.Complete);
    QCOMPARE(r.Root->ChildCount(), 1);
    QCOMPARE(r.Root->Child(0)->Text(), label);
}

// The writer picks single-byte Windows-1252 when every character fits and UTF-8 with a byte order
// mark otherwise.
void TestListFile::encodingsWritten_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("labelLine");
    QTest::newRow("ASCII stays single-byte") << "abc" << QByteArray("KurzInfo=abc");
    QTest::newRow("Windows-1252 when it fits") << "Größe €"
                                               << QByteArray("KurzInfo=Gr\xf6\xdf"
                                                             "e \x80");
    QTest::newRow("UTF-8 with BOM otherwise")
        << "日本" << QByteArray("\xef\xbb\xbfKurzInfo=\xe6\x97\xa5\xe6\x9c\xac");
    // These Windows-1252 bytes would read back as UTF-8 "ä".
    QTest::newRow("never ambiguous") << "Ã¤" << QByteArray("\xef\xbb\xbfKurzInfo=\xc3\x83\xc2\xa4");
}

void TestListFile::encodingsWritten() {
    QFETCH(QString, label);
    QFETCH(QByteArray, labelLine);
    TListFixture f;
    TTreeNode* root = f.AddList("L");
    // An entry of the kind the note rows use, with no name or path, so the label alone decides the
    // encoding.
    f.Tree.BindEntry(f.Nodes().AddChild(root, label), label, 240, "", "", "", "");
    const QString file = f.Env.Path() + "/enc.Liste";
    QVERIFY(TListFile::SaveListFile(root, file, nullptr));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The mark sits at the start of the file, not before the label line, so it is cut off the
    // expected line before searching; the line must also end with CR LF.
    const bool bom = labelLine.startsWith("\xef\xbb\xbf");
    QCOMPARE(bytes.startsWith("\xef\xbb\xbf"), bom);
    QVERIFY2(bytes.contains(labelLine.mid(bom ? 3 : 0) + "\r\n"), bytes.toHex().constData());
    // And it reads back as written.
    TListFixture g;
    const TListReadResult r = g.Read(bytes);
    QCOMPARE(r.Root->Child(0)->Text(), label);
}

// The error names the file line counted from 1, quotes the bad value and names the key. children
// is the number of entries the tree holds when reading stops; an entry after the bad line, like c
// or z, never appears.
void TestListFile::brokenFileKeepsWhatWasRead_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("errorPart");
    const QString e = "*EndEntry";
    QTest::newRow("Art not a number")
        << QStringList{"KurzInfo=a", e, "KurzInfo=b", "Art     =zwei", e, "KurzInfo=c", e} << 1
        << "Zeile 4 gelesen werden: \"zwei\" ist kein gültiger Wert für \"Art\"";
    // A trailing blank makes Art invalid, though leading blanks are accepted (see readerDetails).
    QTest::newRow("Art with trailing blank") << QStringList{"KurzInfo=a", "Art     =3 ", e} << 0 << "Zeile 2";
    QTest::newRow("FileFilt not a digit")
        << QStringList{"KurzInfo=a", e, "KurzInfo=d", "Art     =201", "FileFilt=01x0", e, "KurzInfo=z", e}
        << 2 << "Zeile 5 gelesen werden: \"01x0\" ist kein gültiger Wert für \"FileFilt\"";
}

// After a failed read the partial tree is kept, the error names the full file path, and the tree
// is not left in its updating state.
void TestListFile::brokenFileKeepsWhatWasRead() {
    QFETCH(QStringList, lines);
    QFETCH(int, children);
    QFETCH(QString, errorPart);
    TListFixture f;
    const TListReadResult r = f.Read(Crlf(lines));
    QVERIFY(r.Root);
    QVERIFY(!r.Complete);
    QVERIFY2(r.Error.contains(errorPart), qPrintable(r.Error));
    QVERIFY(r.Error.contains(f.Env.Path() + "/Std-Test.Liste"));
    QCOMPARE(r.Root->ChildCount(), children);
    QVERIFY(!f.Nodes().IsUpdating());
    // Read-only for this run, and never saved over.
    QVERIFY(!r.Root->Entry()->HasWritableRights());
    const QString file = f.Env.Path() + "/Std-Test.Liste";
    QString error;
    QVERIFY(!TListFile::SaveListFile(r.Root, file, &error));
    QVERIFY(!error.isEmpty());
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), Crlf(lines));
}

void TestListFile::missingFileTouchesNothing() {
    TListFixture f;
    // Nothing is added to the tree when the file is missing: Root is null and the error names the
    // file.
    const TListReadResult r = f.Lists.ReadListFile(f.Env.Path() + u'/', "fehlt.Liste", "fehlt", true);
    QVERIFY(!r.Root);
    QVERIFY(r.Error.contains("fehlt.Liste"));
    QCOMPARE(f.Nodes().TopLevelCount(), 0);
}

// Two hundred notes make the output far larger than the 512-byte file size limit set below.
void TestListFile::failedSaveKeepsOldFile() {
    TListFixture f;
    const QByteArray old = Crlf({"*EndEntry-----------------------"});
    const TListReadResult r = f.Read(old);
    for (int i = 0; i < 200; ++i) {
        const QString label = QString("Eintrag %1").arg(i);
        f.Tree.BindEntry(f.Nodes().AddChild(r.Root, label), label, 240, "", "", "", "");
    }
    const QString file = f.Env.Path() + "/Std-Test.Liste";

    // Writing fails half-way when the file size limit is hit.
    struct rlimit saved {};
    // Lowering RLIMIT_FSIZE makes writes beyond 512 bytes fail. SIGXFSZ is ignored because its
    // default action ends the process; with it ignored the write returns an error instead. Limit
    // and handler are restored right after the save so later writes work.
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 512;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool ok = TListFile::SaveListFile(r.Root, file, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!ok);
    // The error names the target file, its old bytes are intact, and no other file matching
    // *.Liste* is left beside it.
    QVERIFY(error.contains(file));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), old);
    QCOMPARE(QDir(f.Env.Path()).entryList({"*.Liste*"}, QDir::Files), QStringList{"Std-Test.Liste"});

    // Into a folder that does not exist.
    QVERIFY(!TListFile::SaveListFile(r.Root, f.Env.Path() + "/nicht/da.Liste", &error));
}

// DisplayNameOf drops the folder and the ".Liste" ending, and drops "Std-" only at the very start;
// other dots in the name stay.
void TestListFile::displayName_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("shared") << "/x/Std-Projekte.Liste"
                            << "Projekte";
    QTest::newRow("own") << "/x/anna.Liste"
                         << "anna";
    QTest::newRow("dots") << "Std-a.b.Liste"
                          << "a.b";
    QTest::newRow("Std only at the start") << "Mein-Std-x.Liste"
                                           << "Mein-Std-x";
}

void TestListFile::displayName() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(TListFile::DisplayNameOf(file), name);
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
