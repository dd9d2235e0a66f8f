/*
 * Checks that TextFile::TLineReader, which reads a file in pieces, yields the same lines as
 * decoding the whole byte array with TextFile::Decode and splitting it with TextFile::SplitLines.
 * Each data row is written to a temporary file, read back through ReadAll and compared with that
 * whole-array result. The rows cover mixed line ends, encodings, marks, and inputs of about a
 * megabyte, so that sequences and line ends fall across piece borders. A missing file and a folder
 * check the failure to open and its message.
 */
#include "util/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Appends whole pieces until the size is reached, so the result may overshoot by up to one piece
// less a byte: a 3-byte piece with size 10 gives 12 bytes.
QByteArray Repeated(const QByteArray& piece, qsizetype size) {
    QByteArray out;
    while (out.size() < size)
        out += piece;
    return out;
}

// Returns marker entries instead of failing: "<nicht geöffnet>" alone when Open fails, and
// "<Fehler>" after the lines read when Error() is set, so one list comparison covers both cases.
QStringList ReadAll(const QString& file, QString* error = nullptr) {
    TextFile::TLineReader reader;
    QStringList lines;
    if (!reader.Open(file, error))
        return {QStringLiteral("<nicht geöffnet>")};
    QStringView line;
    // toString copies each view into an owned QString for the list.
    while (reader.Next(line))
        lines << line.toString();
    if (!reader.Error().isEmpty())
        lines << QStringLiteral("<Fehler>");
    return lines;
}

} // namespace

// The reader that takes a file in pieces gives the lines reading it whole gives.
class TestLineReader : public QObject {
    Q_OBJECT
private slots:
    void sameAsWholeFile_data();
    void sameAsWholeFile();
    void unreadableFile();
};

void TestLineReader::sameAsWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray utf8Pattern = "\xC3\xA4\xC3\xB6\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\r\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
    QTest::newRow("mixed ends, last unended") << QByteArray("a\nb\rc\r\n\r\n\n\rd");
    QTest::newRow("CR at the end") << QByteArray("a\r");
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                         "e\r\n\xE2\x82\xAC");
    QTest::newRow("Windows-1252") << QByteArray("Gr\xF6\xDF"
                                                "e\r\n\x80\x81\x9F\r\n");
    QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF\xC3\xA4\r\nb");
    QTest::newRow("mark twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xC3\xA4\r\n");
    QTest::newRow("mark, broken UTF-8") << QByteArray("\xEF\xBB\xBF\xC3\r\n\xE4x\r\n");
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE"
                                            "a\0\r\0\n\0\xE4\0",
                                            10);
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0a\0\r\0\n\0\xE4", 10);
    // Big enough to be read in several pieces: sequences and line ends fall on their borders.
    QTest::newRow("UTF-8 over pieces") << Repeated(utf8Pattern, 1 << 20);
    QTest::newRow("UTF-8 with mark over pieces") << "\xEF\xBB\xBF" + Repeated(utf8Pattern, 1 << 20);
    QTest::newRow("one fault at the end") << Repeated(utf8Pattern, 1 << 20) + "\xFF";
    QTest::newRow("sequence cut off at the end") << Repeated(utf8Pattern, 1 << 20) + "\xC3";
    // The run of 'x' is 262142 to 262145 bytes long, so the CR LF moves across offset 1 << 18 =
    // 262144 one byte at a time.
    for (int shift = -2; shift <= 1; ++shift)
        QTest::addRow("line end near a border %d", shift)
            << QByteArray((1 << 18) + shift, 'x') + "\r\n" + QByteArray(10, 'y') + "\r\n";
    // 3 << 18 = 786432 bytes of 'z' before the only newline.
    QTest::newRow("line longer than pieces") << QByteArray(3 << 18, 'z') + "\nEnde";
}

void TestLineReader::sameAsWholeFile() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Std-Test.Liste"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QStringList expected = TextFile::SplitLines(TextFile::Decode(bytes));
    const QStringList lines = ReadAll(file);
    // Sizes first, so a count mismatch reports both numbers; the expected list has no "<Fehler>"
    // entry, so the reader must report no error even for rows with broken bytes.
    QCOMPARE(lines.size(), expected.size());
    QVERIFY(lines == expected);
}

void TestLineReader::unreadableFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fehlt.Liste"));
    QString error;
    QCOMPARE(ReadAll(file, &error), QStringList{QStringLiteral("<nicht geöffnet>")});
    QCOMPARE(error, QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: Die Datei oder ihr Ordner "
                                   "existiert nicht.")
                        .arg(file));
    // The folder path itself cannot be opened as a file.
    QCOMPARE(ReadAll(dir.path(), &error), QStringList{QStringLiteral("<nicht geöffnet>")});
    QVERIFY(error.endsWith(QStringLiteral("Der Name bezeichnet einen Ordner.")));
}

QTEST_GUILESS_MAIN(TestLineReader)
#include "tst_linereader.moc"
