#include "RtfFixture.h"
#include "TestEnv.h"

#include "notes/NoteBinding.h"
#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/RtfTextDocument.h"
#include "notes/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

TRtfDocument ThroughEditor(const TRtfDocument& doc) {
    QTextDocument text;
    RtfTextDocument::Fill(text, doc);
    return RtfTextDocument::Read(text);
}

const TRtfRun* RunWith(const TRtfDocument& doc, const QString& text) {
    for (const TRtfBlock& b : doc.Blocks)
        if (const auto* p = std::get_if<TRtfParagraph>(&b))
            for (const TRtfRun& r : p->Runs)
                if (r.Text == text)
                    return &r;
    return nullptr;
}

TRtfParagraph Para(const QString& text, TRtfCharFormat f = {}) {
    TRtfParagraph p;
    if (!text.isEmpty())
        p.Runs.append(TRtfRun{text, f});
    return p;
}

TRtfTable Table(int columns, int rows) {
    TRtfTable t;
    for (int r = 0; r < rows; ++r) {
        TRtfRow row;
        for (int c = 1; c <= columns; ++c)
            row.Cells.append(TRtfCell{c * 1000, std::nullopt, {Para(QString("%1/%2").arg(r).arg(c))}});
        t.Rows.append(row);
    }
    return t;
}

} // namespace

class TestRtfTextDocument : public QObject {
    Q_OBJECT
private slots:
    void pictureShows();
    void modelSurvivesEditor_data();
    void modelSurvivesEditor();
    void ownNoteKeepsItsLines_data();
    void ownNoteKeepsItsLines();
    void windowsNoteKeepsFormatting();
    void tableKeepsCells();
    void emptyEditorHasNoText();
    void typedTextIsRead();
    void insertTable();
};

void TestRtfTextDocument::modelSurvivesEditor_data() {
    QTest::addColumn<TRtfDocument>("doc");
    const QDir dir(QStringLiteral(KOR_TEST_DATA "/rtf"));
    for (const QString& name : dir.entryList({"*.rtf"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << TRtfReader::ReadBytes(RtfFixture(name));

    TRtfCharFormat all;
    all.Font = "Arial";
    all.FontSize = 23;
    all.Color = TRtfColor{1, 2, 3};
    all.Background = TRtfColor{250, 251, 252};
    all.Bold = all.Italic = all.Underline = all.StrikeOut = true;
    all.VAlign = TRtfVAlign::Super;
    TRtfCharFormat link;
    link.Link = "https://example.org/?a=1";
    TRtfParagraph mixed = Para("alles ", all);
    mixed.Runs.append(TRtfRun{"Link", link});
    mixed.Runs.append(TRtfRun{QString("Tab\tund") + QChar(0x2028) + "Zeile", {}});
    mixed.Align = TRtfAlign::Justify;
    mixed.LeftIndent = 37;
    mixed.RightIndent = 720;
    mixed.FirstIndent = -13;
    QTest::newRow("every format") << TRtfDocument{{mixed}};

    QTest::newRow("table alone") << TRtfDocument{{Table(3, 2)}};
    QTest::newRow("two tables") << TRtfDocument{{Table(2, 1), Table(1, 2)}};
    QTest::newRow("empty paragraphs around a table")
        << TRtfDocument{{Para(""), Table(2, 2), Para(""), Para("")}};
    QTest::newRow("text, table, text") << TRtfDocument{{Para("vor"), Table(2, 2), Para("nach")}};

    TRtfTable ragged = Table(3, 2);
    ragged.Rows[1].Cells.removeLast();
    ragged.Rows[0].Cells[1].Background = TRtfColor{200, 200, 200};
    ragged.Rows[0].Cells[2].Paragraphs.append(Para("zweiter Absatz"));
    QTest::newRow("ragged table") << TRtfDocument{{ragged}};

    TRtfParagraph b1 = Para("eins"), b2 = Para("zwei"), n1 = Para("erstens"), n2 = Para("zweitens");
    b1.List = b2.List = TRtfList::Bullet;
    b1.LeftIndent = b2.LeftIndent = 720;
    b1.FirstIndent = b2.FirstIndent = -360;
    n1.List = n2.List = TRtfList::Number;
    n1.ListStart = n2.ListStart = 4;
    QTest::newRow("lists") << TRtfDocument{{b1, b2, n1, n2, Para("ohne")}};
}

void TestRtfTextDocument::modelSurvivesEditor() {
    QFETCH(TRtfDocument, doc);
    const TRtfDocument back = ThroughEditor(doc);
    QVERIFY2(back == doc, qPrintable(TRtfWriter::Write(doc) + "\n--- back ---\n" + TRtfWriter::Write(back)));
}

void TestRtfTextDocument::ownNoteKeepsItsLines_data() {
    modelSurvivesEditor_data();
}

void TestRtfTextDocument::ownNoteKeepsItsLines() {
    QFETCH(TRtfDocument, doc);
    // A note this editor wrote: loaded and stored without an edit, the lines stay literally.
    const QStringList lines = NoteLines(ThroughEditor(doc));
    const TRtfDocument reread = TRtfReader::Read(lines.join("\r\n"));
    QCOMPARE(NoteLines(ThroughEditor(reread)), lines);
}

void TestRtfTextDocument::windowsNoteKeepsFormatting() {
    const TRtfDocument doc = ThroughEditor(TRtfReader::ReadBytes(RtfFixture("richedit-note.rtf")));
    const TRtfRun* bold = RunWith(doc, "Wichtig:");
    QVERIFY(bold);
    QVERIFY(bold->Format.Bold);
    QCOMPARE(bold->Format.Font, QString("Calibri"));
    QCOMPARE(bold->Format.FontSize, 22);
    QVERIFY(RunWith(doc, "rot"));
    QCOMPARE(RunWith(doc, "rot")->Format.Color, std::optional<TRtfColor>(TRtfColor{255, 0, 0}));
    QCOMPARE(std::get<TRtfParagraph>(doc.Blocks.at(2)).List, TRtfList::Bullet);
    QCOMPARE(std::get<TRtfParagraph>(doc.Blocks.at(4)).Runs.first().Format.Link,
             QString("https://example.org/"));
}

void TestRtfTextDocument::tableKeepsCells() {
    const TRtfDocument source = TRtfReader::ReadBytes(RtfFixture("table.rtf"));
    QTextDocument text;
    RtfTextDocument::Fill(text, source);
    // Shown as a real table of the editor.
    QTextCursor c(&text);
    c.movePosition(QTextCursor::NextBlock);
    QTextTable* table = c.currentTable();
    QVERIFY(table);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(200, 200, 200));
    const TRtfDocument back = RtfTextDocument::Read(text);
    QCOMPARE(RtfPlainText(back), RtfPlainText(source));
    QCOMPARE(std::get<TRtfTable>(back.Blocks.at(1)).Rows.at(0).Cells.at(2).RightEdge, 3000);
}

void TestRtfTextDocument::emptyEditorHasNoText() {
    QTextDocument text;
    QVERIFY(RtfTextDocument::Read(text).Blocks.isEmpty());
    QVERIFY(NoteLines(RtfTextDocument::Read(text)).isEmpty());
    RtfTextDocument::Fill(text, TRtfReader::Read(u"{\\rtf1 \\par\\par}"));
    QVERIFY(!NoteHasText(RtfTextDocument::Read(text)));
}

void TestRtfTextDocument::typedTextIsRead() {
    QTextDocument text;
    QTextCursor c(&text);
    c.insertText("Hallo");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(" Welt", bold);
    c.insertBlock();
    c.insertText("zweite");
    const TRtfDocument doc = RtfTextDocument::Read(text);
    QCOMPARE(doc.Blocks.size(), 2);
    const TRtfParagraph& first = std::get<TRtfParagraph>(doc.Blocks.first());
    QCOMPARE(first.Runs.size(), 2);
    QVERIFY(first.Runs.at(1).Format.Bold);
    QCOMPARE(RtfPlainText(doc), QString("Hallo Welt\nzweite"));
}

void TestRtfTextDocument::insertTable() {
    QTextDocument text;
    QTextCursor c(&text);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontPointSize(14);
    c.insertText("abc", red);
    RtfTextDocument::InsertTable(c, 3, 2);
    QVERIFY(c.currentTable());
    // The caret's format is the cells' format for typing.
    QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    c.insertText("x");
    const TRtfDocument doc = RtfTextDocument::Read(text);
    QCOMPARE(doc.Blocks.size(), 3);
    const TRtfTable& t = std::get<TRtfTable>(doc.Blocks.at(1));
    QCOMPARE(t.Rows.size(), 2);
    QCOMPARE(t.Rows.at(1).Cells.size(), 3);
    QCOMPARE(t.Rows.at(0).Cells.at(0).RightEdge, 1000);
    QCOMPARE(t.Rows.at(0).Cells.at(1).RightEdge, 2000);
    QCOMPARE(t.Rows.at(0).Cells.at(2).RightEdge, 3000);
    const TRtfRun& typed = t.Rows.at(0).Cells.at(0).Paragraphs.first().Runs.first();
    QCOMPARE(typed.Text, QString("x"));
    QCOMPARE(typed.Format.Color, std::optional<TRtfColor>(TRtfColor{255, 0, 0}));
    QCOMPARE(typed.Format.FontSize, 28);
    QVERIFY(TRtfWriter::Write(doc).contains("\\cellx1000\\cellx2000\\cellx3000"));
}

void TestRtfTextDocument::pictureShows() {
    QTextDocument qt;
    RtfTextDocument::Fill(qt, TRtfReader::ReadBytes(RtfFixture("picture.rtf")));
    int images = 0;
    for (QTextBlock b = qt.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            ++images;
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            QCOMPARE(image.width(), 30.0); // 450 twips
            QCOMPARE(image.height(), 20.0);
            const QImage picture =
                QImage::fromData(qt.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray());
            QCOMPARE(picture.size(), QSize(3, 2));
        }
    QCOMPARE(images, 1);
}

QTEST_MAIN(TestRtfTextDocument)
#include "tst_rtftextdocument.moc"
