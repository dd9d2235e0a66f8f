#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "search/SearchToolbar.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeFilter.h"
#include "tree/TreeModel.h"
#include "tree/TreeView.h"
#include "tree/TreeVisibility.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The tree, its view and the search toolbar, wired as the main window wires them.
//   Privat: Finanzen: Rechnung 2024: Januar, Steuer (note "Ärger im Amt")
//   Arbeit: Projekte: Plan: Meilenstein, Protokoll
struct THarness {
    TTestEnv Env;
    TTreeFixture F;
    TFakeUi Ui;
    TTreeFilter Filter{F.Tree};
    QWidget Window;
    TTreeModel* Model = nullptr;
    TTreeView* View = nullptr;
    TSearchToolbar* Toolbar = nullptr;

    THarness() {
        TTreeNode* privat = F.AddList("Privat");
        TTreeNode* finanzen = Add(privat, "Finanzen", artGruppe);
        Add(Add(finanzen, "Rechnung 2024", artGruppe), "Januar", artNotiz);
        Add(finanzen, "Steuer", artNotiz)->Entry()->SetLines({"{\\rtf1\\ansi \\'c4rger im Amt\\par}"});
        TTreeNode* arbeit = F.AddList("Arbeit");
        TTreeNode* projekte = Add(arbeit, "Projekte", artGruppe);
        Add(Add(projekte, "Plan", artGruppe), "Meilenstein", artNotiz);
        Add(projekte, "Protokoll", artNotiz);

        auto* layout = new QVBoxLayout(&Window);
        Model = new TTreeModel(F.Nodes(), &Window);
        View = new TTreeView(&Window);
        View->setModel(Model);
        layout->addWidget(View);
        Toolbar = new TSearchToolbar(Filter, &Window);
        layout->addWidget(Toolbar);
        new TTreeVisibility(F.Nodes(), *Model, *View, &Window);

        QObject::connect(Model, &TTreeModel::NodeExpandedChanged, View,
                         [this](const QModelIndex& i, bool expanded) {
                             if (View->isExpanded(i) != expanded)
                                 View->setExpanded(i, expanded);
                         });
        QObject::connect(Model, &TTreeModel::NodesExpandedChanged, View, [this] {
            for (TTreeNode* n : View->MirrorExpansion(F.Nodes(), *Model))
                TDirectoryFill(F.Tree, Ui).StdElTreeItemExpanding(n);
        });
        QObject::connect(Model, &TTreeModel::TreeWasReset, View, [this] {
            F.Nodes().ForEach([this](TTreeNode& n) {
                if (n.Expanded())
                    View->setExpanded(Model->IndexOf(&n), true);
            });
        });
        QObject::connect(Model, &TTreeModel::NodeSelected, View, [this](const QModelIndex& i) {
            View->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        });
        QObject::connect(View, &QTreeView::expanded, View, [this](const QModelIndex& i) {
            TTreeNode* node = TTreeModel::NodeOf(i);
            F.Nodes().SetExpanded(node, true);
            TDirectoryFill(F.Tree, Ui).StdElTreeItemExpanding(node);
        });
        QObject::connect(View, &QTreeView::collapsed, View, [this](const QModelIndex& i) {
            F.Nodes().SetExpanded(TTreeModel::NodeOf(i), false);
        });
        QObject::connect(
            View->selectionModel(), &QItemSelectionModel::currentChanged, View,
            [this](const QModelIndex& current) { F.Nodes().SetSelected(TTreeModel::NodeOf(current)); });
        Window.show();
    }
    ~THarness() { View->setModel(nullptr); }

    TTreeNode* Add(TTreeNode* parent, const QString& label, int art) {
        TTreeNode* n = F.Nodes().AddChild(parent, label);
        F.Tree.BindEntry(n, label, art, QString(), QString(), QString(), QString());
        return n;
    }
    QModelIndex Index(const QString& path) const { return Model->IndexOf(F.Find(path)); }
    // Whether the row shows in the view: neither it nor an ancestor row is hidden.
    bool RowShown(const QString& path) const {
        for (QModelIndex i = Index(path); i.isValid(); i = i.parent())
            if (View->isRowHidden(i.row(), i.parent()))
                return false;
        return true;
    }
    // Keys go to the box, which holds the keyboard for its line edit.
    void Type(const QString& text) { QTest::keyClicks(Toolbar->cbSearch, text); }
    void Enter() { QTest::keyClick(Toolbar->cbSearch, Qt::Key_Return); }
};

} // namespace

class TstSearchToolbar : public QObject {
    Q_OBJECT
private slots:
    void captionsAndStartState();
    void typingFiltersAfterTheTimer();
    void enterOnHistoryEntryRunsAtOnce();
    void enterOnOtherTextKeepsItInHistory();
    void popupEnterRunsAtOnce();
    void clearingShowsAllRowsAgain();
    void branchButtonsAndExpansionWhileFiltered();
    void searchInTextButton();
    void singleChangesOutsideAnUpdate();
    void historyForSettings();
};

void TstSearchToolbar::captionsAndStartState() {
    THarness h;
    TSearchToolbar& t = *h.Toolbar;
    QCOMPARE(t.objectName(), "TBToolbarSearch");
    QCOMPARE(t.btnSearchInText->text(), "Suche auch in den Texten");
    QCOMPARE(t.btnRefresh->toolTip(), "Suche aktualisieren");
    QCOMPARE(t.btnClearSearch->text(), "Filter löschen");
    QCOMPARE(t.btnClearAndBack->text(), "Filter löschen und zurück");
    QCOMPARE(t.btnShowNodeExklusive->text(), "Nur diesen Zweig anzeigen");
    QCOMPARE(t.btnCloseOther->text(), "Alle anderen Zweige schließen");
    QCOMPARE(t.btnCloseOther->toolTip(), "Alle anderen Zweige schließen");
    QCOMPARE(t.btnShowNode->text(), "Alle Unterknoten sichtbar");
    QCOMPARE(t.btnShowNode->toolTip(), "Alle Unterknoten sichtbar setzen");
    QVERIFY(t.btnSearchInText->isCheckable() && t.btnSearchInText->isChecked());
    for (QAction* a : {t.btnClearSearch, t.btnClearAndBack, t.btnRefresh, t.btnShowNode,
                       t.btnShowNodeExklusive, t.btnCloseOther})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QCOMPARE(t.FilterTimer->interval(), 500);
    QCOMPARE(t.cbSearch->maxVisibleItems(), 10);
    QVERIFY(t.cbSearch->completer());

    h.View->setCurrentIndex(h.Index("Privat|Finanzen"));
    QVERIFY(t.btnShowNodeExklusive->isEnabled());
    QVERIFY(t.btnCloseOther->isEnabled());
    QVERIFY(!t.btnShowNode->isEnabled());
}

void TstSearchToolbar::typingFiltersAfterTheTimer() {
    THarness h;
    h.View->setCurrentIndex(h.Index("Arbeit|Projekte"));
    h.Type("rech");
    QVERIFY(h.Toolbar->FilterTimer->isActive());
    QTRY_VERIFY(h.Filter.FilterActiv());
    QCOMPARE(h.Filter.SearchText(), "rech");
    QVERIFY(!h.Toolbar->FilterTimer->isActive());
    QVERIFY(h.RowShown("Privat|Finanzen|Rechnung 2024"));
    QVERIFY(h.RowShown("Privat|Finanzen|Rechnung 2024|Januar"));
    QVERIFY(!h.RowShown("Privat|Finanzen|Steuer"));
    QVERIFY(!h.RowShown("Arbeit"));
    QVERIFY(h.View->isExpanded(h.Index("Privat")));
    QVERIFY(h.View->isExpanded(h.Index("Privat|Finanzen")));
    QVERIFY(!h.View->currentIndex().isValid());
    QVERIFY(h.Toolbar->btnClearSearch->isEnabled());
    QVERIFY(h.Toolbar->btnClearAndBack->isEnabled());
    QVERIFY(h.Toolbar->btnRefresh->isEnabled());
    QVERIFY(!h.Toolbar->btnShowNode->isEnabled());

    h.View->setCurrentIndex(h.Index("Privat|Finanzen"));
    QVERIFY(h.Toolbar->btnShowNode->isEnabled());
}

void TstSearchToolbar::enterOnHistoryEntryRunsAtOnce() {
    THarness h;
    h.Toolbar->SetHistory({"Rechnung 2024", "Plan"});
    h.Type("plan");
    h.Enter();
    // No waiting: the search ran with the history's text.
    QVERIFY(h.Filter.FilterActiv());
    QVERIFY(!h.Toolbar->FilterTimer->isActive());
    QCOMPARE(h.Toolbar->cbSearch->currentText(), "Plan");
    QCOMPARE(h.Toolbar->cbSearch->lineEdit()->cursorPosition(), 4);
    QCOMPARE(h.Filter.SearchText(), "Plan");
    QVERIFY(h.RowShown("Arbeit|Projekte|Plan"));
    QVERIFY(!h.RowShown("Privat"));
    QCOMPARE(h.Toolbar->History(), (QStringList{"Plan", "Rechnung 2024"}));
}

void TstSearchToolbar::enterOnOtherTextKeepsItInHistory() {
    THarness h;
    h.Toolbar->SetHistory({"Plan"});
    h.Type("steu");
    h.Enter();
    QVERIFY(!h.Filter.FilterActiv());
    QCOMPARE(h.Toolbar->History(), (QStringList{"steu", "Plan"}));
    QCOMPARE(h.Toolbar->cbSearch->currentText(), "steu");
    QTRY_VERIFY(h.Filter.FilterActiv()); // the timer still runs
    QVERIFY(h.RowShown("Privat|Finanzen|Steuer"));
}

void TstSearchToolbar::popupEnterRunsAtOnce() {
    THarness h;
    h.Toolbar->SetHistory({"Rechnung 2024", "Plan"});
    QComboBox* cb = h.Toolbar->cbSearch;
    cb->showPopup();
    QTRY_VERIFY(cb->view()->isVisible());
    cb->view()->setCurrentIndex(cb->model()->index(1, 0));
    QTest::keyClick(cb->view(), Qt::Key_Return);
    QVERIFY(h.Filter.FilterActiv());
    QCOMPARE(cb->currentText(), "Plan");
    QVERIFY(h.RowShown("Arbeit|Projekte|Plan"));
}

void TstSearchToolbar::clearingShowsAllRowsAgain() {
    THarness h;
    h.Type("rech");
    QTRY_VERIFY(h.Filter.FilterActiv());
    QVERIFY(!h.RowShown("Arbeit"));
    h.Toolbar->btnClearSearch->trigger();
    QVERIFY(!h.Filter.FilterActiv());
    QCOMPARE(h.Toolbar->cbSearch->currentText(), QString());
    QVERIFY(!h.Toolbar->FilterTimer->isActive()); // emptying the box is no typing
    h.View->expandAll();
    for (const char* path : {"Arbeit", "Arbeit|Projekte|Plan|Meilenstein", "Privat|Finanzen|Steuer"})
        QVERIFY2(h.RowShown(path), path);
    QVERIFY(!h.Toolbar->btnClearSearch->isEnabled());
    QVERIFY(!h.Toolbar->btnClearAndBack->isEnabled());
}

void TstSearchToolbar::branchButtonsAndExpansionWhileFiltered() {
    THarness h;
    h.View->setCurrentIndex(h.Index("Arbeit"));
    h.Toolbar->btnShowNodeExklusive->trigger();
    QVERIFY(h.Filter.FilterActiv());
    QVERIFY(h.Toolbar->btnClearSearch->isEnabled());
    QVERIFY(!h.RowShown("Privat"));
    QVERIFY(h.RowShown("Arbeit|Projekte"));

    // A search that hides the children of Plan; expanding it in the view shows them.
    h.Type("projekte");
    QTRY_VERIFY(!h.RowShown("Arbeit|Projekte|Plan|Meilenstein"));
    h.Toolbar->btnRefresh->trigger();
    QVERIFY(h.RowShown("Arbeit|Projekte|Plan"));
    QVERIFY(!h.RowShown("Arbeit|Projekte|Plan|Meilenstein"));
    h.View->expand(h.Index("Arbeit|Projekte|Plan"));
    QVERIFY(h.RowShown("Arbeit|Projekte|Plan|Meilenstein"));

    h.View->setCurrentIndex(h.Index("Arbeit|Projekte|Protokoll"));
    h.Toolbar->btnCloseOther->trigger();
    QVERIFY(!h.Filter.FilterActiv());
    QVERIFY(h.RowShown("Privat"));
    QVERIFY(!h.View->isExpanded(h.Index("Privat")));
    QVERIFY(h.View->isExpanded(h.Index("Arbeit|Projekte")));
    QCOMPARE(h.View->currentIndex(), h.Index("Arbeit|Projekte|Protokoll"));
}

void TstSearchToolbar::searchInTextButton() {
    THarness h;
    h.Type("rger");
    QTRY_VERIFY(h.Filter.FilterActiv());
    QVERIFY(h.RowShown("Privat|Finanzen|Steuer"));
    QVERIFY(!h.RowShown("Arbeit"));
    const QIcon minus = h.Toolbar->btnSearchInText->icon();
    h.Toolbar->btnSearchInText->trigger();
    QVERIFY(!h.Filter.SucheInText());
    QVERIFY(!h.RowShown("Privat|Finanzen|Steuer")); // ran again at once
    QVERIFY(h.Toolbar->btnSearchInText->icon().cacheKey() != minus.cacheKey());

    h.Toolbar->SetSearchInText(true);
    QVERIFY(h.Toolbar->btnSearchInText->isChecked());
    QVERIFY(h.Filter.SucheInText());
    QVERIFY(!h.RowShown("Privat|Finanzen|Steuer")); // settings do not search
}

void TstSearchToolbar::singleChangesOutsideAnUpdate() {
    THarness h;
    h.Type("projekte");
    QTRY_VERIFY(h.Filter.FilterActiv());
    TTreeNode* meilenstein = h.F.Find("Arbeit|Projekte|Plan|Meilenstein");
    meilenstein->SetHidden(false);
    QVERIFY(h.RowShown("Arbeit|Projekte|Plan|Meilenstein"));
    h.F.Find("Arbeit|Projekte")->SetHidden(true);
    QVERIFY(!h.RowShown("Arbeit|Projekte|Plan"));
    h.F.Find("Arbeit|Projekte")->SetHidden(false);
    QVERIFY(h.RowShown("Arbeit|Projekte|Plan|Meilenstein"));
    QVERIFY(!h.RowShown("Privat"));
}

void TstSearchToolbar::historyForSettings() {
    THarness h;
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("Text %1").arg(i);
    h.Toolbar->SetHistory(twelve);
    QCOMPARE(h.Toolbar->History(), twelve.mid(0, 10));
    QCOMPARE(h.Toolbar->cbSearch->currentText(), QString());
    h.Toolbar->AddToHistory("Text 5");
    QCOMPARE(h.Toolbar->History().first(), "Text 5");
    QCOMPARE(h.Toolbar->History().size(), 10);
    h.Toolbar->AddToHistory("Neu");
    QCOMPARE(h.Toolbar->History().first(), "Neu");
    QCOMPARE(h.Toolbar->History().size(), 10);
}

QTEST_MAIN(TstSearchToolbar)
#include "tst_searchtoolbar.moc"
