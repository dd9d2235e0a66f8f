// The three-way merge of list versions: what each side changed since the base, and how
// conflicts are resolved without losing either side.
#include "FakePlatform.h"
#include "ListOutline.h"
#include "TestEnv.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "merge/ListMerge.h"
#include "merge/ListSnapshot.h"

#include <QtTest>

namespace {

// The base every case starts from, sorted as the tree shows it.
const QString Base = "{Liste}\n"
                     "Archiv|200\n"
                     "  Alt|240|{x}\n"
                     "Kunden|200\n"
                     "  Angebot|240|{alt}\n"
                     "  Brief|0|=brief.odt\n"
                     "Notiz|240|{n}";

// QString::replace changes every occurrence of from, so each case passes a fragment that occurs
// once. The run aborts when the fragment is missing, so a mistyped case cannot quietly expect its
// unchanged input.
QString With(QString outline, const QString& from, const QString& to) {
    if (!outline.contains(from))
        qFatal("case outline lacks %s", qPrintable(from));
    return outline.replace(from, to);
}

// Only a line followed by a newline can be removed. Cases that drop the last line, Notiz, append
// "\n" first and trim afterwards; for example, Without(b + "\n", "Notiz|240|{n}").trimmed() leaves
// b without its last line.
QString Without(const QString& outline, const QString& line) {
    return With(outline, line + "\n", "");
}

struct TMergeFixture : TTreeFixture {
    TTestEnv Env;
    TFakeAssociations Associations;
    TListFile Files{Tree, Associations};

    // The list of an outline, read from a file named after it and sorted.
    TTreeNode* Read(const QString& name, const QString& outline) {
        // Every case reads its outline through a real file, so the merge sees the records and
        // snapshot that reading produces.
        Env.WriteFile(name + ".Liste", ListFromOutline(outline));
        const TListReadResult r = Files.ReadListFile(Env.Path() + "/", name + ".Liste", name, true);
        // An incomplete read would make a case compare nonsense, so the whole run stops.
        if (!r.Complete)
            qFatal("unreadable case: %s", qPrintable(r.Error));
        // Sorting makes OutlineOf follow tree order. This is why expected outlines pass through
        // Sorted before they are compared.
        Tree.Sort(r.Root);
        return r.Root;
    }
    // Merges and gives the outline of the result with the conflicts' kinds. Theirs is taken as
    // its reading collected it (as before a save), or by a walk over its nodes.
    QString Merge(const QString& base, const QString& mine, const QString& theirs,
                  QStringList* kinds = nullptr, TMergeResult* out = nullptr, bool asRead = false) {
        // Only the base's snapshot is kept: it is copied into a local before the base tree is
        // deleted and is used after that deletion.
        TTreeNode* b = Read("Basis", base);
        const auto snapshot = b->Entry()->Liste()->FBasis;
        Nodes().Delete(b);
        TTreeNode* m = Read("Meine", mine);
        std::vector<ListKeys::TKeyed> index;
        // When asRead is set, reading theirs fills index with its keyed records. Otherwise index
        // stays empty while theirs is read.
        Files.SetIndex(asRead ? &index : nullptr);
        Env.WriteFile("Andere.Liste", ListFromOutline(theirs));
        TTreeNode* t = Files.ReadListFile(Env.Path() + "/", "Andere.Liste", "Andere", true).Root;
        // The index pointer is reset right after the read because index is a local of this call
        // and later reads must not write to it.
        Files.SetIndex(nullptr);
        // The merge changes mine in place, so the result's outline is taken from m.
        const TMergeResult r = TListMerge(Tree).Merge(m, *snapshot, *t, &index);
        const QString result = OutlineOf(*m);
        if (kinds) {
            // Conflict kinds are turned into names by using the kind's int value as an index. The
            // order here must therefore follow the kind values: 0 is beide, 3 is Wurzel.
            static const char* names[] = {"beide", "hier", "dort", "Wurzel"};
            kinds->clear();
            for (const TMergeConflict& c : r.Conflicts)
                kinds->append(names[int(c.Kind)]);
        }
        if (out)
            *out = r;
        // Both trees are deleted, so a test can call Merge several times on one fixture; merge()
        // calls it four times.
        Nodes().Delete(m);
        Nodes().Delete(t);
        return result;
    }
    // An outline as the tree sorts it.
    QString Sorted(const QString& outline) {
        // Expected outlines go through the same file reading and sorting as the result, so a case
        // may list entries in any order.
        TTreeNode* r = Read("Sortiert", outline);
        const QString s = OutlineOf(*r);
        Nodes().Delete(r);
        return s;
    }
};

} // namespace

class TestListMerge : public QObject {
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void summarySaysWhatWasMerged();
    void twinsMatchInTheirOrder();
    void resultIsStoredAndReadBackAlike();
    void snapshotIgnoresTheRootLabelAndDirectoryContent();
};

void TestListMerge::merge_data() {
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("conflicts"); // beide, hier (kept here), dort (kept there), Wurzel

    const QString b = Base;
    QTest::newRow("nothing changed") << b << b << b << QStringList();
    QTest::newRow("added there") << b << b + "\nNeu|240|{neu}"
                                 << With(b, "Notiz|240", "Neu|240|{neu}\nNotiz|240") << QStringList();
    QTest::newRow("added here") << With(b, "  Brief", "  Mein|240\n  Brief") << b
                                << With(b, "  Brief|0|=brief.odt", "  Brief|0|=brief.odt\n  Mein|240")
                                << QStringList();
    QTest::newRow("added on both sides")
        << With(b, "  Brief", "  Mein|240\n  Brief") << With(b, "  Alt|240|{x}", "  Alt|240|{x}\n  Dein|240")
        << With(With(b, "  Brief|0|=brief.odt", "  Brief|0|=brief.odt\n  Mein|240"), "  Alt|240|{x}",
                "  Alt|240|{x}\n  Dein|240")
        << QStringList();
    QTest::newRow("the same added on both sides")
        << b + "\nNeu|240|{gleich}" << b + "\nNeu|240|{gleich}"
        << With(b, "Notiz|240", "Neu|240|{gleich}\nNotiz|240") << QStringList();
    // Two different additions with one label are both kept. Theirs is renamed with the suffix "
    // (1)", and one "beide" conflict is reported.
    QTest::newRow("added on both sides differently")
        << b + "\nNeu|240|{mein}" << b + "\nNeu|240|{dein}"
        << With(b, "Notiz|240", "Neu|240|{mein}\nNeu (1)|240|{dein}\nNotiz|240") << QStringList{"beide"};
    QTest::newRow("removed there") << b << Without(b + "\n", "Notiz|240|{n}").trimmed()
                                   << Without(b + "\n", "Notiz|240|{n}").trimmed() << QStringList();
    QTest::newRow("removed here") << Without(b, "  Alt|240|{x}") << b << Without(b, "  Alt|240|{x}")
                                  << QStringList();
    QTest::newRow("removed on both sides") << Without(b, "  Alt|240|{x}") << Without(b, "  Alt|240|{x}")
                                           << Without(b, "  Alt|240|{x}") << QStringList();
    QTest::newRow("note changed there")
        << b << With(b, "{alt}", "{neu}") << With(b, "{alt}", "{neu}") << QStringList();
    QTest::newRow("values changed there")
        << b << With(b, "=brief.odt", "=brief2.odt") << With(b, "=brief.odt", "=brief2.odt") << QStringList();
    // One side's note and the other side's value on the same entry combine into one entry without
    // a conflict.
    QTest::newRow("note changed here, values there")
        << With(b, "=brief.odt", "=brief.odt|{mein}") << With(b, "=brief.odt", "=brief2.odt")
        << With(b, "=brief.odt", "=brief2.odt|{mein}") << QStringList();
    QTest::newRow("the same change on both sides") << With(b, "{alt}", "{neu}") << With(b, "{alt}", "{neu}")
                                                   << With(b, "{alt}", "{neu}") << QStringList();
    QTest::newRow("note changed on both sides differently")
        << With(b, "{alt}", "{mein}") << With(b, "{alt}", "{dein}")
        << With(b, "  Angebot|240|{alt}", "  Angebot|240|{mein}\n  Angebot (1)|240|{dein}")
        << QStringList{"beide"};
    QTest::newRow("values changed on both sides differently")
        << With(b, "=brief.odt", "=a.odt") << With(b, "=brief.odt", "=b.odt")
        << With(b, "  Brief|0|=brief.odt", "  Brief|0|=a.odt\n  Brief (1)|0|=b.odt") << QStringList{"beide"};
    // An edit here wins over a removal there. The entry stays, and the conflict is "hier".
    QTest::newRow("removed there, changed here")
        << With(b, "{n}", "{mein}") << Without(b + "\n", "Notiz|240|{n}").trimmed()
        << With(b, "{n}", "{mein}") << QStringList{"hier"};
    QTest::newRow("removed here, changed there")
        << Without(b + "\n", "Notiz|240|{n}").trimmed() << With(b, "{n}", "{dein}")
        << With(b, "{n}", "{dein}") << QStringList{"dort"};
    // A child added here keeps the group that theirs removed. The whole Kunden group with Angebot
    // and Brief returns, with a "hier" conflict.
    QTest::newRow("group removed there, child added here")
        << With(b, "  Brief", "  Neu|240\n  Brief")
        << Without(Without(Without(b, "Kunden|200"), "  Angebot|240|{alt}"), "  Brief|0|=brief.odt")
        << With(b, "  Brief|0|=brief.odt", "  Brief|0|=brief.odt\n  Neu|240") << QStringList{"hier"};
    QTest::newRow("group removed here, child changed there")
        << Without(Without(b, "Archiv|200"), "  Alt|240|{x}") << With(b, "{x}", "{y}")
        << With(b, "{x}", "{y}") << QStringList{"dort"};
    // A rename here counts as Angebot removed and Offerte added. The Angebot that theirs changed
    // comes back beside Offerte, with a "dort" conflict.
    QTest::newRow("renamed here, note changed there")
        << With(b, "  Angebot|240|{alt}", "  Offerte|240|{alt}") << With(b, "{alt}", "{dein}")
        << With(b, "  Angebot|240|{alt}\n  Brief|0|=brief.odt",
                "  Angebot|240|{dein}\n  Brief|0|=brief.odt\n  Offerte|240|{alt}")
        << QStringList{"dort"};
    QTest::newRow("moved there") << b
                                 << With(Without(b + "\n", "Notiz|240|{n}").trimmed(), "  Alt|240|{x}",
                                         "  Alt|240|{x}\n  Notiz|240|{n}")
                                 << With(Without(b + "\n", "Notiz|240|{n}").trimmed(), "  Alt|240|{x}",
                                         "  Alt|240|{x}\n  Notiz|240|{n}")
                                 << QStringList();
    QTest::newRow("list note changed there")
        << b << With(b, "{Liste}", "{Liste neu}") << With(b, "{Liste}", "{Liste neu}") << QStringList();
    // The root cannot hold two notes. Theirs is kept as a new entry labelled after mine's list
    // name, Meine, with suffix " (1)", and the conflict is "Wurzel".
    QTest::newRow("list note changed on both sides differently")
        << With(b, "{Liste}", "{meine}") << With(b, "{Liste}", "{deine}")
        << With(b, "{Liste}", "{meine}").replace("Notiz|240|{n}", "Meine (1)|240|{deine}\nNotiz|240|{n}")
        << QStringList{"Wurzel"};
    // A group here and a note there with one label are different entries, so both are kept and the
    // note gets the suffix.
    QTest::newRow("a group here, a note there, of one label")
        << b + "\nNeu|200" << b + "\nNeu|240|{dein}" << b + "\nNeu|200\nNeu (1)|240|{dein}"
        << QStringList{"beide"};
}

void TestListMerge::merge() {
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QString, expected);
    QFETCH(QStringList, conflicts);
    TMergeFixture f;
    QStringList kinds;
    const QString result = f.Merge(Base, mine, theirs, &kinds);
    QCOMPARE(result, f.Sorted(expected));
    QCOMPARE(kinds, conflicts);
    QStringList kindsAsRead;
    // Reading theirs with and without the index must give the same result and the same conflicts.
    QCOMPARE(f.Merge(Base, mine, theirs, &kindsAsRead, nullptr, true), result);
    QCOMPARE(kindsAsRead, conflicts);

    // Without changes here the result is theirs, and without changes there it is mine: a list
    // read again is exactly its file, and a save over an unchanged file keeps all of mine.
    QStringList none;
    QCOMPARE(f.Merge(Base, Base, theirs, &none), f.Sorted(theirs));
    QCOMPARE(none, QStringList());
    QCOMPARE(f.Merge(Base, mine, Base, &none), f.Sorted(mine));
    QCOMPARE(none, QStringList());
}

void TestListMerge::summarySaysWhatWasMerged() {
    TMergeFixture f;
    TMergeResult r;
    // Mine and theirs change Angebot's note differently. Theirs also changes Brief's value and
    // adds Neu.
    f.Merge(Base, With(Base, "{alt}", "{mein}"),
            With(With(Base, "{alt}", "{dein}"), "=brief.odt", "=b.odt") + "\nNeu|240", nullptr, &r);
    // Added 1 is Neu and Changed 1 is Brief. The conflicting Angebot is counted only among the
    // conflicts.
    QCOMPARE(r.Added, 1);
    QCOMPARE(r.Changed, 1);
    QCOMPARE(r.Removed, 0);
    QCOMPARE(r.Conflicts.size(), 1);
    // The headline uses the name given here, while the conflict's path starts at the tree's root
    // label, Meine. The lines are joined by "\r\n".
    const QString text = r.Summary("Projekte");
    QVERIFY2(text.startsWith("Die Liste \"Projekte\" wurde mit der Fassung zusammengeführt"),
             qPrintable(text));
    QVERIFY2(text.contains("Übernommen: 1 neue, 1 geänderte und 0 entfernte Einträge."), qPrintable(text));
    QVERIFY2(text.contains("Ein Konflikt, gelöst ohne Verlust:\r\n\"Meine|Kunden|Angebot\" wurde hier und in "
                           "der anderen Fassung verschieden geändert: Ihre Fassung bleibt, die andere steht "
                           "daneben als \"Angebot (1)\"."),
             qPrintable(text));
}

// A hand-written file may hold two entries of one label: they match by their order.
void TestListMerge::twinsMatchInTheirOrder() {
    TMergeFixture f;
    const QString twins = Base + "\nDoppelt|240|{1}\nDoppelt|240|{2}";
    QStringList kinds;
    // Mine changes only the first twin and theirs only the second. With matching by order, each
    // side changed a different entry, so both edits are kept and nothing conflicts.
    QCOMPARE(f.Merge(twins, With(twins, "{1}", "{eins}"), With(twins, "{2}", "{zwei}"), &kinds),
             f.Sorted(Base + "\nDoppelt|240|{eins}\nDoppelt|240|{zwei}"));
    QCOMPARE(kinds, QStringList());
}

void TestListMerge::resultIsStoredAndReadBackAlike() {
    TMergeFixture f;
    TTreeNode* b = f.Read("Basis", Base);
    const auto snapshot = b->Entry()->Liste()->FBasis;
    f.Nodes().Delete(b);
    TTreeNode* m = f.Read("Meine", With(Base, "{alt}", "{mein}"));
    // Theirs is read through Read here, sorted and checked, and the merge is called without an
    // index.
    TTreeNode* t = f.Read("Andere", With(Base, "{alt}", "{dein}") + "\nNeu|0|=neu.odt");
    TListMerge(f.Tree).Merge(m, *snapshot, *t);
    // A merge that takes changes from theirs leaves the list flagged as modified, so it still
    // needs a save.
    QVERIFY(m->Entry()->Liste()->FModifiziert);
    QString error;
    QVERIFY(TListFile::SaveListFile(m, f.Env.Path() + "/Meine.Liste", &error, {}));
    const QString merged = OutlineOf(*m);
    // The snapshot of the merged tree is taken before the tree is deleted. It serves as the
    // expectation for what reading the saved file records.
    const auto written = TListSnapshot::Of(*m);
    f.Nodes().Delete(m);
    // Read back, the stored list is the merged one, entry by entry and hash by hash.
    const TListReadResult back = f.Files.ReadListFile(f.Env.Path() + "/", "Meine.Liste", "Meine", true);
    QVERIFY(back.Complete);
    f.Tree.Sort(back.Root);
    QCOMPARE(OutlineOf(*back.Root), merged);
    // Equal counts, plus a matching hash for each key read back, mean the snapshot recorded by
    // reading equals the one taken from the merged tree.
    QCOMPARE(back.Root->Entry()->Liste()->FBasis->Count(), written->Count());
    // Each keyed node is visited with its key. The comparison &n == back.Root tells HashRecord
    // whether it is hashing the root's record.
    ListKeys::ForEachKeyed(*back.Root, [&](const TTreeNode& n, quint64 key, qsizetype) {
        QVERIFY(written->Find(key) && *written->Find(key) == ListKeys::HashRecord(n, &n == back.Root));
    });
}

void TestListMerge::snapshotIgnoresTheRootLabelAndDirectoryContent() {
    TMergeFixture f;
    TTreeNode* a = f.Read("Eins", Base + "\nOrdner|201");
    // The two lists differ only in their root label, Eins against Zwei, and both hold the
    // directory entry Ordner.
    TTreeNode* b = f.Read("Zwei", Base + "\nOrdner|201");
    // Content shown inside a directory entry is never stored.
    TTreeNode* dir = f.Find("Zwei|Ordner");
    QVERIFY(dir);
    // The child is bound only under Zwei's Ordner, so the two trees now differ by this node as
    // well.
    f.Tree.BindEntry(f.Nodes().AddChild(dir, "datei.txt"), "datei.txt", artDateiImVerzeichnis, {}, {},
                     "datei.txt", "/tmp/");
    const auto sa = TListSnapshot::Of(*a);
    const auto sb = TListSnapshot::Of(*b);
    QCOMPARE(sa->Count(), sb->Count());
    int same = 0;
    ListKeys::ForEachKeyed(*b, [&](const TTreeNode& n, quint64 key, qsizetype) {
        const TRecordHash* h = sa->Find(key);
        // A key of b missing from a's snapshot fails here with the node's text. Had the bound
        // child been keyed, the check would fail on it.
        QVERIFY2(h, qPrintable(n.Text()));
        same += *h == ListKeys::HashRecord(n, &n == b);
    });
    // Every key of b is found with an equal hash and the counts agree. So neither the root label
    // nor the child shown in the directory enters the snapshot.
    QCOMPARE(same, sa->Count());
}

QTEST_GUILESS_MAIN(TestListMerge)
#include "tst_listmerge.moc"
