#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeFilter.h"

#include <QtTest>

namespace {

// Privat (list)
//   Finanzen
//     Rechnung 2024
//       Januar
//       Belege
//         Quittung
//     Steuer            note "Ärger mit dem Amt"
//   Ärger
//   Urlaub
//     Packliste         note in RTF: "Koffer" / "Sonnenbrille"
// Arbeit (list)
//   Projekte
//     Plan
//       Meilenstein
//     Protokoll
struct TFilterFixture {
    TTestEnv Env;
    TTreeFixture F;
    TTreeFilter Filter{F.Tree};
    QString Box; // the search box
    QStringList Log;

    TFilterFixture() {
        TTreeNode* privat = F.AddList("Privat");
        TTreeNode* finanzen = Add(privat, "Finanzen", artGruppe);
        TTreeNode* rechnung = Add(finanzen, "Rechnung 2024", artGruppe);
        Add(rechnung, "Januar", artNotiz);
        Add(Add(rechnung, "Belege", artGruppe), "Quittung", artNotiz);
        Add(finanzen, "Steuer", artNotiz)->Entry()->SetLines({"Ärger mit dem Amt"});
        Add(privat, "Ärger", artNotiz);
        Add(Add(privat, "Urlaub", artGruppe), "Packliste", artNotiz)
            ->Entry()
            ->SetLines({"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}", "\\f0 Koffer\\par",
                        "Sonnenbrille\\par", "}"});
        TTreeNode* arbeit = F.AddList("Arbeit");
        TTreeNode* projekte = Add(arbeit, "Projekte", artGruppe);
        Add(Add(projekte, "Plan", artGruppe), "Meilenstein", artNotiz);
        Add(projekte, "Protokoll", artNotiz);

        Filter.Hooks.SearchBoxText = [this] { return Box; };
        Filter.Hooks.ClearSearchBox = [this] {
            Box.clear();
            Log << "box cleared";
        };
        Filter.Hooks.StoreNote = [this] { Log << "store note of " + F.Tree.GetLastSelect(); };
        Filter.Hooks.ClearNoteEditor = [this] {
            Log << QStringLiteral("editor cleared, selected: %1").arg(F.Nodes().Selected() != nullptr);
        };
        Filter.Hooks.SetBusy = [this](bool busy) { Log << QStringLiteral("busy %1").arg(busy); };
    }

    TTreeNode* Add(TTreeNode* parent, const QString& label, int art) {
        TTreeNode* n = F.Nodes().AddChild(parent, label);
        F.Tree.BindEntry(n, label, art, QString(), QString(), QString(), QString());
        return n;
    }
    TTreeNode* Node(const QString& path) const {
        TTreeNode* n = F.Find(path);
        if (!n)
            qFatal("no node %s", qPrintable(path));
        return n;
    }
    void Select(const QString& path) { F.Nodes().SetSelected(Node(path)); }

    // The nodes a user sees in a fully expanded view: all while the filter is off, else the
    // nodes that are not hidden and have no hidden ancestor.
    QStringList Shown() const {
        QStringList out;
        const bool filtered = F.Tree.Tree().FilterVisible();
        F.Tree.Tree().ForEach([&](TTreeNode& n) {
            bool shown = true;
            for (TTreeNode* a = &n; a && filtered; a = a->Parent())
                shown = shown && !a->Hidden();
            if (shown)
                out << n.Entry()->korPath();
        });
        return out;
    }
    QStringList Expanded() const {
        QStringList out;
        F.Tree.Tree().ForEach([&](TTreeNode& n) {
            if (n.Expanded())
                out << n.Entry()->korPath();
        });
        return out;
    }
    QStringList All() const {
        QStringList out;
        F.Tree.Tree().ForEach([&](TTreeNode& n) { out << n.Entry()->korPath(); });
        return out;
    }
};

} // namespace

class TstTreeFilter : public QObject {
    Q_OBJECT
private slots:
    void findText_data();
    void findText();
    void notePlainTextFollowsTheNote();
    void filter_data();
    void filter();
    void searchDeselectsAfterStoringTheNote();
    void emptySearchClosesOtherBranches();
    void clearWithoutSelection();
    void clearedBoxIsNotFilteredAgain();
    void clearAndBackAfterRefinedSearches();
    void toggleSearchInTextRerunsSearch();
    void showBranchExclusiveOnListRoot();
    void expandingWhileFilteredShowsChildren();
    void showNodeUnhidesSubtree();
    void buttonsFollowStateAndSelection();
    void switchSetElsewhereIsFollowed();
};

void TstTreeFilter::findText_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("note");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sucheInText");
    QTest::addColumn<bool>("found");

    const QStringList none;
    QTest::newRow("caption a-z any case") << "Rechnung 2024" << none << "rECH" << false << true;
    QTest::newRow("umlaut in caption must match case") << "Ärger" << none << "ä" << false << false;
    QTest::newRow("umlaut in caption same case") << "Ärger" << none << "Är" << false << true;
    QTest::newRow("umlaut in caption, lower text upper rest") << "Ärger" << none << "ÄRGER" << false << true;
    QTest::newRow("note not searched when off") << "Steuer" << QStringList{"Ärger"} << "ä" << false << false;
    QTest::newRow("note any case") << "Steuer" << QStringList{"Ärger"} << "ä" << true << true;
    QTest::newRow("rtf escapes decoded")
        << "X" << QStringList{"{\\rtf1\\ansi Gr\\'fc\\'dfe\\par}"} << "grü" << true << true;
    QTest::newRow("rtf control words not searched")
        << "X" << QStringList{"{\\rtf1\\ansi Text\\par}"} << "rtf1" << true << false;
    QTest::newRow("no match") << "Rechnung" << QStringList{"Text"} << "xyz" << true << false;
}

void TstTreeFilter::findText() {
    QFETCH(QString, caption);
    QFETCH(QStringList, note);
    QFETCH(QString, text);
    QFETCH(bool, sucheInText);
    QFETCH(bool, found);
    TTreeFixture f;
    TTreeNode* n = f.Nodes().AddChild(nullptr, caption);
    TStdEntry* e = f.Tree.BindEntry(n, caption, artNotiz, QString(), QString(), QString(), QString());
    e->SetLines(note);
    QCOMPARE(e->FindText(text, sucheInText), found);
}

void TstTreeFilter::notePlainTextFollowsTheNote() {
    TTreeFixture f;
    TTreeNode* n = f.Nodes().AddChild(nullptr, "Notiz");
    TStdEntry* e = f.Tree.BindEntry(n, "Notiz", artNotiz, QString(), QString(), QString(), QString());
    e->SetLines({"{\\rtf1\\ansi Alt\\par}"});
    QVERIFY(e->FindText("alt", true));
    e->SetLines({"{\\rtf1\\ansi Neu\\par}"});
    QVERIFY(!e->FindText("alt", true));
    QVERIFY(e->FindText("neu", true));
    e->SetLines({});
    QVERIFY(!e->FindText("neu", true));
    QCOMPARE(e->NotePlainText(), QString());
}

void TstTreeFilter::filter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sucheInText");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("expanded");

    QTest::newRow("rech: match with its direct children, ancestors expanded")
        << "rech" << true
        << QStringList{"Privat", "Privat|Finanzen", "Privat|Finanzen|Rechnung 2024",
                       "Privat|Finanzen|Rechnung 2024|Januar", "Privat|Finanzen|Rechnung 2024|Belege"}
        << QStringList{"Privat", "Privat|Finanzen"};
    QTest::newRow("ä not in captions") << "ä" << false << QStringList{} << QStringList{};
    QTest::newRow("ä in a note") << "ä" << true
                                 << QStringList{"Privat", "Privat|Finanzen", "Privat|Finanzen|Steuer"}
                                 << QStringList{"Privat", "Privat|Finanzen"};
    QTest::newRow("Är in a caption") << "Är" << false << QStringList{"Privat", "Privat|Ärger"}
                                     << QStringList{"Privat"};
    QTest::newRow("rtf note") << "sonnenbrille" << true
                              << QStringList{"Privat", "Privat|Urlaub", "Privat|Urlaub|Packliste"}
                              << QStringList{"Privat", "Privat|Urlaub"};
    QTest::newRow("rtf note, texts off") << "sonnenbrille" << false << QStringList{} << QStringList{};
    QTest::newRow("matching group keeps direct children, theirs filtered")
        << "projekte" << false
        << QStringList{"Arbeit", "Arbeit|Projekte", "Arbeit|Projekte|Plan", "Arbeit|Projekte|Protokoll"}
        << QStringList{"Arbeit"};
    QTest::newRow("match at two depths") << "pl" << false
                                         << QStringList{"Arbeit", "Arbeit|Projekte", "Arbeit|Projekte|Plan",
                                                        "Arbeit|Projekte|Plan|Meilenstein"}
                                         << QStringList{"Arbeit", "Arbeit|Projekte", "Arbeit|Projekte|Plan"};
}

void TstTreeFilter::filter() {
    QFETCH(QString, text);
    QFETCH(bool, sucheInText);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, expanded);
    TFilterFixture d;
    // Open branches the search has to close where nothing matches.
    d.F.Nodes().Expand(d.Node("Privat|Urlaub"));
    d.F.Nodes().Expand(d.Node("Arbeit|Projekte|Plan"));
    d.Filter.SetSucheInText(sucheInText);
    d.Box = text;
    d.Filter.cbSearchChange(text);
    d.Filter.FilterTimerTimer();
    QVERIFY(d.Filter.FilterActiv());
    QVERIFY(d.F.Nodes().FilterVisible());
    QCOMPARE(d.Shown(), shown);
    QCOMPARE(d.Expanded(), expanded);
}

void TstTreeFilter::searchDeselectsAfterStoringTheNote() {
    TFilterFixture d;
    d.Select("Arbeit|Projekte|Protokoll");
    d.Filter.ApplySearch("rech");
    QCOMPARE(d.Log, (QStringList{"store note of Arbeit|Projekte|Protokoll", "editor cleared, selected: 0"}));
    QCOMPARE(d.F.Nodes().Selected(), nullptr);
    QCOMPARE(d.Filter.PathBeforeSearch(), "Arbeit|Projekte|Protokoll");
}

void TstTreeFilter::emptySearchClosesOtherBranches() {
    TFilterFixture d;
    d.Filter.ApplySearch("rech");
    d.Select("Privat|Finanzen|Rechnung 2024|Januar");
    d.Log.clear();
    // The user deletes the text; the timer runs out.
    d.Box.clear();
    d.Filter.cbSearchChange(QString());
    d.Filter.FilterTimerTimer();
    QVERIFY(!d.Filter.FilterActiv());
    QVERIFY(!d.F.Nodes().FilterVisible());
    QCOMPARE(d.Shown(), d.All());
    QCOMPARE(d.Expanded(), (QStringList{"Privat", "Privat|Finanzen", "Privat|Finanzen|Rechnung 2024",
                                        "Privat|Finanzen|Rechnung 2024|Januar"}));
    QCOMPARE(d.F.Nodes().Selected(), d.Node("Privat|Finanzen|Rechnung 2024|Januar"));
    QCOMPARE(d.Log, (QStringList{"busy 1", "box cleared", "busy 0"}));
}

void TstTreeFilter::clearWithoutSelection() {
    TFilterFixture d;
    d.Select("Arbeit|Projekte");
    d.Box = "rech";
    d.Filter.btnRefreshClick();
    QVERIFY(d.Filter.Buttons().ClearAndBack);
    d.Filter.btnClearSearchClick();
    QCOMPARE(d.Box, QString());
    QVERIFY(!d.Filter.FilterActiv());
    QCOMPARE(d.Shown(), d.All());
    QCOMPARE(d.Expanded(), QStringList{});
    QCOMPARE(d.Filter.PathBeforeSearch(), QString());
    QVERIFY(!d.Filter.Buttons().ClearAndBack);
    QVERIFY(!d.Filter.Buttons().ClearSearch);
}

void TstTreeFilter::clearedBoxIsNotFilteredAgain() {
    TFilterFixture d;
    // Typed, then cleared before the timer ran out.
    d.Box = "rech";
    d.Filter.cbSearchChange("rech");
    d.Filter.btnClearSearchClick();
    d.Filter.FilterTimerTimer();
    QVERIFY(!d.Filter.FilterActiv());
    QCOMPARE(d.Shown(), d.All());
}

void TstTreeFilter::clearAndBackAfterRefinedSearches() {
    TFilterFixture d;
    d.Select("Arbeit|Projekte|Protokoll");
    for (const char* text : {"r", "re", "rec", "rech"}) {
        d.Box = text;
        d.Filter.cbSearchChange(d.Box);
        d.Filter.FilterTimerTimer();
    }
    QCOMPARE(d.Filter.PathBeforeSearch(), "Arbeit|Projekte|Protokoll");
    QVERIFY(d.Filter.Buttons().ClearAndBack);
    d.Filter.btnClearAndBackClick();
    QCOMPARE(d.F.Nodes().Selected(), d.Node("Arbeit|Projekte|Protokoll"));
    QVERIFY(!d.Filter.FilterActiv());
    QCOMPARE(d.Box, QString());
    QCOMPARE(d.Expanded(), (QStringList{"Arbeit", "Arbeit|Projekte", "Arbeit|Projekte|Protokoll"}));
    QCOMPARE(d.Filter.PathBeforeSearch(), QString());
    QVERIFY(!d.Filter.Buttons().ClearAndBack);
}

void TstTreeFilter::toggleSearchInTextRerunsSearch() {
    TFilterFixture d;
    d.Box = "sonnenbrille";
    d.Filter.btnRefreshClick();
    QCOMPARE(d.Shown().size(), 3);
    d.Filter.btnSearchInTextClick(false);
    QVERIFY(!d.Filter.SucheInText());
    QCOMPARE(d.Shown(), QStringList{});
    d.Filter.btnSearchInTextClick(true);
    QCOMPARE(d.Shown().size(), 3);
    // With an empty box toggling only switches.
    d.Filter.btnClearSearchClick();
    d.Filter.btnSearchInTextClick(false);
    QVERIFY(!d.Filter.FilterActiv());
}

void TstTreeFilter::showBranchExclusiveOnListRoot() {
    TFilterFixture d;
    d.Filter.cbSearchChange("alt");
    d.Box = "alt";
    d.F.Nodes().Expand(d.Node("Privat"));
    d.Filter.ShowBranchExclusive(d.Node("Arbeit"));
    QCOMPARE(d.Box, QString());
    QCOMPARE(d.Filter.SearchText(), QString());
    QVERIFY(d.Filter.FilterActiv());
    QVERIFY(d.Filter.Buttons().ClearSearch);
    QCOMPARE(d.Shown(), (QStringList{"Arbeit", "Arbeit|Projekte", "Arbeit|Projekte|Plan",
                                     "Arbeit|Projekte|Plan|Meilenstein", "Arbeit|Projekte|Protokoll"}));
    QCOMPARE(d.Expanded(), QStringList{"Arbeit"});
    QCOMPARE(d.F.Nodes().Selected(), d.Node("Arbeit"));
}

void TstTreeFilter::expandingWhileFilteredShowsChildren() {
    TFilterFixture d;
    TFakeUi ui;
    TDirectoryFill fill(d.F.Tree, ui);
    d.Filter.ApplySearch("projekte");
    TTreeNode* plan = d.Node("Arbeit|Projekte|Plan");
    QVERIFY(d.Node("Arbeit|Projekte|Plan|Meilenstein")->Hidden());
    d.F.Nodes().Expand(plan);
    fill.StdElTreeItemExpanding(plan);
    QVERIFY(!d.Node("Arbeit|Projekte|Plan|Meilenstein")->Hidden());
    QVERIFY(d.Filter.FilterActiv());
}

void TstTreeFilter::showNodeUnhidesSubtree() {
    TFilterFixture d;
    d.Filter.ApplySearch("rech");
    d.Select("Privat|Finanzen|Rechnung 2024");
    QVERIFY(d.Filter.Buttons().ShowNode);
    d.Filter.btnShowNodeClick();
    QVERIFY(d.Shown().contains("Privat|Finanzen|Rechnung 2024|Belege|Quittung"));
    QVERIFY(!d.Shown().contains("Privat|Finanzen|Steuer"));
    QVERIFY(!d.Node("Privat|Finanzen|Rechnung 2024")->Expanded());
    QVERIFY(d.Filter.FilterActiv());
}

void TstTreeFilter::buttonsFollowStateAndSelection() {
    TFilterFixture d;
    QList<TSearchButtons> reported;
    d.Filter.OnButtonsChanged = [&](const TSearchButtons& b) { reported << b; };
    QCOMPARE(d.Filter.Buttons(), TSearchButtons{});

    d.Select("Privat");
    TSearchButtons b = d.Filter.Buttons();
    QVERIFY(b.ShowNodeExklusive && b.CloseOther);
    QVERIFY(!b.ShowNode);
    QCOMPARE(reported.last(), b);

    d.Box = "rech";
    d.Filter.cbSearchChange(d.Box);
    d.Filter.FilterTimerTimer();
    b = d.Filter.Buttons();
    QVERIFY(b.ClearSearch && b.ClearAndBack && b.Refresh);
    QVERIFY(!b.ShowNode && !b.ShowNodeExklusive && !b.CloseOther); // the search deselected

    d.Select("Privat|Finanzen");
    QVERIFY(d.Filter.Buttons().ShowNode);
    d.Filter.FilterTimerTimer();
    QVERIFY(!d.Filter.Buttons().ShowNode);

    d.Select("Privat|Finanzen");
    d.Filter.btnCloseOtherClick();
    b = d.Filter.Buttons();
    QVERIFY(!b.ClearSearch && !b.Refresh);
    QVERIFY(b.CloseOther);
    QCOMPARE(reported.last(), d.Filter.Buttons());
}

void TstTreeFilter::switchSetElsewhereIsFollowed() {
    TFilterFixture d;
    d.F.Nodes().SetFilterVisible(true);
    QVERIFY(d.Filter.FilterActiv());
    QVERIFY(d.Filter.Buttons().ClearSearch);
    {
        TTreeUpdate bracket(d.F.Nodes());
        d.F.Nodes().SetFilterVisible(false);
        QVERIFY(d.Filter.FilterActiv()); // reported at the end of the bracket
    }
    QVERIFY(!d.Filter.FilterActiv());
}

QTEST_GUILESS_MAIN(TstTreeFilter)
#include "tst_treefilter.moc"
