// Which image and overlay an entry's node gets: the rules by kind, the caches, chosen icons,
// shortcuts, the launcher slots and the content-filter overlay.

#include "FakePlatform.h"
#include "LauncherFixture.h"
#include "TestEnv.h"

#include "entries/StdEntry.h"
#include "icons/IconProvider.h"
#include "icons/KorIcons.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// An image list of descriptions. The desktop knows a type icon per suffix ("type:txt"), an
// own icon per program ("exe:prog") and the theme icons in Themes; an icon file holds the
// number of images its text "icons:N" says.
class TFakeProvider final : public IIconProvider {
public:
    // Every image added, as a description; its position is the image index handed out.
    QStringList Images;
    // Overlay slot mapped to the image index set for it.
    QHash<int, int> Overlays;
    QStringList Asked; // paths SystemIconKey was asked about
    // Icon names NamedIconKey treats as known to the theme.
    QSet<QString> Themes;

    // Any negative index reads as none, and an index past the end reads as ?.
    QString Of(int index) const { return index < 0 ? QString("none") : Images.value(index, "?"); }

    int ImageSize() const override { return 24; }
    // Missing paths give an empty key. Folders share one key, executables get one per file name,
    // and other files get one per lower-cased suffix, or plain when there is none. The const_cast
    // lets the const override record the question.
    QString SystemIconKey(const QString& path) const override {
        const_cast<TFakeProvider*>(this)->Asked << path;
        const QFileInfo fi(path);
        if (!fi.exists())
            return {};
        if (fi.isDir())
            return "folder";
        if (fi.isExecutable())
            return "exe:" + fi.fileName();
        return "type:" + (fi.suffix().isEmpty() ? QString("plain") : fi.suffix().toLower());
    }
    // The extension arrives with its dot, so ".TXT" gives "type:txt".
    QString ExtensionIconKey(const QString& ext) const override { return "type:" + ext.mid(1).toLower(); }
    QString ProgramIconKey() const override { return "type:program"; }
    // A name with a slash is a file path and gives a key only when the file exists; any other name
    // is looked up in Themes.
    QString NamedIconKey(const QString& name) const override {
        if (name.contains('/'))
            return QFileInfo(name).isFile() ? "file:" + name : QString();
        return Themes.contains(name) ? "theme:" + name : QString();
    }
    int AddSystemIcon(const QString& key) override { return Add(key); }
    // The image count is the number after "icons:", or zero for other content; a number outside
    // 0..count-1 gives -1. Example: x.ico holds "icons:3", so 2 gives "x.ico#2" while 7 fails.
    int AddIconFromFile(const QString& fileName, int number) override {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = f.readAll();
        const int count = text.startsWith("icons:") ? text.mid(6).toInt() : 0;
        return number >= 0 && number < count ? Add(fileName + '#' + QString::number(number)) : -1;
    }
    // Only the file's existence matters; the image is described as load: plus the file name.
    int LoadIconFile(const QString& fileName) override {
        return QFileInfo(fileName).isFile() ? Add("load:" + QFileInfo(fileName).fileName()) : -1;
    }
    void SetOverlayImage(int overlay, int image) override { Overlays.insert(overlay, image); }

private:
    int Add(const QString& d) {
        Images << d;
        return int(Images.size() - 1);
    }
};

// Sets the owner's execute bit, so SystemIconKey gives the file its own exe: key.
void MakeExecutable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace

class TstIcons : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void createLoadsIconFiles();
    void missingIconFile();
    void rules_data();
    void rules();
    void sameTypeSharesFirstIcon();
    void extensionCacheIsPrefilled();
    void filterOverlay();
    void missingOverlayWinsOverFilter();
    void shortcuts();
    void launcherSlots_data();
    void launcherSlots();
    void controlPanel();
    void controlPanelIconUnknownToTheme();
    void withoutLauncher();

private:
    // Replaces every @ with the test base folder, so data rows can hold paths below it.
    QString D(const QString& s) const { return QString(s).replace('@', F->Base); }
    TTreeNode* Add(int art, const QString& name, const QString& path, const QString& icon = {},
                   TTreeNode* parent = nullptr);
    QString ImageOf(const TTreeNode* n) const { return P->Of(n->ImageIndex()); }
    QString OverlayOf(const TTreeNode* n) const;

    std::unique_ptr<TLauncherFixture> F;
    std::unique_ptr<TFakeProvider> P;
    std::unique_ptr<TkorIcons> Icons;
    std::unique_ptr<TUserPar> UserPar;
    std::unique_ptr<TStdTree> Tree;
    TTreeNode* Root = nullptr;
};

void TstIcons::init() {
    F = std::make_unique<TLauncherFixture>();
    P = std::make_unique<TFakeProvider>();
    TkorSystemPar& sp = F->SysPar;
    sp.VarPathInstall = F->Base + "/kor/";
    sp.VarPathIcon = sp.VarPathInstall + "System/Dateien/";
    sp.VarFileNameDummy = sp.VarPathIcon + "Dummy.";
    sp.SetKorDrive(F->Base + "/stick");
    // Every required icon file is written with dummy content, since the fake LoadIconFile only
    // checks that the file exists.
    for (const QString& file : TkorSystemPar::RequiredIconFiles())
        F->Env.WriteFile("kor/System/Dateien/" + file, "ico");
    F->Env.WriteFile("docs/a.txt", "a");
    F->Env.WriteFile("other/b.txt", "b");
    F->Env.WriteFile("docs/README", "r");
    MakeExecutable(F->Env.WriteFile("bin/prog", "#!/bin/sh\n"));
    MakeExecutable(F->Env.WriteFile("bin/prog2", "#!/bin/sh\n"));
    // Holds three images, numbers 0 to 2.
    F->Env.WriteFile("icons/x.ico", "icons:3");
    // Holds one image, and its file name contains a comma.
    F->Env.WriteFile("icons/a,b.ico", "icons:1");
    F->Env.MakeDir("folder/sub");
    // The folder behind the $myDrive$ row, because the drive was set to Base + "/stick".
    F->Env.MakeDir("stick/daten");

    Icons = std::make_unique<TkorIcons>(*P, F->Platform);
    // Fills the image and overlay indexes in sp, which the tests below read back.
    Icons->Create(sp);
    UserPar = std::make_unique<TUserPar>();
    Tree = std::make_unique<TStdTree>(sp, *UserPar, F->Platform, *Icons);
    Root = Tree->Tree().AddChild(nullptr, "L");
    // The list root is bound here, so it already has its image when createLoadsIconFiles looks.
    Tree->BindEntry(Root, "L", artListe, "", "", "Std-L.Liste", "/nirgends/");
}

// Torn down in reverse order of creation, so the tree goes before the icons and settings it was
// built on.
void TstIcons::cleanup() {
    Tree.reset();
    UserPar.reset();
    Icons.reset();
    P.reset();
    F.reset();
}

TTreeNode* TstIcons::Add(int art, const QString& name, const QString& path, const QString& icon,
                         TTreeNode* parent) {
    // An empty name still gives the node the caption x, while the entry receives the empty name.
    TTreeNode* n = Tree->Tree().AddChild(parent ? parent : Root, name.isEmpty() ? QString("x") : name);
    // The icon, name and path all pass through D, so @ in a data row becomes the base folder.
    Tree->BindEntry(n, n->Text(), art, D(icon), "", D(name), D(path));
    return n;
}

// Names the overlay by comparing it with the three overlay indexes Create stored.
QString TstIcons::OverlayOf(const TTreeNode* n) const {
    const TkorSystemPar& sp = F->SysPar;
    const int o = n->OverlayIndex();
    if (o < 0)
        return "none";
    return o == sp.FOverlayIndexFileNotFound       ? "missing"
           : o == sp.FOverlayIndexFileNotFoundIcon ? "icon"
           : o == sp.FOverlayIndexFilter           ? "filter"
                                                   : "?";
}

void TstIcons::createLoadsIconFiles() {
    const TkorSystemPar& sp = F->SysPar;
    QCOMPARE(P->Of(sp.FIconFileNotFound), QString("load:NotFound.ICO"));
    QCOMPARE(P->Of(sp.FIconGroup), QString("load:Group.ICO"));
    QCOMPARE(P->Of(sp.FIconShowNodeExklusive), QString("load:ShowNodeExklusive.ICO"));
    // The folder image comes from the provider's folder key, not from an icon file.
    QCOMPARE(P->Of(sp.FIconFolder), QString("folder"));
    QCOMPARE(sp.FImageSize, 24);
    // Overlay slots are numbered 0 to 2 in the order of the three overlay files.
    QCOMPARE(sp.FOverlayIndexFileNotFound, 0);
    QCOMPARE(sp.FOverlayIndexFileNotFoundIcon, 1);
    QCOMPARE(sp.FOverlayIndexFilter, 2);
    QCOMPARE(P->Of(P->Overlays.value(0)), QString("load:NotFound_Overlay.ICO"));
    QCOMPARE(P->Of(P->Overlays.value(1)), QString("load:NotFoundIcon_Overlay.ICO"));
    QCOMPARE(P->Of(P->Overlays.value(2)), QString("load:Filter_Overlay.ICO"));
    QCOMPARE(Icons->SimpleDocumentImage(), sp.FIconDocumentSimple);
    QCOMPARE(Icons->FolderImage(), sp.FIconFolder);
    // The list root got its icon when it was bound.
    QCOMPARE(ImageOf(Root), QString("load:Group.ICO"));
}

void TstIcons::missingIconFile() {
    QFile::remove(F->SysPar.VarPathIcon + "Filter_Overlay.ICO");
    // A fresh settings object, so only this Create's outcome is checked.
    TkorSystemPar sp;
    sp.VarPathIcon = F->SysPar.VarPathIcon;
    sp.VarPathInstall = F->SysPar.VarPathInstall;
    TkorIcons icons(*P, F->Platform);
    icons.Create(sp);
    // The missing overlay file leaves both its image and its overlay slot at -1, while the other
    // icons still load.
    QCOMPARE(sp.FIconFilterOverlay, -1);
    QCOMPARE(sp.FOverlayIndexFilter, -1);
    QVERIFY(sp.FIconTrash >= 0);
}

void TstIcons::rules_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("overlay");

    QTest::newRow("document") << 0 << "a.txt"
                              << "@/docs/"
                              << ""
                              << "type:txt"
                              << "none";
    // A missing file with a suffix keeps its type icon and gets the missing overlay; without a
    // suffix it gets the not-found image and no overlay.
    QTest::newRow("missing document: type icon") << 0 << "gone.pdf"
                                                 << "@/docs/"
                                                 << ""
                                                 << "type:pdf"
                                                 << "missing";
    QTest::newRow("missing without extension") << 0 << "NOTES"
                                               << "@/docs/"
                                               << ""
                                               << "load:NotFound.ICO"
                                               << "none";
    QTest::newRow("file without extension") << 0 << "README"
                                            << "@/docs/"
                                            << ""
                                            << "type:plain"
                                            << "none";
    QTest::newRow("program") << 3 << "prog"
                             << "@/bin/"
                             << ""
                             << "exe:prog"
                             << "none";
    QTest::newRow("missing program") << 3 << "tool"
                                     << "@/bin/"
                                     << ""
                                     << "type:program"
                                     << "missing";
    QTest::newRow("file in directory") << 203 << "a.txt"
                                       << "@/docs/"
                                       << ""
                                       << "type:txt"
                                       << "none";
    QTest::newRow("folder") << 201 << ""
                            << "@/folder"
                            << ""
                            << "folder"
                            << "none";
    QTest::newRow("missing folder") << 201 << ""
                                    << "@/nix/"
                                    << ""
                                    << "folder"
                                    << "missing";
    // fold.er does not exist, so the missing overlay is expected whatever the dot might mean.
    QTest::newRow("folder with a dot") << 202 << ""
                                       << "@/fold.er/"
                                       << ""
                                       << "folder"
                                       << "missing";
    QTest::newRow("folder on the program's drive") << 201 << ""
                                                   << "$myDrive$/daten/"
                                                   << ""
                                                   << "folder"
                                                   << "none";
    QTest::newRow("group") << 200 << ""
                           << ""
                           << ""
                           << "load:Group.ICO"
                           << "none";
    QTest::newRow("note") << 240 << ""
                          << ""
                          << ""
                          << "load:Note.ICO"
                          << "none";
    QTest::newRow("internet link: HTML type") << 150 << "https://example.org"
                                              << ""
                                              << ""
                                              << "type:html"
                                              << "none";
    // A chosen icon "file,N" picks image N; without a number image 0 is used, and a comma not
    // followed by a number stays part of the file name.
    QTest::newRow("chosen icon number 2") << 0 << "a.txt"
                                          << "@/docs/"
                                          << "@/icons/x.ico,2"
                                          << "@/icons/x.ico#2"
                                          << "none";
    QTest::newRow("chosen icon ,0") << 0 << "a.txt"
                                    << "@/docs/"
                                    << "@/icons/x.ico,0"
                                    << "@/icons/x.ico#0"
                                    << "none";
    QTest::newRow("chosen icon without number") << 0 << "a.txt"
                                                << "@/docs/"
                                                << "@/icons/x.ico"
                                                << "@/icons/x.ico#0"
                                                << "none";
    QTest::newRow("comma in the icon file name") << 0 << "a.txt"
                                                 << "@/docs/"
                                                 << "@/icons/a,b.ico"
                                                 << "@/icons/a,b.ico#0"
                                                 << "none";
    // A chosen icon that cannot be loaded falls back to the entry's own image and gets the icon
    // overlay; a loaded chosen icon on a missing file keeps the missing overlay instead.
    QTest::newRow("chosen icon file missing: own icon") << 0 << "a.txt"
                                                        << "@/docs/"
                                                        << "@/icons/nix.ico"
                                                        << "type:txt"
                                                        << "icon";
    QTest::newRow("chosen icon number too high") << 0 << "gone.pdf"
                                                 << "@/docs/"
                                                 << "@/icons/x.ico,7"
                                                 << "type:pdf"
                                                 << "icon";
    QTest::newRow("chosen icon on missing file") << 0 << "gone.pdf"
                                                 << "@/docs/"
                                                 << "@/icons/x.ico,1"
                                                 << "@/icons/x.ico#1"
                                                 << "missing";
    QTest::newRow("group with chosen icon") << 200 << ""
                                            << ""
                                            << "@/icons/x.ico,1"
                                            << "@/icons/x.ico#1"
                                            << "none";
    QTest::newRow("group whose icon is missing") << 200 << ""
                                                 << ""
                                                 << "@/icons/nix.ico"
                                                 << "load:Group.ICO"
                                                 << "icon";
    QTest::newRow("linked program without association: program icon") << 2 << ""
                                                                      << ""
                                                                      << ""
                                                                      << "type:program"
                                                                      << "missing";
    QTest::newRow("note whose icon is missing") << 240 << ""
                                                << ""
                                                << "@/icons/nix.ico"
                                                << "load:Note.ICO"
                                                << "icon";
}

void TstIcons::rules() {
    QFETCH(int, art);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, icon);
    QFETCH(QString, image);
    QFETCH(QString, overlay);
    TTreeNode* n = Add(art, name, path, icon);
    Icons->SetIcon(*n->Entry());
    // Every row must leave the entry marked as having its icon set.
    QVERIFY(n->Entry()->FIsIconSet);
    QCOMPARE(ImageOf(n), D(image));
    QCOMPARE(OverlayOf(n), overlay);
}

void TstIcons::sameTypeSharesFirstIcon() {
    TTreeNode* a = Add(0, "a.txt", "@/docs/");
    TTreeNode* b = Add(0, "b.txt", "@/other/");
    Icons->SetIcon(*a->Entry());
    Icons->SetIcon(*b->Entry());
    QCOMPARE(a->ImageIndex(), b->ImageIndex());
    // Of the two .txt files, only the first was asked about; b.txt reuses the cached type image.
    QCOMPARE(P->Asked.filter(".txt"), QStringList{D("@/docs/a.txt")});
    // New nodes of the type start with that image.
    QCOMPARE(Add(0, "c.TXT", "@/other/")->ImageIndex(), a->ImageIndex());

    TTreeNode* p1 = Add(3, "prog", "@/bin/");
    TTreeNode* p2 = Add(3, "prog2", "@/bin/");
    Icons->SetIcon(*p1->Entry());
    Icons->SetIcon(*p2->Entry());
    // Executables do not share: each one gets its own image.
    QCOMPARE(ImageOf(p1), QString("exe:prog"));
    QCOMPARE(ImageOf(p2), QString("exe:prog2"));
    // Asking again copies nothing new.
    const qsizetype images = P->Images.size();
    Icons->SetIcon(*p1->Entry());
    Icons->SetIcon(*a->Entry());
    // Setting the icons again adds no images to the provider.
    QCOMPARE(P->Images.size(), images);
}

void TstIcons::extensionCacheIsPrefilled() {
    for (const char* ext : {".SCF", ".EXE", ".ICO", ".LNK", ".MYDOCS", ".SCR", ".DESKTOP"}) {
        QVERIFY2(Icons->slIcons().contains(ext), ext);
        // These extensions are prefilled with -1, so their files are never shared by extension.
        QCOMPARE(Icons->GetFileIconIndexByExtention(ext), -1);
    }
    F->Env.WriteFile("icons/one.exe", "MZ");
    F->Env.WriteFile("icons/two.exe", "MZ");
    Icons->GetFileIconIndexByFile(D("@/icons/one.exe"));
    Icons->GetFileIconIndexByFile(D("@/icons/two.exe"));
    // Files with own icons are asked about one by one.
    QCOMPARE(P->Asked.filter(".exe").size(), 2);
    // Without the leading dot, empty, or for TXT, which nothing in this test has looked up, the
    // result is -1.
    QCOMPARE(Icons->GetFileIconIndexByExtention("EXE"), -1);
    QCOMPARE(Icons->GetFileIconIndexByExtention(""), -1);
    QCOMPARE(Icons->GetFileIconIndexByExtention("TXT"), -1);
}

void TstIcons::filterOverlay() {
    TTreeNode* dir = Add(201, "", "@/folder/");
    // A pattern filter on the folder.
    dir->Entry()->SetSpezString("*.TXT");
    TTreeNode* sub = Add(202, "", "@/folder/sub/", {}, dir);
    TTreeNode* file = Add(203, "a.txt", "@/docs/", {}, dir);
    TTreeNode* subFile = Add(203, "a.txt", "@/docs/", {}, sub);
    Icons->SetIcon(*file->Entry());
    Icons->SetIcon(*dir->Entry());
    QCOMPARE(OverlayOf(dir), QString("filter"));
    // The subfolder gets the filter overlay from its parent's SetIcon, before its own call; file
    // children never get it.
    QCOMPARE(OverlayOf(sub), QString("filter"));
    QCOMPARE(OverlayOf(file), QString("none"));
    QCOMPARE(OverlayOf(subFile), QString("none"));
    Icons->SetIcon(*sub->Entry());
    QCOMPARE(OverlayOf(sub), QString("filter"));

    // Without a filter the overlays go again.
    dir->Entry()->SetSpezString({});
    Icons->SetIcon(*dir->Entry());
    QCOMPARE(OverlayOf(dir), QString("none"));
    QCOMPARE(OverlayOf(sub), QString("none"));

    // Inverted selection and excluded folders count as filters as well.
    TDataSpezDir noFolders;
    // Excluding folders counts as a filter even without a pattern.
    noFolders.FIncludeDir = false;
    dir->Entry()->SetDirOptions(noFolders);
    Icons->SetIcon(*dir->Entry());
    QCOMPARE(OverlayOf(dir), QString("filter"));
}

void TstIcons::missingOverlayWinsOverFilter() {
    TTreeNode* dir = Add(201, "", "@/nix/");
    TDataSpezDir inverted;
    inverted.FAuswahlDrehen = true;
    dir->Entry()->SetDirOptions(inverted);
    Icons->SetIcon(*dir->Entry());
    // The folder does not exist, so the missing overlay is shown instead of the filter overlay.
    QCOMPARE(OverlayOf(dir), QString("missing"));
}

void TstIcons::shortcuts() {
    P->Themes.insert("fancy-app");
    const QString desktop = F->Env.WriteFile("links/app.desktop", "[Desktop Entry]");
    TLinkInfo app;
    app.FullPathAndNameOfFileToExecute = D("@/bin/prog");
    app.FullPathAndNameOfFileContiningIcon = "fancy-app";
    F->Platform.Shortcuts.insert(desktop, app);
    TTreeNode* n = Add(0, "app.desktop", "@/links/");
    Icons->SetIcon(*n->Entry());
    // The shortcut's icon name is a theme name the fake knows, so that theme image is used.
    QCOMPARE(ImageOf(n), QString("theme:fancy-app"));

    // A theme name the desktop does not know: the target's icon.
    const QString other = F->Env.WriteFile("links/other.desktop", "[Desktop Entry]");
    app.FullPathAndNameOfFileContiningIcon = "unknown-app";
    F->Platform.Shortcuts.insert(other, app);
    n = Add(0, "other.desktop", "@/links/");
    Icons->SetIcon(*n->Entry());
    // An unknown theme name falls back to the icon of the target program.
    QCOMPARE(ImageOf(n), QString("exe:prog"));

    // A Windows shortcut with an icon file and number: that image, anew every time.
    const QString lnk = F->Env.WriteFile("links/x.lnk", "L");
    TLinkInfo win;
    win.FullPathAndNameOfFileToExecute = D("@/docs/a.txt");
    win.FullPathAndNameOfFileContiningIcon = D("@/icons/x.ico");
    win.IconIndex = 1;
    F->Platform.Shortcuts.insert(lnk, win);
    n = Add(0, "x.lnk", "@/links/");
    Icons->SetIcon(*n->Entry());
    // The shortcut's icon file and number pick that image directly.
    QCOMPARE(ImageOf(n), D("@/icons/x.ico#1"));

    // An icon number the file does not hold.
    win.IconIndex = 9;
    F->Platform.Shortcuts.insert(lnk, win);
    // The same node set again picks up the changed shortcut data, so the image is not kept from
    // the first call.
    Icons->SetIcon(*n->Entry());
    QCOMPARE(ImageOf(n), QString("load:NotFound.ICO"));

    // Without icon: the target's.
    win.FullPathAndNameOfFileContiningIcon.clear();
    F->Platform.Shortcuts.insert(lnk, win);
    Icons->SetIcon(*n->Entry());
    // With no icon file, the target document's type image is used.
    QCOMPARE(ImageOf(n), QString("type:txt"));
}

void TstIcons::launcherSlots_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("slot");
    // The entry's path; a missing folder gives the not-found image and no overlay.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("themes"); // the icon names the theme has
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("overlay");
    const QStringList none;
    const QStringList roles{"utilities-terminal", "system-file-manager"};
    QTest::newRow("command shell, program path") << 100 << "@/bin/prog"
                                                 << "@/folder/" << none << "exe:prog"
                                                 << "none";
    QTest::newRow("command shell, name on PATH") << 100 << "prog2"
                                                 << "@/folder/" << none << "exe:prog2"
                                                 << "none";
    QTest::newRow("file manager, name on PATH") << 101 << "prog"
                                                << "@/folder" << none << "exe:prog"
                                                << "none";
    // A program found neither as a path nor on PATH gets the generic program image unless the
    // theme knows the slot's role.
    QTest::newRow("program not on PATH") << 101 << "nirgendwo"
                                         << "@/folder/" << none << "type:program"
                                         << "none";
    QTest::newRow("missing folder") << 100 << "prog"
                                    << "@/nix/" << roles << "load:NotFound.ICO"
                                    << "none";
    QTest::newRow("terminal without own icon: its role's")
        << 100 << "prog"
        << "@/folder/" << roles << "theme:utilities-terminal"
        << "none";
    QTest::newRow("file manager without own icon: its role's")
        << 101 << "@/bin/prog"
        << "@/folder/" << roles << "theme:system-file-manager"
        << "none";
    QTest::newRow("program's own theme icon first")
        << 100 << "prog"
        << "@/folder/" << (roles + QStringList{"prog"}) << "theme:prog"
        << "none";
    QTest::newRow("the program a link on PATH points at")
        << 100 << "x-terminal"
        << "@/folder/" << (roles + QStringList{"prog2"}) << "theme:prog2"
        << "none";
    QTest::newRow("program not on PATH: its role's") << 100 << "nirgendwo"
                                                     << "@/folder/" << roles << "theme:utilities-terminal"
                                                     << "none";
}

void TstIcons::launcherSlots() {
    QFETCH(int, art);
    QFETCH(QString, slot);
    QFETCH(QString, folder);
    QFETCH(QStringList, themes);
    QFETCH(QString, image);
    QFETCH(QString, overlay);
    for (const QString& t : themes)
        P->Themes.insert(t);
    // x-terminal is a link to prog2, so the row for it expects prog2's theme icon.
    QFile::link(D("@/bin/prog2"), D("@/bin/x-terminal"));
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the bin folder; it is restored before the comparisons, so a failing row does
    // not leave it changed.
    qputenv("PATH", QFile::encodeName(D("@/bin")));
    TPgmExtern& launcher = F->Launcher();
    // Art 100 fills the Command slot and any other value fills the DateiManager slot.
    launcher.Pgm(art == 100 ? TPgmExtern::Command : TPgmExtern::DateiManager).Pfad = D(slot);
    Icons->SetLauncher(&launcher);
    TTreeNode* n = Add(art, "", folder);
    Icons->SetIcon(*n->Entry());
    qputenv("PATH", path);
    QCOMPARE(ImageOf(n), D(image));
    QCOMPARE(OverlayOf(n), overlay);
}

void TstIcons::controlPanel() {
    P->Themes.insert("preferences-system");
    Icons->SetLauncher(&F->Launcher());
    TTreeNode* n = Add(151, "Systemsteuerung", "/usr/bin/");
    Icons->SetIcon(*n->Entry());
    QCOMPARE(ImageOf(n), QString("theme:preferences-system"));
    // The icon is copied once.
    TTreeNode* m = Add(151, "Systemsteuerung", "/usr/bin/");
    Icons->SetIcon(*m->Entry());
    // The second node gets the same image index, so the theme icon was added once.
    QCOMPARE(m->ImageIndex(), n->ImageIndex());
}

void TstIcons::controlPanelIconUnknownToTheme() {
    // The settings application starts, but no theme has its icon: the program's icon, no
    // not-found mark.
    Icons->SetLauncher(&F->Launcher());
    TTreeNode* n = Add(151, "Systemsteuerung", "/usr/bin/");
    Icons->SetIcon(*n->Entry());
    QCOMPARE(ImageOf(n), QString("type:program"));
    QCOMPARE(OverlayOf(n), QString("none"));
    // Without a settings application there is nothing to show.
    F->Starter.Roles[TDesktopRole::Settings] = {};
    // With the settings role emptied, the launcher is rebuilt, and the icons are given the
    // launcher again.
    F->Recreate();
    Icons->SetLauncher(&F->Launcher());
    TTreeNode* m = Add(151, "Systemsteuerung", "/usr/bin/");
    Icons->SetIcon(*m->Entry());
    QCOMPARE(ImageOf(m), QString("load:NotFound.ICO"));
}

void TstIcons::withoutLauncher() {
    TTreeNode* shell = Add(100, "", "@/folder/");
    Icons->SetIcon(*shell->Entry());
    // Without a launcher, a shell entry shows the plain folder image.
    QCOMPARE(ImageOf(shell), QString("folder"));
    TTreeNode* panel = Add(151, "Systemsteuerung", "/usr/bin/");
    Icons->SetIcon(*panel->Entry());
    QCOMPARE(ImageOf(panel), QString("load:NotFound.ICO"));
    // The panel entry gets the not-found image but no overlay.
    QCOMPARE(OverlayOf(panel), QString("none"));
}

QTEST_GUILESS_MAIN(TstIcons)
#include "tst_icons.moc"
