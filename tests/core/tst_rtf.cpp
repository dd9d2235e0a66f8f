#include "RtfFixture.h"
#include "TestEnv.h"

#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

const TRtfParagraph& Para(const TRtfDocument& doc, int i) {
    return std::get<TRtfParagraph>(doc.Blocks.at(i));
}

const TRtfRun* RunWith(const TRtfDocument& doc, const QString& text) {
    static const TRtfRun missing{"<fehlt>", {}};
    for (const TRtfBlock& b : doc.Blocks)
        if (const auto* p = std::get_if<TRtfParagraph>(&b))
            for (const TRtfRun& r : p->Runs)
                if (r.Text == text)
                    return &r;
    QTest::qFail(qPrintable("no run \"" + text + "\""), __FILE__, __LINE__);
    return &missing;
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void droppedContent_data();
    void droppedContent();
    void picture();
    void plainText_data();
    void plainText();
    void formatting();
    void windowsNote();
    void tables();
    void lists();
    void links();
    void roundTrip_data();
    void roundTrip();
    void writerOutput();
    void hostile_data();
    void hostile();
};

void TestRtf::droppedContent_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("text only") << "{\\rtf1 a \\b b\\b0\\par}" << false;
    QTest::newRow("font table and info") << "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\info{\\title t}}a}" << false;
    QTest::newRow("PNG picture") << "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a}b}" << false;
    QTest::newRow("JPEG picture") << "{\\rtf1 a{\\pict\\jpegblip ffd8ffe000}b}" << false;
    QTest::newRow("metafile picture") << "{\\rtf1 a{\\pict\\wmetafile8 0100090000}b}" << true;
    QTest::newRow("PNG data that is no PNG") << "{\\rtf1 a{\\pict\\pngblip 8950}b}" << true;
    QTest::newRow("binary picture") << "{\\rtf1 a{\\pict\\pngblip\\bin4 abcd}b}" << true;
    QTest::newRow("Word picture with its alternative")
        << "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}"
        << false;
    QTest::newRow("Word metafile in a starred group")
        << "{\\rtf1 a{\\*\\shppict{\\pict\\emfblip 0100}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}" << true;
    QTest::newRow("embedded object") << "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}}}" << true;
    QTest::newRow("footnote") << "{\\rtf1 a{\\footnote b}}" << true;
    QTest::newRow("plain text") << "kein RTF {\\pict}" << false;
}

void TestRtf::droppedContent() {
    QFETCH(QString, rtf);
    QFETCH(bool, dropped);
    QCOMPARE(TRtfReader::Read(rtf).DroppedContent, dropped);
}

void TestRtf::picture() {
    const TRtfDocument doc = TRtfReader::ReadBytes(RtfFixture("picture.rtf"));
    QVERIFY(!doc.DroppedContent);
    const auto& runs = std::get<TRtfParagraph>(doc.Blocks.first()).Runs;
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs.at(0).Text, QString("Vorher "));
    QVERIFY(runs.at(1).Picture);
    QVERIFY(runs.at(1).Picture->Data.startsWith("\x89PNG\r\n"));
    QCOMPARE(runs.at(1).Picture->Data.size(), 73);
    QCOMPARE(runs.at(1).Picture->Width, 450);
    QCOMPARE(runs.at(1).Picture->Height, 300);
    QCOMPARE(runs.at(2).Text, QString(" nachher"));
    // Written and read again, the picture keeps its bytes; it has no text to find.
    QCOMPARE(TRtfReader::Read(TRtfWriter::Write(doc)), doc);
    QCOMPARE(RtfPlainText(doc).trimmed(), QString("Vorher  nachher"));
}

void TestRtf::plainText_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("not rtf") << "Zeile 1\r\nZeile 2"
                             << "Zeile 1\nZeile 2";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("umlaut escapes") << "{\\rtf1\\ansi \\'e4\\'f6\\'fc\\'df\\'80}"
                                    << "äöüß€";
    QTest::newRow("unicode with fallback") << "{\\rtf1\\uc1 Gr\\u252?\\u-10179?\\u-8704?e}"
                                           << QString("Grü") + QChar(0xD83D) + QChar(0xDE00) + "e";
    QTest::newRow("uc2 skips two") << "{\\rtf1{\\uc2 a\\u946\\'3f\\'3fb}c}"
                                   << "aβbc";
    QTest::newRow("uc0 skips none") << "{\\rtf1\\uc0 a\\u955 b}"
                                    << "aλb";
    QTest::newRow("skip ends at group end") << "{\\rtf1\\uc3 {a\\u955}bc}"
                                            << "aλbc";
    QTest::newRow("ansicpg1251") << "{\\rtf1\\ansi\\ansicpg1251 \\'e4}"
                                 << "д";
    QTest::newRow("font charset 1250") << "{\\rtf1{\\fonttbl{\\f0\\fcharset238 A;}}\\f0 \\'b9}"
                                       << "ą";
    QTest::newRow("pc code page") << "{\\rtf1\\pc \\'84}"
                                  << "ä";
    QTest::newRow("symbols") << "{\\rtf1 a\\~b\\{c\\}d\\\\e\\emdash\\endash\\ldblquote\\rdblquote}"
                             << QString("a") + QChar(0xA0) + "b{c}d\\e—–“”";
    QTest::newRow("line and tab") << "{\\rtf1 a\\line b\\tab c\\par d}"
                                  << "a\nb\tc\nd";
    QTest::newRow("raw line ends ignored") << "{\\rtf1 a\r\nb\\\r\nc}"
                                           << "ab\nc";
    QTest::newRow("starred destination") << "{\\rtf1 a{\\*\\foo b{c}}d}"
                                         << "ad";
    QTest::newRow("unknown word kept text") << "{\\rtf1 a{\\foo b}c}"
                                            << "abc";
    QTest::newRow("pict skipped") << "{\\rtf1 a{\\pict\\wmetafile8 0a0b{\\*\\blipuid 1}0c}b}"
                                  << "ab";
    QTest::newRow("bin skipped") << "{\\rtf1 a{\\pict\\bin3 }}x}b}"
                                 << "ab";
    QTest::newRow("trailing par") << "{\\rtf1 a\\par}"
                                  << "a";
    QTest::newRow("empty paragraphs kept") << "{\\rtf1 a\\par\\par b\\par}"
                                           << "a\n\nb";
    QTest::newRow("text after root ignored") << "{\\rtf1 a}b"
                                             << "a";
    QTest::newRow("table") << "{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row\\pard c}"
                           << "a\tb\nc";
}

void TestRtf::plainText() {
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfPlainText(rtf), text);
}

void TestRtf::formatting() {
    const TRtfDocument doc = TRtfReader::ReadBytes(RtfFixture("formatting.rtf"));
    QCOMPARE(RtfPlainText(doc), QString("Titel\nnormal kursiv unterstrichen durch H2O x2\n"
                                        "grün auf gelb\u2028zweite Zeile\tEnde\nBlocksatz")
                                    .replace(QChar(0x2028), u'\n'));
    QCOMPARE(Para(doc, 0).Align, TRtfAlign::Center);
    const TRtfRun* title = RunWith(doc, "Titel");
    QVERIFY(title);
    QCOMPARE(title->Format.Font, QString("Times New Roman"));
    QCOMPARE(title->Format.FontSize, 32);
    QVERIFY(title->Format.Bold);
    QCOMPARE(RunWith(doc, "normal ")->Format.Font, QString("Arial"));
    QVERIFY(!RunWith(doc, "normal ")->Format.Bold);
    QVERIFY(RunWith(doc, "kursiv")->Format.Italic);
    QVERIFY(RunWith(doc, "unterstrichen")->Format.Underline);
    QVERIFY(RunWith(doc, "durch")->Format.StrikeOut);
    QCOMPARE(RunWith(doc, "2")->Format.VAlign, TRtfVAlign::Sub);
    QCOMPARE(Para(doc, 1).Runs.last().Format.VAlign, TRtfVAlign::Super);
    QCOMPARE(RunWith(doc, "grün")->Format.Color, TRtfColor({0, 128, 0}));
    QCOMPARE(RunWith(doc, "gelb")->Format.Background, TRtfColor({255, 255, 0}));
    const TRtfParagraph& right = Para(doc, 2);
    QCOMPARE(right.Align, TRtfAlign::Right);
    QCOMPARE(right.LeftIndent, 360);
    QCOMPARE(right.RightIndent, 720);
    QCOMPARE(Para(doc, 3).Align, TRtfAlign::Justify);
    QCOMPARE(Para(doc, 3).LeftIndent, 0);
}

void TestRtf::windowsNote() {
    const TRtfDocument doc = TRtfReader::ReadBytes(RtfFixture("richedit-note.rtf"));
    QCOMPARE(
        RtfPlainText(doc),
        QString("Einkaufsliste für München\nWichtig: rot und kursiv\nÄpfel\nBirnen\nhttps://example.org/"));
    QCOMPARE(doc.Blocks.size(), 5);
    const TRtfRun* first = RunWith(doc, "Einkaufsliste für München");
    QVERIFY(first);
    QCOMPARE(first->Format.Font, QString("Calibri"));
    QCOMPARE(first->Format.FontSize, 22);
    QVERIFY(RunWith(doc, "Wichtig:")->Format.Bold);
    QCOMPARE(RunWith(doc, "rot")->Format.Color, TRtfColor({255, 0, 0}));
    QVERIFY(!RunWith(doc, " und ")->Format.Color);
    QCOMPARE(Para(doc, 2).List, TRtfList::Bullet);
    QCOMPARE(Para(doc, 2).LeftIndent, 720);
    QCOMPARE(Para(doc, 2).FirstIndent, -360);
    QCOMPARE(Para(doc, 3).List, TRtfList::Bullet);
    QCOMPARE(Para(doc, 4).List, TRtfList::None);
    QCOMPARE(Para(doc, 4).Runs.first().Format.Link, QString("https://example.org/"));
}

void TestRtf::tables() {
    const TRtfDocument doc = TRtfReader::ReadBytes(RtfFixture("table.rtf"));
    QCOMPARE(doc.Blocks.size(), 3);
    const TRtfTable& table = std::get<TRtfTable>(doc.Blocks.at(1));
    QCOMPARE(table.Rows.size(), 2);
    const TRtfRow& row = table.Rows.first();
    QCOMPARE(row.Cells.size(), 3);
    QCOMPARE(row.Cells.at(0).RightEdge, 1000);
    QCOMPARE(row.Cells.at(2).RightEdge, 3000);
    QCOMPARE(row.Cells.at(0).Background, TRtfColor({200, 200, 200}));
    QVERIFY(!row.Cells.at(1).Background);
    QCOMPARE(row.Cells.at(1).Paragraphs.size(), 2);
    QCOMPARE(table.Rows.at(1).Cells.size(), 3);
    QCOMPARE(RtfPlainText(doc), QString("Vor der Tabelle\nA1\tB1\nzweiter Absatz\tC1\nA2\t\t\nDanach"));

    // The table the notes editor inserts: 3 columns, 2 rows, no text.
    const TRtfDocument inserted = TRtfReader::Read(
        u"{\\rtf1\\ansi\\deff0{\\trowd \\cellx1000 \\cellx2000 \\cellx3000\\cell\\cell\\cell \\row "
        u"\\cell\\cell\\cell \\row}}");
    QCOMPARE(inserted.Blocks.size(), 1);
    const TRtfTable& t = std::get<TRtfTable>(inserted.Blocks.first());
    QCOMPARE(t.Rows.size(), 2);
    QCOMPARE(t.Rows.at(1).Cells.size(), 3);
    QCOMPARE(t.Rows.at(1).Cells.at(2).RightEdge, 3000);
}

void TestRtf::lists() {
    const TRtfDocument doc = TRtfReader::ReadBytes(RtfFixture("lists.rtf"));
    QCOMPARE(RtfPlainText(doc), QString("Punkt eins\nPunkt zwei\nErstens\nZweitens\nOhne Liste"));
    QCOMPARE(Para(doc, 0).List, TRtfList::Bullet);
    QCOMPARE(Para(doc, 1).List, TRtfList::Bullet);
    QCOMPARE(Para(doc, 2).List, TRtfList::Number);
    QCOMPARE(Para(doc, 3).List, TRtfList::Number);
    QCOMPARE(Para(doc, 4).List, TRtfList::None);
    QCOMPARE(Para(doc, 4).LeftIndent, 0);
    const QString written = TRtfWriter::Write(doc);
    QVERIFY(written.contains("{\\pntext 2)\\tab}"));
}

void TestRtf::links() {
    const TRtfDocument doc = TRtfReader::Read(
        u"{\\rtf1 vor {\\field{\\*\\fldinst{HYPERLINK \"https://kor.example/a?b=1\"}}{\\fldrslt{\\ul Link}}} "
        u"nach {\\field{\\*\\fldinst{ PAGE }}{\\fldrslt 7}}}");
    QCOMPARE(RtfPlainText(doc), QString("vor Link nach 7"));
    QCOMPARE(RunWith(doc, "Link")->Format.Link, QString("https://kor.example/a?b=1"));
    QVERIFY(RunWith(doc, "Link")->Format.Underline);
    // A field without a link is plain text and joins its neighbour.
    QVERIFY(RunWith(doc, " nach 7")->Format.Link.isEmpty());
}

void TestRtf::roundTrip_data() {
    QTest::addColumn<QByteArray>("rtf");
    const QDir dir(QStringLiteral(KOR_TEST_DATA "/rtf"));
    for (const QString& name : dir.entryList({"*.rtf"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << RtfFixture(name);
    QTest::newRow("special characters") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A\\'3bB;}}\\f0 a\\\\b\\{c\\}"
                                                      "\\u937?\\'0a\\u8232?x\\tab;}");
    QTest::newRow("missing edges at the limit")
        << QByteArray("{\\rtf1\\trowd\\cellx99999999999\\pard\\intbl a\\cell b\\cell\\row}");
    QTest::newRow("plain text note") << QByteArray("nur Text\n\nmit Leerzeile");
    QTest::newRow("adjacent links") << QByteArray(
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"a\"}{\\fldrslt x{\\b y}}}"
        "{\\field{\\*\\fldinst HYPERLINK \"b\\\"c\"}{\\fldrslt z}}}");
}

void TestRtf::roundTrip() {
    QFETCH(QByteArray, rtf);
    const TRtfDocument first = TRtfReader::ReadBytes(rtf);
    const QString written = TRtfWriter::Write(first);
    const TRtfDocument second = TRtfReader::Read(written);
    QVERIFY2(second == first, qPrintable(written + "\n--- rewritten ---\n" + TRtfWriter::Write(second)));
    QCOMPARE(TRtfWriter::Write(second), written);
    QCOMPARE(RtfPlainText(second), RtfPlainText(first));
}

void TestRtf::writerOutput() {
    TRtfDocument doc;
    TRtfParagraph para;
    TRtfCharFormat bold;
    bold.Bold = true;
    bold.Font = "Tahoma";
    para.Runs = {{"Grüße ", bold}, {QString("€ Ω ") + QChar(0xD83D) + QChar(0xDE00), {}}};
    doc.Blocks.append(para);
    const QString rtf = TRtfWriter::Write(doc);
    for (const QChar c : rtf)
        QVERIFY2(c.unicode() < 0x80, qPrintable(rtf));
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.contains("Gr\\'fc\\'dfe"));
    QVERIFY(rtf.contains("\\'80 \\u937? \\u-10179?\\u-8704?"));
    QVERIFY(rtf.contains("{\\f0\\fnil\\fcharset0 Tahoma;}"));
    QVERIFY(rtf.endsWith("\\par\n}"));
    QCOMPARE(TRtfReader::Read(rtf), doc);
    QCOMPARE(TRtfWriter::Write(TRtfDocument{}), QString("{\\rtf1\\ansi\\ansicpg1252\\uc1\n}"));
    QVERIFY(TRtfReader::Read(TRtfWriter::Write(TRtfDocument{})).Blocks.isEmpty());
}

void TestRtf::hostile_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("deep nesting") << "{\\rtf1 " + QByteArray(100000, '{') + "x";
    QTest::newRow("deep nesting closed")
        << "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1{\\b{\\i{\\fonttbl{\\f0 Ari");
    QTest::newRow("closing before opening") << QByteArray("{\\rtf1}}}}}a}");
    QTest::newRow("huge unicode") << QByteArray("{\\rtf1 a\\u99999999999999999999999999 b\\u-99999999999c}");
    QTest::newRow("huge numbers") << QByteArray(
        "{\\rtf1\\fs99999999999\\cf-99999999999\\f99999999999\\uc999999 a"
        "\\ansicpg99999999\\'e4\\pnstart-5}");
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'");
    QTest::newRow("truncated hex one digit") << QByteArray("{\\rtf1 a\\'e");
    QTest::newRow("truncated control") << QByteArray("{\\rtf1 a\\");
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999999 xyz}");
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 xyz}");
    QTest::newRow("long control word") << "{\\rtf1\\" + QByteArray(100000, 'a') + " x}";
    QByteArray cells = "{\\rtf1\\trowd";
    for (int i = 0; i < 2000; ++i)
        cells += "\\cellx" + QByteArray::number(i);
    cells += QByteArray("\\row").repeated(20000) + QByteArray("\\pard\\intbl\\cell").repeated(2000);
    QTest::newRow("row amplification") << cells;
    QTest::newRow("many code pages") << "{\\rtf1" +
                                            QByteArray("\\ansicpg1\\'e4\\ansicpg2\\'e4").repeated(5000);
    QByteArray random(65536, '\0');
    QRandomGenerator gen(4711);
    for (char& c : random)
        c = char(gen.bounded(256));
    QTest::newRow("random bytes") << random;
    QTest::newRow("random bytes after header") << "{\\rtf1 " + random;
    QByteArray tokens = "{\\rtf1";
    const char* pieces[] = {"{",
                            "}",
                            "\\par",
                            "\\cell",
                            "\\row",
                            "\\intbl",
                            "\\pard",
                            "\\'e4",
                            "\\u8364?",
                            "x",
                            "{\\*\\pn\\pnlvlbody}",
                            "\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt ",
                            "\\trowd",
                            "\\cellx9",
                            "{\\fonttbl{\\f0 A;}",
                            "{\\colortbl;\\red1;",
                            "\\bin2 ",
                            "\\uc2"};
    for (int i = 0; i < 20000; ++i)
        tokens += pieces[gen.bounded(int(std::size(pieces)))];
    QTest::newRow("random tokens") << tokens;
}

void TestRtf::hostile() {
    QFETCH(QByteArray, input);
    const TRtfDocument doc = TRtfReader::ReadBytes(input);
    QVERIFY(RtfPlainText(doc).size() <= 2 * input.size() + 4096);
    const TRtfDocument again = TRtfReader::Read(TRtfWriter::Write(doc));
    QVERIFY(again == doc);
}

QTEST_GUILESS_MAIN(TestRtf)
#include "tst_rtf.moc"
