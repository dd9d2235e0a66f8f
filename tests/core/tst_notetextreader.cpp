/*
 * Tests TNoteTextReader, which fills each entry's plain note text on a worker, using a copy of the
 * notes taken when its queued start runs. TNotes builds a list of artNotiz entries, where every
 * even one has an RTF note. RunStart waits for the start to run, and Finish waits for the worker
 * and then delivers its queued results. The tests check that every entry gets a text, and that
 * entries changed or removed between start and finish keep their own text.
 */
#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "tree/NoteTextReader.h"

#include <QtTest>

namespace {

// A three-line RTF note. Its escaped character at the end reads back as the "ä" that the tests
// expect after the text.
QStringList Note(const QString& text) {
    return {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"),
            QStringLiteral("\\pard %1 \\'e4\\par").arg(text), QStringLiteral("}")};
}

// A list of `count` entries, every second one with a note naming its number.
struct TNotes {
    TTestEnv Env;
    TTreeFixture F;
    TTreeNode* List = nullptr;

    explicit TNotes(int count) {
        List = F.AddList(QStringLiteral("Liste"));
        for (int i = 0; i < count; ++i) {
            TTreeNode* n = F.Nodes().AddChild(List, QStringLiteral("Eintrag %1").arg(i));
            F.Tree.BindEntry(n, n->Text(), artNotiz, {}, {}, {}, {});
            if (i % 2 == 0)
                n->Entry()->SetLines(Note(QStringLiteral("Notiz %1").arg(i)));
        }
    }
    // Runs the reader's queued start: the worker has its copy of the notes afterwards.
    static void RunStart(TNoteTextReader& reader) { QTRY_VERIFY(!reader.Pending()); }
    // QTRY_VERIFY keeps processing events until the worker reports it is no longer busy.
    static void Finish(TNoteTextReader& reader) {
        QTRY_VERIFY(!reader.Busy());
        // Delivers the queued meta-calls posted to the reader, which carry the worker's results,
        // so they are applied before the checks run.
        QCoreApplication::sendPostedEvents(&reader, QEvent::MetaCall);
    }
};

} // namespace

class TestNoteTextReader : public QObject {
    Q_OBJECT
private slots:
    void readsEveryNote();
    void changedNoteKeepsItsOwnText();
    void removedEntriesAreSkipped();
};

void TestNoteTextReader::readsEveryNote() {
    TNotes t(600);
    TNoteTextReader reader(t.F.Nodes());
    reader.Start();
    TNotes::RunStart(reader);
    TNotes::Finish(reader);
    for (int i = 0; i < t.List->ChildCount(); ++i) {
        const TStdEntry* e = t.List->Child(i)->Entry();
        // Odd entries have no note, yet they are still expected to have a plain text, an empty
        // one.
        QVERIFY2(e->HasNotePlainText(), qPrintable(t.List->Child(i)->Text()));
        QCOMPARE(e->NotePlainText().trimmed(), i % 2 == 0 ? QStringLiteral("Notiz %1 ä").arg(i) : QString());
    }
}

// A note edited while the worker reads keeps the text of its new lines.
void TestNoteTextReader::changedNoteKeepsItsOwnText() {
    TNotes t(400);
    TNoteTextReader reader(t.F.Nodes());
    reader.Start();
    TNotes::RunStart(reader);
    // Entry 398 is even, so it had a note when the worker took its copy. It is changed only after
    // that.
    TStdEntry* edited = t.List->Child(398)->Entry();
    edited->SetLines(Note(QStringLiteral("Neu geschrieben")));
    TNotes::Finish(reader);
    QCOMPARE(edited->NotePlainText().trimmed(), QStringLiteral("Neu geschrieben ä"));
    // The other results still apply: the first entry of the list gets its text as well.
    QVERIFY(t.F.Tree.Tree().TopLevel(0)->Child(0)->Entry()->HasNotePlainText());
}

// Entries removed while the worker reads are never reached by its results.
void TestNoteTextReader::removedEntriesAreSkipped() {
    TNotes t(400);
    TNoteTextReader reader(t.F.Nodes());
    reader.Start();
    TNotes::RunStart(reader);
    // Every entry is deleted after the worker took its copy, and then a new entry is added.
    // Results meant for the removed entries must not land on it.
    t.F.Nodes().DeleteChildren(t.List);
    TTreeNode* n = t.F.Nodes().AddChild(t.List, QStringLiteral("Später"));
    t.F.Tree.BindEntry(n, n->Text(), artNotiz, {}, {}, {}, {});
    n->Entry()->SetLines(Note(QStringLiteral("Später")));
    TNotes::Finish(reader);
    QCOMPARE(n->Entry()->NotePlainText().trimmed(), QStringLiteral("Später ä"));
}

QTEST_GUILESS_MAIN(TestNoteTextReader)
#include "tst_notetextreader.moc"
