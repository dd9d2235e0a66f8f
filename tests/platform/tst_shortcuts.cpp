/*
 * Tests TShortcutResolver against Windows shell links built byte by byte with TLnkBuilder,
 * freedesktop desktop entries and symbolic links, all written into a fresh TTestEnv. QTest calls
 * init before and cleanup after each test function and each data row, so every case starts in a
 * new environment. Each resolve starts from a record filled with "stale" values, so a field the
 * resolver fails to clear shows up in the comparison. Data-driven cases pair a builder or file
 * text with the expected record. Robustness cases feed truncated, corrupted, random or non-regular
 * files and accept only an empty record or a plausible one.
 */
#include "LnkBuilder.h"
#include "TestEnv.h"
#include "shortcuts/ShortcutResolver.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

// These declarations let QTest data columns carry builder and record values, which lnkFields_data
// relies on.
Q_DECLARE_METATYPE(TLnkBuilder)
Q_DECLARE_METATYPE(TLinkInfo)

namespace {

// Unset arguments default to empty strings and zero, so Info(target) describes a record holding
// only a target; shell link cases pass show 1 explicitly, while desktop entry and symlink cases
// keep 0.
TLinkInfo Info(const QString& target, const QString& params = {}, const QString& workDir = {},
               const QString& icon = {}, int iconIndex = 0, int show = 0) {
    TLinkInfo i;
    i.FullPathAndNameOfFileToExecute = target;
    i.ParamStringsOfFileToExecute = params;
    i.FullPathAndNameOfWorkingDirectroy = workDir;
    i.FullPathAndNameOfFileContiningIcon = icon;
    i.IconIndex = iconIndex;
    i.ShowCommand = show;
    return i;
}

// Unlike CompareInfo it does not fail the test, so loops can accept either of two outcomes, such
// as empty or complete.
bool Same(const TLinkInfo& a, const TLinkInfo& b) {
    return a.FullPathAndNameOfFileToExecute == b.FullPathAndNameOfFileToExecute &&
           a.ParamStringsOfFileToExecute == b.ParamStringsOfFileToExecute &&
           a.FullPathAndNameOfWorkingDirectroy == b.FullPathAndNameOfWorkingDirectroy &&
           a.FullPathAndNameOfFileContiningIcon == b.FullPathAndNameOfFileContiningIcon &&
           a.IconIndex == b.IconIndex && a.ShowCommand == b.ShowCommand;
}

// QCOMPARE returns only from this helper, so the caller keeps running after a mismatch, but the
// test is already marked as failed.
void CompareInfo(const TLinkInfo& actual, const TLinkInfo& expected) {
    QCOMPARE(actual.FullPathAndNameOfFileToExecute, expected.FullPathAndNameOfFileToExecute);
    QCOMPARE(actual.ParamStringsOfFileToExecute, expected.ParamStringsOfFileToExecute);
    QCOMPARE(actual.FullPathAndNameOfWorkingDirectroy, expected.FullPathAndNameOfWorkingDirectroy);
    QCOMPARE(actual.FullPathAndNameOfFileContiningIcon, expected.FullPathAndNameOfFileContiningIcon);
    QCOMPARE(actual.IconIndex, expected.IconIndex);
    QCOMPARE(actual.ShowCommand, expected.ShowCommand);
}

// A record with every field set, so a test sees whether Resolve clears it.
TLinkInfo Stale() {
    return Info(QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale"),
                QStringLiteral("stale"), 9, 9);
}

// The return value of Resolve is ignored; only the record's fields are checked.
TLinkInfo ResolveFile(const QString& fileName) {
    TLinkInfo info = Stale();
    TShortcutResolver::Resolve(fileName, info);
    return info;
}

// Sets an environment variable for the lifetime of the object.
class TEnvVar {
public:
    // The old value is kept only if the variable was set, so the destructor can tell "unset" from
    // "set to empty" and restore exactly that state.
    TEnvVar(const char* name, const QByteArray& value) : FName(name) {
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        qputenv(name, value);
    }
    ~TEnvVar() {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }
    // Copying is forbidden so the saved value is restored exactly once.
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

// The description in Name has no counterpart in TLinkInfo, so ProgramLinkInfo omits it.
TLnkBuilder ProgramLink() {
    TLnkBuilder b;
    b.WithIdList = true;
    b.LocalBasePath = QStringLiteral("C:\\Programme\\Tool\\tool.exe");
    b.Name = QStringLiteral("Startet das Werkzeug");
    b.Arguments = QStringLiteral("-x \"a b\" --flag");
    b.WorkingDir = QStringLiteral("C:\\Arbeit");
    b.IconLocation = QStringLiteral("C:\\Icons\\tool.ico");
    b.IconIndex = 3;
    b.ShowCommand = 3;
    return b;
}

TLinkInfo ProgramLinkInfo() {
    return Info(QStringLiteral("C:\\Programme\\Tool\\tool.exe"), QStringLiteral("-x \"a b\" --flag"),
                QStringLiteral("C:\\Arbeit"), QStringLiteral("C:\\Icons\\tool.ico"), 3, 3);
}

// Writes v little-endian over four existing bytes; for example 0x00FF0014 becomes 14 00 FF 00
// starting at offset at.
void PutU32(QByteArray& bytes, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lnkFields_data();
    void lnkFields();
    void lnkRelativePath();
    void lnkTruncatedIsAllOrNothing();
    void lnkHostileBytes_data();
    void lnkHostileBytes();
    void lnkRandomDamage();
    void notAShortcutFile();

    void desktopEntry_data();
    void desktopEntry();
    void desktopEntryLocalizedName();

    void symlinks();
    void symlinkToShortcutFile();

private:
    // Recreated by init and dropped by cleanup, so no file outlives one test row.
    std::unique_ptr<TTestEnv> FEnv;
};

void TestShortcuts::init() {
    FEnv = std::make_unique<TTestEnv>();
}

void TestShortcuts::cleanup() {
    FEnv.reset();
}

void TestShortcuts::lnkFields_data() {
    QTest::addColumn<TLnkBuilder>("link");
    QTest::addColumn<TLinkInfo>("expected");

    QTest::newRow("local path, arguments, folder, icon, maximized") << ProgramLink() << ProgramLinkInfo();

    TLnkBuilder b = ProgramLink();
    b.IconIndex = -101; // a resource id
    b.ShowCommand = 7;
    TLinkInfo e = ProgramLinkInfo();
    e.IconIndex = -101;
    e.ShowCommand = 7;
    QTest::newRow("resource icon id, minimized") << b << e;

    // Each of these values comes back as 1 in the resolved record, the same value every plain case
    // below expects.
    for (quint32 show : {0u, 2u, 0x12345u}) {
        b = ProgramLink();
        b.ShowCommand = show;
        e = ProgramLinkInfo();
        e.ShowCommand = 1;
        QTest::addRow("show command %u means normal", show) << b << e;
    }

    b = TLnkBuilder();
    b.LocalBasePath = QStringLiteral("Z:\\");
    b.NetName = QStringLiteral("\\\\server\\share");
    b.CommonPathSuffix = QStringLiteral("Projekte\\Plan.xlsx");
    QTest::newRow("network path before local path")
        << b << Info(QStringLiteral("\\\\server\\share\\Projekte\\Plan.xlsx"), {}, {}, {}, 0, 1);

    // Clearing the local path must leave the same network target.
    b.LocalBasePath.reset();
    QTest::newRow("network path only")
        << b << Info(QStringLiteral("\\\\server\\share\\Projekte\\Plan.xlsx"), {}, {}, {}, 0, 1);

    b = TLnkBuilder();
    b.LocalBasePath = QStringLiteral("C:\\Müll\\Ärger.exe");
    b.UnicodeLinkInfo = true;
    b.Arguments = QStringLiteral("--grüße \"Größe ∑\"");
    b.WorkingDir = QStringLiteral("C:\\Büro");
    b.IconLocation = QStringLiteral("C:\\Öl\\ß.ico");
    QTest::newRow("unicode strings") << b
                                     << Info(QStringLiteral("C:\\Müll\\Ärger.exe"),
                                             QStringLiteral("--grüße \"Größe ∑\""),
                                             QStringLiteral("C:\\Büro"), QStringLiteral("C:\\Öl\\ß.ico"), 0,
                                             1);

    // With ANSI strings, the test string "∑" cannot be stored in Windows-1252, so the arguments
    // shrink to characters that code page holds.
    b.IsUnicode = false;
    b.UnicodeLinkInfo = false;
    b.Arguments = QStringLiteral("--grüße");
    QTest::newRow("ANSI strings in Windows-1252")
        << b
        << Info(QStringLiteral("C:\\Müll\\Ärger.exe"), QStringLiteral("--grüße"), QStringLiteral("C:\\Büro"),
                QStringLiteral("C:\\Öl\\ß.ico"), 0, 1);

    b = TLnkBuilder();
    // The environment variable is not expanded.
    b.EnvironmentTarget = QStringLiteral("%ProgramFiles%\\App\\app.exe");
    QTest::newRow("environment target kept as written")
        << b << Info(QStringLiteral("%ProgramFiles%\\App\\app.exe"), {}, {}, {}, 0, 1);

    b = TLnkBuilder();
    b.Arguments = QStringLiteral("/s");
    // With no target the arguments are still returned and the show command is still 1.
    QTest::newRow("no target") << b << Info({}, QStringLiteral("/s"), {}, {}, 0, 1);
}

// The link gets a non-ASCII file name, and IsShortcut must accept it before its contents are
// resolved.
void TestShortcuts::lnkFields() {
    QFETCH(TLnkBuilder, link);
    QFETCH(TLinkInfo, expected);
    const QString file = link.Write(FEnv->Path() + QStringLiteral("/Verknüpfung.lnk"));
    QVERIFY(TShortcutResolver::IsShortcut(file));
    CompareInfo(ResolveFile(file), expected);
}

// Relative paths are taken relative to the folder holding the link: from base/Links,
// ..\Dokumente\Bericht.txt becomes base/Dokumente/Bericht.txt, which is doc.
void TestShortcuts::lnkRelativePath() {
    const QString base = FEnv->Path();
    const QString doc = FEnv->WriteFile(QStringLiteral("Dokumente/Bericht.txt"), "x");
    const QString existingAbsolute = FEnv->WriteFile(QStringLiteral("anderswo/Bericht.txt"), "y");

    TLnkBuilder b;
    b.RelativePath = QStringLiteral("..\\Dokumente\\Bericht.txt");
    QCOMPARE(
        ResolveFile(b.Write(base + QStringLiteral("/Links/nur relativ.lnk"))).FullPathAndNameOfFileToExecute,
        doc);

    // A relative target that is missing is still returned, since no absolute path competes with
    // it.
    b.RelativePath = QStringLiteral("..\\Dokumente\\fehlt.txt");
    QCOMPARE(ResolveFile(b.Write(base + QStringLiteral("/Links/fehlt.lnk"))).FullPathAndNameOfFileToExecute,
             base + QStringLiteral("/Dokumente/fehlt.txt"));

    // A Windows path that does not exist here gives way to a relative path that does.
    b.RelativePath = QStringLiteral("..\\Dokumente\\Bericht.txt");
    b.LocalBasePath = QStringLiteral("C:\\Users\\anna\\Dokumente\\Bericht.txt");
    QCOMPARE(ResolveFile(b.Write(base + QStringLiteral("/Links/kopiert.lnk"))).FullPathAndNameOfFileToExecute,
             doc);

    // Neither exists: the recorded absolute path stays.
    b.RelativePath = QStringLiteral("..\\Dokumente\\fehlt.txt");
    QCOMPARE(
        ResolveFile(b.Write(base + QStringLiteral("/Links/beide fehlen.lnk"))).FullPathAndNameOfFileToExecute,
        QStringLiteral("C:\\Users\\anna\\Dokumente\\Bericht.txt"));

    // An existing absolute target wins over the relative path.
    b.LocalBasePath = existingAbsolute;
    b.RelativePath = QStringLiteral("..\\Dokumente\\Bericht.txt");
    QCOMPARE(ResolveFile(b.Write(base + QStringLiteral("/Links/absolut.lnk"))).FullPathAndNameOfFileToExecute,
             existingAbsolute);
}

// Every prefix of a full link, from zero bytes up to and including the whole file, is written and
// resolved. Before layout.ExtraData the record must be empty; from there on it may be empty or
// complete but never partial. Cutting exactly at ExtraData must give the complete record. The
// expected target is the network path, so the environment target in the extra data does not
// replace it.
void TestShortcuts::lnkTruncatedIsAllOrNothing() {
    TLnkBuilder b = ProgramLink();
    b.NetName = QStringLiteral("\\\\server\\share");
    b.CommonPathSuffix = QStringLiteral("tool.exe");
    b.UnicodeLinkInfo = true;
    b.EnvironmentTarget = QStringLiteral("%SystemRoot%\\tool.exe");
    TLnkBuilder::TLayout layout;
    const QByteArray full = b.Build(&layout);
    const QString file = FEnv->Path() + QStringLiteral("/cut.lnk");
    const TLinkInfo complete =
        Info(QStringLiteral("\\\\server\\share\\tool.exe"), QStringLiteral("-x \"a b\" --flag"),
             QStringLiteral("C:\\Arbeit"), QStringLiteral("C:\\Icons\\tool.ico"), 3, 3);

    for (qsizetype cut = 0; cut <= full.size(); ++cut) {
        FEnv->WriteFile(QStringLiteral("cut.lnk"), full.left(cut));
        const TLinkInfo info = ResolveFile(file);
        // The cut position is attached to each failure so the failing prefix length can be seen.
        const QByteArray where = "cut at " + QByteArray::number(cut);
        if (cut < layout.ExtraData)
            QVERIFY2(Same(info, TLinkInfo()), where);
        else
            QVERIFY2(Same(info, TLinkInfo()) || Same(info, complete), where);
        if (cut == layout.ExtraData || cut == full.size())
            QVERIFY2(Same(info, complete), where);
    }
}

void TestShortcuts::lnkHostileBytes_data() {
    QTest::addColumn<QByteArray>("bytes");

    TLnkBuilder::TLayout layout;
    TLnkBuilder b = ProgramLink();
    // layout records the offsets of the sections in this valid link, which the rows below corrupt.
    const QByteArray good = b.Build(&layout);

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("[InternetShortcut]\r\nURL=http://example.org\r\n");
    QTest::newRow("zeros") << QByteArray(4096, '\0');

    // A single changed byte in the class id must be enough to reject the file.
    b.Clsid[5] = 0x7F;
    QTest::newRow("wrong class id") << b.Build();
    b = ProgramLink();
    b.HeaderSize = 0x50;
    QTest::newRow("wrong header size") << b.Build();

    QByteArray bytes = good;
    // The two bytes at the start of string data become 0xFFFF, a length that the rest of the file
    // cannot hold.
    bytes[layout.StringData] = char(0xFF);
    bytes[layout.StringData + 1] = char(0xFF);
    QTest::newRow("string longer than the file") << bytes;

    bytes = good;
    // The link info size field is set to the largest 32-bit value.
    PutU32(bytes, layout.LinkInfo, 0xFFFFFFFF);
    QTest::newRow("huge link info size") << bytes;

    bytes = good;
    PutU32(bytes, layout.LinkInfo + 16, 0x7FFFFFF0); // local base path offset
    QTest::newRow("local path offset outside") << bytes;

    bytes = good;
    // The two bytes at the start of the item id list become 0xFFFF.
    bytes[layout.IdList] = char(0xFF);
    bytes[layout.IdList + 1] = char(0xFF);
    QTest::newRow("huge item id list") << bytes;

    // Name offsets beyond 0x14 announce Unicode offsets that this short share block lacks.
    b = TLnkBuilder();
    b.NetName = QStringLiteral("\\\\s\\h");
    bytes = b.Build(&layout);
    // The offset stored 20 bytes into link info, added to the start of link info, locates the
    // share block that the two rows below patch.
    const qsizetype shareBlock =
        layout.LinkInfo + qFromLittleEndian<quint32>(bytes.constData() + layout.LinkInfo + 20);
    PutU32(bytes, shareBlock + 8, 0x00FF0014);
    QTest::newRow("share name offset announces missing fields") << bytes;
    // The name offset is restored to 0x14 so that only the field at +12, now 0x40, is wrong.
    PutU32(bytes, shareBlock + 8, 0x14);
    PutU32(bytes, shareBlock + 12, 0x40);
    QTest::newRow("device name outside the share block") << bytes;

    bytes = good;
    // The last four bytes of the good link are replaced by an extra data block header whose size
    // is far larger than the file.
    bytes.chop(4);
    bytes += QByteArray::fromHex("ffffff7f"
                                 "010000a0");
    QTest::newRow("huge extra data block") << bytes;

    // The first 0x4C bytes of a valid link are padded with 'A' to 2 MiB, (2 << 20) bytes in total.
    bytes = good.left(0x4C);
    bytes.append((2 << 20) - bytes.size(), 'A');
    QTest::newRow("larger than any shortcut") << bytes;
}

// Damaged shell links yield an empty record: no partial data, no crash.
void TestShortcuts::lnkHostileBytes() {
    QFETCH(QByteArray, bytes);
    const QString file = FEnv->WriteFile(QStringLiteral("kaputt.lnk"), bytes);
    CompareInfo(ResolveFile(file), TLinkInfo());
}

// Random bytes and links whose fields (sizes and offsets above all) were overwritten with
// random or boundary values: an empty record or a plausible one, never a crash.
void TestShortcuts::lnkRandomDamage() {
    TLnkBuilder b = ProgramLink();
    b.NetName = QStringLiteral("\\\\srv\\share");
    b.CommonPathSuffix = QStringLiteral("x\\y");
    b.UnicodeLinkInfo = true;
    b.EnvironmentTarget = QStringLiteral("%X%\\y");
    const QByteArray good = b.Build();
    const QString file = FEnv->Path() + QStringLiteral("/zufall.lnk");
    // The fixed seed gives the same 600 inputs on every run, so the round number in a failure
    // message reproduces it.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 600; ++round) {
        QByteArray bytes;
        // Every eighth round is pure noise of 0 to 4095 bytes; every sixteenth gets a valid
        // header. qMin covers files shorter than 0x4C: a 10-byte file has those 10 bytes replaced
        // by the 76 header bytes, leaving 76 bytes.
        if (round % 8 == 0) {
            bytes.resize(random.bounded(4096));
            for (char& c : bytes)
                c = char(random.bounded(256));
            if (round % 16 == 0) // a valid header lets liblnk parse the rest
                bytes.replace(0, qMin<qsizetype>(0x4C, bytes.size()), good.left(0x4C));
        } else {
            bytes = good;
            // Boundary values that often trip size and offset checks, including the real file
            // size.
            const quint32 values[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000,          0, 1, 0x14,
                                      0x1C,       0x24,       quint32(good.size())};
            // One to four overwrites, each at a random position and 1, 2 or 4 bytes wide, clipped
            // at the end of the file; in a quarter of them the value is fully random.
            for (int n = 1 + random.bounded(4); n > 0; --n) {
                const int at = random.bounded(int(bytes.size()));
                const quint32 v = random.bounded(4) == 0 ? random.generate() : values[random.bounded(9)];
                for (int i = 0, width = 1 << random.bounded(3); i < width && at + i < bytes.size(); ++i)
                    bytes[at + i] = char((v >> (8 * i)) & 0xFF);
            }
            // In a quarter of the corrupted rounds the file is also cut to a random shorter
            // length.
            if (random.bounded(4) == 0)
                bytes.truncate(random.bounded(int(bytes.size())));
        }
        FEnv->WriteFile(QStringLiteral("zufall.lnk"), bytes);
        const TLinkInfo info = ResolveFile(file);
        // Only 0, 1, 3 and 7 may come back, and 0 only with an empty record, so any non-empty
        // record carries a normalized show command.
        QVERIFY2(QList<int>({0, 1, 3, 7}).contains(info.ShowCommand), QByteArray::number(round));
        if (info.ShowCommand == 0)
            QVERIFY(Same(info, TLinkInfo()));
    }
}

void TestShortcuts::notAShortcutFile() {
    // A folder with a shortcut name is not a shortcut and resolves to an empty record.
    const QString folder = FEnv->MakeDir(QStringLiteral("Ordner.lnk"));
    QVERIFY(!TShortcutResolver::IsShortcut(folder));
    CompareInfo(ResolveFile(folder), TLinkInfo());

    const QString missing = FEnv->Path() + QStringLiteral("/fehlt.lnk");
    QVERIFY(TShortcutResolver::IsShortcut(missing)); // decided by the name, like any dropped file
    CompareInfo(ResolveFile(missing), TLinkInfo());

    // A pipe would block a reader forever.
    for (const QString& name : {QStringLiteral("/pipe.lnk"), QStringLiteral("/pipe.desktop")}) {
        const QString fifo = FEnv->Path() + name;
        // mkfifo must succeed, otherwise the case would test a missing file instead of a pipe.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        CompareInfo(ResolveFile(fifo), TLinkInfo());
        // ResolveLnk and ResolveDesktopEntry are called directly as well, so each entry point must
        // refuse the pipe on its own, not only through Resolve.
        TLinkInfo direct = Stale();
        TShortcutResolver::ResolveLnk(fifo, direct);
        CompareInfo(direct, TLinkInfo());
        direct = Stale();
        TShortcutResolver::ResolveDesktopEntry(fifo, direct);
        CompareInfo(direct, TLinkInfo());
    }

    QVERIFY(!TShortcutResolver::IsShortcut(FEnv->WriteFile(QStringLiteral("notiz.txt"), "x")));
    // The extension check ignores case and needs no existing file.
    QVERIFY(TShortcutResolver::IsShortcut(FEnv->Path() + QStringLiteral("/GROSS.LNK")));
}

// The placeholders @BIN@, @DIR@ and @FILE@ stand for the bin folder, the environment root and the
// desktop file path, and desktopEntry substitutes them before writing and comparing.
void TestShortcuts::desktopEntry_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QString>("icon");

    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=Werkzeug\n");
    QTest::newRow("Exec, Path and Icon") << head + "Exec=@BIN@/kor-tool --verbose datei.txt\n"
                                                   "Path=@DIR@/arbeit\nIcon=kor-werkzeug\n"
                                         << "@BIN@/kor-tool"
                                         << "--verbose datei.txt"
                                         << "@DIR@/arbeit"
                                         << "kor-werkzeug";
    // A bare program name is looked up in PATH and made absolute, and %U is dropped.
    QTest::newRow("program found in PATH") << head + "Exec=kor-tool %U"
                                           << "@BIN@/kor-tool"
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("program not in PATH") << head + "Exec=kor-fehlt -x"
                                         << "kor-fehlt"
                                         << "-x"
                                         << ""
                                         << "";
    // kor-plain lies in PATH but never gets execute permission, so it is not taken from there and
    // the name stays as written.
    QTest::newRow("not executable in PATH") << head + "Exec=kor-plain"
                                            << "kor-plain"
                                            << ""
                                            << ""
                                            << "";
    // kor-here is executable and lies in the current folder, which desktopEntry sets to the
    // environment root, yet it must not be found there.
    QTest::newRow("current folder is not searched") << head + "Exec=kor-here"
                                                    << "kor-here"
                                                    << ""
                                                    << ""
                                                    << "";
    // Arguments containing blanks are re-quoted with single quotes in the returned parameter
    // string.
    QTest::newRow("quoted program path with blanks")
        << head + "Exec=\"@DIR@/Mein Programm/run\" \"eine Datei.txt\" --x"
        << "@DIR@/Mein Programm/run"
        << "'eine Datei.txt' --x"
        << ""
        << "";
    // %f and %u vanish even inside --datei=, %% becomes %, %i expands to --icon plus the Icon
    // value, %c to Name and %k to the desktop file's own path.
    QTest::newRow("field codes") << head + "Exec=kor-tool %f --datei=%u 100%% %i %c %k\nIcon=kor-icon\n"
                                 << "@BIN@/kor-tool"
                                 << "--datei= 100% --icon kor-icon Werkzeug @FILE@"
                                 << ""
                                 << "kor-icon";
    QTest::newRow("%i without Icon") << head + "Exec=kor-tool %i -x"
                                     << "@BIN@/kor-tool"
                                     << "-x"
                                     << ""
                                     << "";
    QTest::newRow("value and Exec escapes")
        << head + R"(Exec=kor-tool "say \\"hi\\"" "\\$HOME" "back\\\\slash" a\sb)"
        << "@BIN@/kor-tool"
        << R"('say "hi"' '$HOME' 'back\slash' a b)"
        << ""
        << "";
    // A file URL becomes a local path with percent escapes decoded, %20 becoming a blank.
    QTest::newRow("link to a file") << "[Desktop Entry]\nType=Link\nName=Bericht\n"
                                       "URL=file://@DIR@/Dokumente/Bericht%20neu.txt\nIcon=text-x-generic\n"
                                    << "@DIR@/Dokumente/Bericht neu.txt"
                                    << ""
                                    << ""
                                    << "text-x-generic";
    // A non-file URL is returned verbatim, escapes included.
    QTest::newRow("link to a web page")
        << "[Desktop Entry]\nType=Link\nURL=https://example.org/seite?a=1&b=%C3%BC\n"
        << "https://example.org/seite?a=1&b=%C3%BC"
        << ""
        << ""
        << "";
    // Keys outside a [Desktop Entry] group do not count.
    QTest::newRow("no [Desktop Entry] group") << "Type=Application\nExec=kor-tool\n[Desktop Action neu]\n"
                                                 "Type=Application\nExec=kor-tool --neu\n"
                                              << ""
                                              << ""
                                              << ""
                                              << "";
    // Only the first group is read; Path and Icon from the action group must not leak in.
    QTest::newRow("later groups ignored") << head + "Exec=kor-tool -a\n[Desktop Action neu]\n"
                                                    "Exec=kor-tool --neu\nPath=/falsch\nIcon=falsch\n"
                                          << "@BIN@/kor-tool"
                                          << "-a"
                                          << ""
                                          << "";
    // Localized variants of Type, Exec, Path and Icon are ignored; only the plain keys count.
    QTest::newRow("localized keys")
        << "[Desktop Entry]\nName[de]=Werkzeug\nType[de]=Link\nType=Application\n"
           "Exec[de]=falsch\nExec=kor-tool -a\nPath[de]=/falsch\nIcon[de]=falsch\n"
        << "@BIN@/kor-tool"
        << "-a"
        << ""
        << "";
    QTest::newRow("comments, blanks around =, CRLF")
        << "# Kommentar\r\n\r\n[Desktop Entry]\r\nType = Application\r\n# Exec=falsch\r\nExec = kor-tool "
           "-a\r\n"
        << "@BIN@/kor-tool"
        << "-a"
        << ""
        << "";
    // The cases from here on yield an empty record, dropping even a present Icon.
    QTest::newRow("no Type") << "[Desktop Entry]\nExec=kor-tool\n"
                             << ""
                             << ""
                             << ""
                             << "";
    QTest::newRow("Type=Directory") << "[Desktop Entry]\nType=Directory\nIcon=folder\n"
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("empty Exec") << head + "Exec=\nIcon=kor-icon\n"
                                << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("only field codes") << head + "Exec=%F\nIcon=kor-icon\n"
                                      << ""
                                      << ""
                                      << ""
                                      << "";
    QTest::newRow("open quote") << head + "Exec=\"kor-tool --x\nIcon=kor-icon\n"
                                << ""
                                << ""
                                << ""
                                << "";
    // The explicit length keeps the embedded NUL byte in the junk.
    QTest::newRow("binary junk") << QString::fromLatin1(QByteArray("\x00\xff\xfe[Desktop\x01", 12)) << ""
                                 << ""
                                 << ""
                                 << "";
}

// Builds a bin folder holding an executable kor-tool and a non-executable kor-plain, plus an
// executable kor-here outside PATH. PATH is limited to bin and the current folder is set to the
// environment root for the test's duration; the scope guard and TEnvVar restore both even when a
// check returns early.
void TestShortcuts::desktopEntry() {
    QFETCH(QString, content);
    QFETCH(QString, target);
    QFETCH(QString, params);
    QFETCH(QString, workDir);
    QFETCH(QString, icon);

    const QString bin = FEnv->MakeDir(QStringLiteral("bin"));
    const QString script = FEnv->WriteFile(QStringLiteral("bin/kor-tool"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FEnv->WriteFile(QStringLiteral("bin/kor-plain"), "#!/bin/sh\nexit 0\n");
    const QString here = FEnv->WriteFile(QStringLiteral("kor-here"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(here, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const TEnvVar path("PATH", QFile::encodeName(bin));
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(FEnv->Path());
    const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });

    const QString file = FEnv->Path() + QStringLiteral("/Anwendungen/werkzeug.desktop");
    // Takes its argument by value, so replacing in place leaves the fetched strings unchanged.
    const auto fill = [&](QString s) {
        return s.replace(QLatin1String("@BIN@"), bin)
            .replace(QLatin1String("@DIR@"), FEnv->Path())
            .replace(QLatin1String("@FILE@"), file);
    };
    FEnv->WriteFile(QStringLiteral("Anwendungen/werkzeug.desktop"), fill(content).toUtf8());
    QVERIFY(TShortcutResolver::IsShortcut(file));
    // Desktop entries give icon index and show command 0, the defaults of Info.
    CompareInfo(ResolveFile(file), Info(fill(target), fill(params), fill(workDir), fill(icon)));
}

// %c in Exec expands to the chosen Name, so the parameter string shows which localized Name was
// picked.
void TestShortcuts::desktopEntryLocalizedName() {
    const QString file =
        FEnv->WriteFile(QStringLiteral("name.desktop"),
                        "[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\nName=Editor\n"
                        "Name[de_CH]=Bearbeiterli\nName[fr]=Éditeur\nExec=/bin/true %c\n");
    // LC_MESSAGES is set to empty while the test runs, so LC_ALL alone carries the locale.
    const TEnvVar messages("LC_MESSAGES", "");
    // de_DE falls back to Name[de], de_CH matches exactly, de_AT@euro drops the modifier and
    // country to reach de, and C and sv_SE have no entry, so they get the plain Name.
    const QList<std::pair<QByteArray, QString>> cases{
        {"de_DE.UTF-8", QStringLiteral("Bearbeiter")}, {"de_CH.UTF-8", QStringLiteral("Bearbeiterli")},
        {"de_AT@euro", QStringLiteral("Bearbeiter")},  {"C.UTF-8", QStringLiteral("Editor")},
        {"sv_SE", QStringLiteral("Editor")},
    };
    for (const auto& [locale, name] : cases) {
        // Created inside the loop, so each locale is restored before the next is set.
        const TEnvVar all("LC_ALL", locale);
        QCOMPARE(ResolveFile(file).ParamStringsOfFileToExecute, name);
    }
}

// Symbolic links count as shortcuts by themselves. Chains are followed to the final file, relative
// targets are taken from the link's folder, a dangling link gives its missing target, and a loop
// gives an empty record.
void TestShortcuts::symlinks() {
    const QString base = FEnv->Path();
    const QString file = FEnv->WriteFile(QStringLiteral("ziel/datei.txt"), "x");
    const QString folder = FEnv->MakeDir(QStringLiteral("ziel/ordner"));
    FEnv->MakeDir(QStringLiteral("links"));
    const auto link = [&](const QString& target, const QString& name) {
        const QString path = base + QStringLiteral("/links/") + name;
        // QCOMPARE needs a function returning void, so it sits in an immediately called inner
        // lambda while the outer one returns the path.
        [&] {
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
                     0);
        }();
        return path;
    };
    const QList<std::pair<QString, QString>> cases{
        {link(file, QStringLiteral("zur Datei")), file},
        {link(folder, QStringLiteral("zum Ordner")), folder},
        {link(base + QStringLiteral("/ziel/weg.txt"), QStringLiteral("ins Leere")),
         base + QStringLiteral("/ziel/weg.txt")},
        {link(base + QStringLiteral("/links/zur Datei"), QStringLiteral("Kette")), file},
        {link(QStringLiteral("../ziel/datei.txt"), QStringLiteral("relativ")), file},
        {link(QStringLiteral("ring2"), QStringLiteral("ring1")), QString()},
        {link(QStringLiteral("ring1"), QStringLiteral("ring2")), QString()},
    };
    for (const auto& [name, target] : cases) {
        QVERIFY2(TShortcutResolver::IsShortcut(name), qPrintable(name));
        CompareInfo(ResolveFile(name), Info(target));
    }
}

// A symbolic link to a shortcut file starts what that file starts.
void TestShortcuts::symlinkToShortcutFile() {
    const QString desktop =
        FEnv->WriteFile(QStringLiteral("apps/tool.desktop"),
                        "[Desktop Entry]\nType=Application\nExec=/bin/true -a\nIcon=tool\n");
    TLnkBuilder b;
    b.RelativePath = QStringLiteral("doc.txt");
    // The relative path doc.txt is resolved against the folder of the real link file, lnks, not
    // the Desktop folder holding the symlink.
    const QString lnk = b.Write(FEnv->Path() + QStringLiteral("/lnks/doc.lnk"));
    FEnv->MakeDir(QStringLiteral("Desktop"));
    const QString toDesktop = FEnv->Path() + QStringLiteral("/Desktop/tool.desktop");
    // This symlink has no .lnk extension, yet it must still resolve as a shell link through its
    // target.
    const QString toLnk = FEnv->Path() + QStringLiteral("/Desktop/Dokument");
    QVERIFY(QFile::link(desktop, toDesktop));
    QVERIFY(QFile::link(lnk, toLnk));

    CompareInfo(ResolveFile(toDesktop),
                Info(QStringLiteral("/bin/true"), QStringLiteral("-a"), {}, QStringLiteral("tool")));
    CompareInfo(ResolveFile(toLnk), Info(FEnv->Path() + QStringLiteral("/lnks/doc.txt"), {}, {}, {}, 0, 1));
}

// The .moc include supplies the meta-object code for the Q_OBJECT class defined in this source
// file.
QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
