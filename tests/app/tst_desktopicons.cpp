// Icons where the desktop offers none of its own: a session without XDG_CURRENT_DESKTOP,
// with no icon theme or an empty one. The theme installed with the program stands in, and
// only what really is missing carries the not-found mark.

#include "LauncherFixture.h"

#include "entries/StdEntry.h"
#include "icons/IconTheme.h"
#include "icons/KorIcons.h"
#include "icons/QtIconProvider.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include <QIcon>
#include <QtTest>

namespace {

// Pixels an icon really draws at 16 × 16 (a blank icon draws none).
int Drawn(const QIcon& icon) {
    const QImage img = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 128;
    return n;
}

} // namespace

class TestDesktopIcons : public QObject {
    Q_OBJECT
private slots:
    void entriesThatStartShowTheirIcons_data();
    void entriesThatStartShowTheirIcons();
};

void TestDesktopIcons::entriesThatStartShowTheirIcons_data() {
    QTest::addColumn<QString>("desktopTheme"); // the icon theme the desktop names
    QTest::newRow("no theme named") << QString();
    QTest::newRow("an empty theme of the user") << QString("Leer");
}

void TestDesktopIcons::entriesThatStartShowTheirIcons() {
    QFETCH(QString, desktopTheme);
    TLauncherFixture f;
    qunsetenv("XDG_CURRENT_DESKTOP");
    // What every installation has: the MIME database and the icon themes of the system.
    qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS") + ":/usr/share");
    f.Env.WriteFile("home/.local/share/icons/Leer/index.theme", "[Icon Theme]\nName=Leer\nDirectories=\n");
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackThemeName(QString());
    QIcon::setThemeName(desktopTheme);
    TIconTheme::Install();

    TkorSystemPar& sp = f.SysPar;
    sp.VarPathInstall = QStringLiteral(KOR_PORTABLE_DIR "/");
    sp.VarPathIcon = sp.VarPathInstall + "System/Dateien/";
    sp.VarFileNameDummy = sp.VarPathIcon + "Dummy.";
    TQtIconProvider images(16);
    TkorIcons icons(images, f.Platform);
    icons.Create(sp);
    QVERIFY(sp.FIconFileNotFound >= 0);
    icons.SetLauncher(&f.Launcher());
    TUserPar user;
    TStdTree tree(sp, user, f.Platform, icons);
    TTreeNode* root = tree.Tree().AddChild(nullptr, "L");
    tree.BindEntry(root, "L", artListe, "", "", "Std-L.Liste", "/nirgends/");
    const QString folder = f.Env.MakeDir("daten") + '/';
    const QString program = f.Exe("bin/werkzeug");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    f.Doc("daten/brief.txt");
    const auto add = [&](const QString& label, int art, const QString& name, const QString& path) {
        TTreeNode* n = tree.Tree().AddChild(root, label);
        tree.BindEntry(n, label, art, "", "", name, path);
        icons.SetIcon(*n->Entry());
        return n;
    };
    const struct {
        const char* Label;
        int Art;
        QString Name, Path;
    } entries[] = {
        {"Programm", artProgramm, "werkzeug", f.Base + "/bin/"},
        {"Dokument", artDatei, "brief.txt", folder},
        {"Internetlink", artInternetlink, "https://example.org", ""},
        {"Terminal", artPowershell, "", folder},
        {"Dateimanager", artDateimanager, "", folder},
        {"Systemsteuerung", artSpezialVerzeichnis, "Systemsteuerung", "/usr/bin/"},
    };
    QHash<QString, QImage> picture;
    for (const auto& e : entries) {
        const TTreeNode* n = add(e.Label, e.Art, e.Name, e.Path);
        QVERIFY2(n->ImageIndex() >= 0 && n->ImageIndex() != sp.FIconFileNotFound, e.Label);
        QCOMPARE(n->OverlayIndex(), -1);
        QVERIFY2(Drawn(images.Icon(n->ImageIndex())) >= 8, e.Label);
        picture.insert(e.Label, images.Icon(n->ImageIndex()).pixmap(16, 16).toImage());
    }
    // Not one blank page for all: programs, the terminal and the file manager look like what
    // they are, not like the document.
    for (const char* label : {"Programm", "Internetlink", "Terminal", "Dateimanager", "Systemsteuerung"})
        QVERIFY2(picture.value(label) != picture.value("Dokument"), label);

    // A linked program without association starts nothing: a program picture, marked missing.
    const TTreeNode* linked = add("Verknüpft", artVerknuepftesProgramm, "", "");
    QCOMPARE(linked->OverlayIndex(), sp.FOverlayIndexFileNotFound);
    QVERIFY(linked->ImageIndex() != icons.FolderImage());
    QVERIFY(linked->ImageIndex() != sp.FIconFileNotFound);
}

QTEST_MAIN(TestDesktopIcons)
#include "tst_desktopicons.moc"
