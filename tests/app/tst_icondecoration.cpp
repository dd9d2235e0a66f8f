// The tree model's node images with their overlays, the icon computation when a node is
// first drawn, and the visible-area test of the view.

#include "FakePlatform.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "icons/IconUpdater.h"
#include "icons/KorIcons.h"
#include "icons/QtIconProvider.h"
#include "icons/TreeIcons.h"
#include "icons/VisibleArea.h"
#include "tree/TreeModel.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTreeView>
#include <QtTest>

namespace {

QString WritePng(const QString& dir, const QString& name, const QImage& img) {
    const QString path = dir + '/' + name;
    img.save(path, "png");
    return path;
}

QImage Filled(QColor color) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(color);
    return img;
}

} // namespace

class TstIconDecoration : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void imageWithOverlay();
    void preDrawRunsLaterOnce();
    void preDrawSkipsNodesGoneMeanwhile();
    void visibleArea();
    void wiredTreeComputesDrawnIcons();
    void expandingABigGroupWorksOnTheRowsOnScreen();

private:
    TTreeNode* Add(TTreeNode* parent, const QString& label);

    TTestEnv Env;
    std::unique_ptr<TTreeFixture> F;
    std::unique_ptr<TQtIconProvider> Images;
    std::unique_ptr<TTreeModel> Model;
    TTreeNode* Root = nullptr;
    int Red = -1;
    int Mark = -1;
};

void TstIconDecoration::init() {
    F = std::make_unique<TTreeFixture>();
    Images = std::make_unique<TQtIconProvider>(16);
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    QPainter(&mark).fillRect(0, 0, 8, 8, Qt::green);
    Red = Images->AddIconFromFile(WritePng(Env.Path(), "red.png", Filled(Qt::red)), 0);
    Mark = Images->AddIconFromFile(WritePng(Env.Path(), "mark.png", mark), 0);
    Images->SetOverlayImage(0, Mark);
    Root = F->AddList("L");
    Model = std::make_unique<TTreeModel>(F->Nodes());
    Model->SetImages(Images.get());
}

void TstIconDecoration::cleanup() {
    Model.reset();
    F.reset();
    Images.reset();
}

TTreeNode* TstIconDecoration::Add(TTreeNode* parent, const QString& label) {
    TTreeNode* n = F->Nodes().AddChild(parent, label);
    F->Tree.BindEntry(n, label, artDatei, "", "", label + ".txt", "/nirgends/");
    return n;
}

void TstIconDecoration::imageWithOverlay() {
    TTreeNode* n = Add(Root, "a");
    n->SetImageIndex(Red);
    const auto decoration = [&] {
        return Model->data(Model->IndexOf(n), Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    };
    QCOMPARE(decoration().pixelColor(2, 2), QColor(Qt::red));
    n->SetOverlayIndex(0);
    QCOMPARE(decoration().pixelColor(2, 2), QColor(Qt::green));
    QCOMPARE(decoration().pixelColor(12, 12), QColor(Qt::red));
    // No image: no decoration.
    n->SetImageIndex(-1);
    QVERIFY(!Model->data(Model->IndexOf(n), Qt::DecorationRole).isValid());
}

void TstIconDecoration::preDrawRunsLaterOnce() {
    TTreeNode* n = Add(Root, "a");
    TTreeNode* done = Add(Root, "b");
    done->Entry()->FIsIconSet = true;
    QStringList calls;
    Model->OnPreDraw = [&](TStdEntry& e) {
        calls << e.KurzInfo();
        e.FIsIconSet = true;
        e.Node()->SetImageIndex(Red);
    };
    Model->data(Model->IndexOf(n), Qt::DecorationRole);
    Model->data(Model->IndexOf(n), Qt::DecorationRole);
    Model->data(Model->IndexOf(done), Qt::DecorationRole);
    // Not inside the view's painting.
    QCOMPARE(calls, QStringList{});
    QTRY_COMPARE(calls, QStringList{"a"});
    QCoreApplication::processEvents();
    QCOMPARE(calls, QStringList{"a"});
    QCOMPARE(n->ImageIndex(), Red);
}

void TstIconDecoration::preDrawSkipsNodesGoneMeanwhile() {
    TTreeNode* gone = Add(Root, "gone");
    TTreeNode* stays = Add(Root, "stays");
    QStringList calls;
    Model->OnPreDraw = [&](TStdEntry& e) {
        calls << e.KurzInfo();
        e.FIsIconSet = true;
    };
    Model->data(Model->IndexOf(gone), Qt::DecorationRole);
    Model->data(Model->IndexOf(stays), Qt::DecorationRole);
    F->Nodes().Delete(gone);
    QTRY_COMPARE(calls, QStringList{"stays"});

    // A tree rebuilt in one bracket drops every pending node.
    TTreeNode* late = Add(Root, "late");
    Model->data(Model->IndexOf(late), Qt::DecorationRole);
    {
        TTreeUpdate bracket(F->Nodes());
        F->Nodes().Clear();
    }
    QCoreApplication::processEvents();
    QCOMPARE(calls, QStringList{"stays"});
}

void TstIconDecoration::visibleArea() {
    for (int i = 0; i < 200; ++i)
        Add(Root, QString("n%1").arg(i, 3, 10, QChar('0')));
    TTreeNode* collapsed = Add(Root->Child(0), "inner");
    QTreeView view;
    view.setModel(Model.get());
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.expand(Model->IndexOf(Root));
    const auto visible = VisibleAreaTest(&view, Model.get());
    QVERIFY(visible(Root));
    QVERIFY(visible(Root->Child(1)));
    QVERIFY(!visible(Root->Child(199)));
    QVERIFY(!visible(collapsed));
    view.scrollTo(Model->IndexOf(Root->Child(199)));
    QVERIFY(visible(Root->Child(199)));
    QVERIFY(!visible(Root));
}

void TstIconDecoration::wiredTreeComputesDrawnIcons() {
    TkorSystemPar sp;
    sp.VarPathInstall = Env.Path() + "/";
    sp.VarPathIcon = QStringLiteral(KOR_PORTABLE_DIR "/System/Dateien/");
    TUserPar up;
    TFakePlatform platform;
    TQtIconProvider images(16);
    TkorIcons icons(images, platform);
    icons.Create(sp);
    QVERIFY(sp.FIconGroup >= 0 && sp.FIconFileNotFoundOverlay >= 0 && sp.FIconFolder >= 0);

    TStdTree tree(sp, up, platform, icons);
    TTreeNode* root = tree.Tree().AddChild(nullptr, "L");
    tree.BindEntry(root, "L", artListe, "", "", "Std-L.Liste", "/nirgends/");
    const auto add = [&](TTreeNode* parent, const QString& label, int art) {
        TTreeNode* n = tree.Tree().AddChild(parent, label);
        tree.BindEntry(n, label, art, "", "", art == artGruppe ? QString() : label, Env.Path() + "/");
        return n;
    };
    TTreeNode* open = add(root, "offen", artGruppe);
    TTreeNode* closed = add(root, "zu", artGruppe);
    QList<TTreeNode*> shown;
    for (const QString name : {"a.txt", "b.txt", "fehlt.txt"}) {
        if (name != "fehlt.txt")
            Env.WriteFile(name, "Text");
        shown << add(open, name, artDatei);
    }
    TTreeNode* hidden = add(closed, "c.txt", artDatei);

    TTreeModel model(tree.Tree());
    QTreeView view;
    view.setModel(&model);
    TTreeIcons wiring(icons, images, tree.Tree(), &view, &model);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.expand(model.IndexOf(root));
    view.expand(model.IndexOf(open));
    for (TTreeNode* n : shown)
        QTRY_VERIFY(n->Entry()->FIsIconSet);
    QCOMPARE(shown[0]->ImageIndex(), shown[1]->ImageIndex());
    QCOMPARE(shown[2]->ImageIndex(), shown[0]->ImageIndex());
    QCOMPARE(shown[2]->OverlayIndex(), sp.FOverlayIndexFileNotFound);
    QVERIFY(model.data(model.IndexOf(shown[2]), Qt::DecorationRole).isValid());
    QCOMPARE(root->ImageIndex(), sp.FIconGroup);
    // Nodes below a collapsed branch are never asked about.
    QCoreApplication::processEvents();
    QVERIFY(!hidden->Entry()->FIsIconSet);

    wiring.Updater().Stop();
    view.setModel(nullptr);
    tree.Tree().Clear();
}

// "*" on a big list opens every group: the icon work stays with the rows on screen.
void TstIconDecoration::expandingABigGroupWorksOnTheRowsOnScreen() {
    TkorSystemPar sp;
    sp.VarPathInstall = Env.Path() + "/";
    sp.VarPathIcon = QStringLiteral(KOR_PORTABLE_DIR "/System/Dateien/");
    TUserPar up;
    TFakePlatform platform;
    TQtIconProvider images(16);
    TkorIcons icons(images, platform);
    icons.Create(sp);
    TStdTree tree(sp, up, platform, icons);
    TTreeNode* root = tree.Tree().AddChild(nullptr, "L");
    tree.BindEntry(root, "L", artListe, "", "", "Std-L.Liste", "/nirgends/");
    QList<TTreeNode*> documents;
    for (int g = 0; g < 3; ++g) {
        TTreeNode* group = tree.Tree().AddChild(root, QString("Gruppe %1").arg(g));
        tree.BindEntry(group, group->Text(), artGruppe, "", "", "", "");
        for (int d = 0; d < 200; ++d) {
            TTreeNode* n = tree.Tree().AddChild(group, QString("d%1.txt").arg(d));
            tree.BindEntry(n, n->Text(), artDatei, "", "", n->Text(), Env.Path() + "/");
            documents << n;
        }
    }

    TTreeModel model(tree.Tree());
    QTreeView view;
    view.setModel(&model);
    TTreeIcons wiring(icons, images, tree.Tree(), &view, &model);
    // As in the main window: no row is measured, so only drawn rows are asked for their icon.
    view.setUniformRowHeights(true);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurrentIndex(model.IndexOf(root));
    QTest::keyClick(&view, Qt::Key_Asterisk);
    QTRY_VERIFY(documents.first()->Entry()->FIsIconSet);
    QTRY_VERIFY(!wiring.Updater().ActiveIconThread() || !wiring.Updater().IsUpdating(documents[5]));
    QCoreApplication::processEvents();
    for (TTreeNode* n : {documents[150], documents[399], documents.last()}) {
        QVERIFY2(!wiring.Updater().IsUpdating(n), qPrintable(n->Text()));
        QVERIFY2(!n->Entry()->FIsIconSet, qPrintable(n->Text()));
    }

    wiring.Updater().Stop();
    view.setModel(nullptr);
    tree.Tree().Clear();
}

QTEST_MAIN(TstIconDecoration)
#include "tst_icondecoration.moc"
