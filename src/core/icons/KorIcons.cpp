#include "icons/KorIcons.h"

#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "icons/IconProvider.h"
#include "launch/PgmExtern.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "tree/NodeTree.h"
#include "tree/StdTree.h"

#include <QFileInfo>

#include <iterator>
#include <vector>

namespace {

bool IsFolderKind(int art) {
    return art == artVerzeichnis || art == artOrdnerImVerzeichnis;
}

// A folder given with its trailing "/" has no extension, so its icon is never taken for a
// file type.
QString AsFolder(const QString& path) {
    return path.isEmpty() ? path : IncludeTrailingPathDelimiter(path);
}

} // namespace

TkorIcons::TkorIcons(IIconProvider& provider, const IPlatformServices& platform)
    : FProvider(provider), FPlatform(platform) {
    // Files of these types carry an icon of their own: never shared by extension.
    for (const char* ext : {".SCF", ".EXE", ".ICO", ".LNK", ".MYDOCS", ".SCR", ".DESKTOP", ".APPIMAGE"})
        FslIcons.insert(QLatin1String(ext), -1);
}

void TkorIcons::Create(TkorSystemPar& systemPar) {
    FSystemPar = &systemPar;
    TkorSystemPar& sp = systemPar;
    sp.FImageSize = FProvider.ImageSize();
    // In the order of RequiredIconFiles.
    int* const fields[] = {&sp.FIconFileNotFound,
                           &sp.FIconFileNotFoundOverlay,
                           &sp.FIconFileNotFoundIconOverlay,
                           &sp.FIconFilterOverlay,
                           &sp.FIconTrash,
                           &sp.FIconGroup,
                           &sp.FIconDocumentSimple,
                           &sp.FIconLink,
                           &sp.FIconNotiz,
                           &sp.FIconRefresh,
                           &sp.FIconCloseOther,
                           &sp.FIconShowNode,
                           &sp.FIconArrowUp,
                           &sp.FIconArrowDown,
                           &sp.FIconSearchInTextPlus,
                           &sp.FIconSearchInTextMinus,
                           &sp.FIconTextMinus,
                           &sp.FIconTextPlus,
                           &sp.FIconClearAndBack,
                           &sp.FIconFavoriten,
                           &sp.FIconShowNodeExklusive};
    const QStringList& files = TkorSystemPar::RequiredIconFiles();
    Q_ASSERT(files.size() == qsizetype(std::size(fields)));
    for (qsizetype i = 0; i < files.size(); ++i)
        *fields[i] = FProvider.LoadIconFile(sp.VarPathIcon + files.at(i));

    const auto overlay = [this](int number, int image) {
        if (image < 0)
            return -1;
        FProvider.SetOverlayImage(number, image);
        return number;
    };
    sp.FOverlayIndexFileNotFound = overlay(0, sp.FIconFileNotFoundOverlay);
    sp.FOverlayIndexFileNotFoundIcon = overlay(1, sp.FIconFileNotFoundIconOverlay);
    sp.FOverlayIndexFilter = overlay(2, sp.FIconFilterOverlay);
    sp.FIconFolder = GetFileIconIndexByFile(AsFolder(sp.VarPathInstall));
}

int TkorIcons::GetFileIconIndexByExtention(const QString& ext) const {
    if (ext.isEmpty())
        return -1;
    const QString key = ext.startsWith(u'.') ? ext.toUpper() : u'.' + ext.toUpper();
    return FslIcons.value(key, -1);
}

int TkorIcons::SimpleDocumentImage() const {
    return FSystemPar ? FSystemPar->FIconDocumentSimple : -1;
}

int TkorIcons::FolderImage() const {
    return FSystemPar ? FSystemPar->FIconFolder : -1;
}

QString TkorIcons::ExpandStored(const QString& path) const {
    return ExpandPath(path, FSystemPar ? FSystemPar->GetKorDrive() : QString(),
                      TkorSystemPar::GetStrMyDrive());
}

void TkorIcons::SetIcon(TStdEntry& entry) {
    TTreeNode* node = entry.Node();
    if (!node || !FSystemPar)
        return;
    node->SetImageIndex(GetIconNumber(entry));
    UpdateFilterOverlay(node, entry.FilterActiv());
}

int TkorIcons::DefaultImage(int art) const {
    switch (art) {
    case artGruppe:
    case artListe:
        return FSystemPar->FIconGroup;
    case artNotiz:
        return FSystemPar->FIconNotiz;
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        return FSystemPar->FIconFolder;
    default:
        return FSystemPar->FIconFileNotFound;
    }
}

int TkorIcons::GetIconNumber(TStdEntry& entry) {
    entry.FIsIconSet = true;
    if (!FSystemPar)
        return -1;
    const TkorSystemPar& sp = *FSystemPar;
    const int art = entry.Art();
    int result = -1;
    bool exists = true;
    bool program = false;
    QString source;

    switch (art) {
    case artPowershell:
    case artDateimanager:
        if (FPgmExtern &&
            DirectoryExistsExpanded(entry.Path(), sp.GetKorDrive(), TkorSystemPar::GetStrMyDrive())) {
            source =
                FPgmExtern->Pgm(art == artPowershell ? TPgmExtern::Command : TPgmExtern::DateiManager).Pfad;
            program = true;
            result = SlotProgramImage(ExpandStored(source), art);
        } else {
            source = entry.Path();
        }
        break;
    case artInternetlink:
        source = sp.VarFileNameDummy + QStringLiteral("HTML");
        break;
    case artSpezialVerzeichnis:
        if (FPgmExtern) {
            const TDesktopApp settings = FPgmExtern->GetSpezialFolder(TPgmExtern::CSIDL_CONTROLS);
            result = GetFileIconIndexBySpez(settings.Icon);
            // An icon name no theme knows: the settings program's own icon, since it starts.
            if (result == -1 && !settings.IsEmpty())
                result = GetFileIconIndexByFile(settings.Program, true);
        }
        break;
    case artGruppe:
    case artListe:
        if (entry.IconName().isEmpty())
            result = sp.FIconGroup;
        break;
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        source = AsFolder(entry.Path());
        exists = DirectoryExistsExpanded(entry.Path(), sp.GetKorDrive(), TkorSystemPar::GetStrMyDrive());
        break;
    case artNotiz:
        if (entry.IconName().isEmpty())
            result = sp.FIconNotiz;
        break;
    default: {
        source = entry.RealPathAndName();
        const QFileInfo fi(source);
        exists = fi.exists() && !fi.isDir();
        program = art == artProgramm || art == artVerknuepftesProgramm;
    }
    }

    if (result == -1) {
        source = ExpandStored(source);
        QString iconName = entry.IconName();
        const qsizetype zero = iconName.indexOf(QLatin1String(",0"));
        if (zero >= 0 && zero == iconName.size() - 2)
            iconName.chop(2);
        result =
            iconName.isEmpty() ? GetFileIconIndexByFile(source, program) : GetFileIconIndex(source, iconName);
    }

    int overlay = -1;
    if (result == -2) {
        result = GetFileIconIndexByFile(source, program);
        // Groups, notes and files without any icon keep a picture of their kind.
        if (result == -1)
            result = DefaultImage(art);
        overlay = sp.FOverlayIndexFileNotFoundIcon;
    } else {
        if (result == -1)
            result = IsFolderKind(art) ? sp.FIconFolder : sp.FIconFileNotFound;
        if (!exists && result != sp.FIconFileNotFound)
            overlay = sp.FOverlayIndexFileNotFound;
    }
    if (TTreeNode* node = entry.Node())
        node->SetOverlayIndex(overlay);
    return result;
}

void TkorIcons::UpdateFilterOverlay(TTreeNode* node, bool active) const {
    if (!node || !FSystemPar)
        return;
    const int filter = FSystemPar->FOverlayIndexFilter;
    // Folders below folders, as deep as they go, without recursion.
    std::vector<TTreeNode*> pending{node};
    while (!pending.empty()) {
        TTreeNode* n = pending.back();
        pending.pop_back();
        if (n->OverlayIndex() >= 0 && n->OverlayIndex() != filter)
            continue;
        const TStdEntry* e = n->Entry();
        if (!e || !IsFolderKind(e->Art())) {
            n->SetOverlayIndex(-1);
            continue;
        }
        n->SetOverlayIndex(active ? filter : -1);
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            pending.push_back(n->Child(i));
    }
}

int TkorIcons::GetFileIconIndex(const QString& value, const QString& iconName) {
    if (iconName.isEmpty())
        return GetFileIconIndexByFile(value, false);
    QString file = iconName;
    int number = 0;
    const qsizetype comma = iconName.lastIndexOf(u',');
    if (comma >= 0) {
        bool ok = false;
        const int n = iconName.mid(comma + 1).toInt(&ok);
        // A comma that is not followed by a number belongs to the file name.
        if (ok) {
            file = iconName.left(comma);
            number = n;
        }
    }
    const int index = FProvider.AddIconFromFile(ExpandStored(file), number);
    return index >= 0 ? index : -2;
}

int TkorIcons::GetFileIconIndexByFile(const QString& value) {
    return GetFileIconIndexByFile(value, false);
}

int TkorIcons::GetFileIconIndexBySpez(const QString& iconName) {
    if (iconName.isEmpty())
        return -1;
    const QString key = FProvider.NamedIconKey(ExpandStored(iconName));
    return key.isEmpty() ? -1 : ImageOfKey(key, QString());
}

int TkorIcons::GetFileIconIndexByFile(const QString& value, bool program) {
    if (value.isEmpty())
        return -1;
    const QString ext = ExtractFileExt(value).toUpper();
    const bool shortcut =
        (ext == QLatin1String(".LNK") || ext == QLatin1String(".DESKTOP")) && FPlatform.IsShortcut(value);
    QString name = value;
    int iconNumber = 0;
    if (!shortcut) {
        const int cached = GetFileIconIndexByExtention(ext);
        if (cached != -1)
            return cached;
    } else {
        TLinkInfo info;
        FPlatform.ResolveShortcut(value, info);
        const QString icon = info.FullPathAndNameOfFileContiningIcon;
        const QString target = info.FullPathAndNameOfFileToExecute;
        if (!icon.isEmpty() && !icon.contains(u'/')) {
            // Desktop entries name a theme icon.
            const QString key = FProvider.NamedIconKey(icon);
            if (!key.isEmpty())
                return ImageOfKey(key, QString());
            if (!target.isEmpty())
                name = target;
        } else if (!icon.isEmpty()) {
            name = icon;
            iconNumber = info.IconIndex;
        } else if (!target.isEmpty()) {
            name = target;
        }
    }
    name = ExpandStored(name);
    // A bare program name, as the external-program slots hold it: the program on the PATH.
    if (!name.contains(u'/')) {
        const QString found = FPlatform.FindProgram(name);
        if (!found.isEmpty())
            name = found;
    }

    if (shortcut && iconNumber != 0) {
        const int index = FProvider.AddIconFromFile(name, iconNumber);
        return index >= 0 ? index : (FSystemPar ? FSystemPar->FIconFileNotFound : -1);
    }

    const QFileInfo fi(name);
    QString key;
    // A program never shows a folder: one without its file (no program associated with the
    // extension) shows the generic program icon.
    if (fi.isAbsolute() && !(program && fi.isDir()))
        key = FProvider.SystemIconKey(name);
    if (key.isEmpty() && !shortcut) {
        // A missing file still shows the icon of its type.
        if (!ext.isEmpty())
            key = FProvider.ExtensionIconKey(ext);
        else if (program)
            key = FProvider.ProgramIconKey();
    }
    if (key.isEmpty())
        return -1;
    // A folder whose name has a dot does not stand for a file type.
    return ImageOfKey(key, fi.isDir() ? QString() : ext);
}

int TkorIcons::SlotProgramImage(const QString& program, int art) {
    // A theme icon named after the program ("konsole"), else the icon of its role, which
    // programs without an icon of their own (a plain "x-terminal-emulator") get.
    const QString file = QFileInfo(QFileInfo(program).isAbsolute() ? program : FPlatform.FindProgram(program))
                             .canonicalFilePath();
    QStringList names;
    names << ExtractFileName(program);
    if (!file.isEmpty())
        names << ExtractFileName(file);
    names << (art == artPowershell ? QStringLiteral("utilities-terminal")
                                   : QStringLiteral("system-file-manager"));
    for (const QString& name : names) {
        const QString key = name.isEmpty() ? QString() : FProvider.NamedIconKey(name);
        if (!key.isEmpty())
            return ImageOfKey(key, QString());
    }
    return -1;
}

int TkorIcons::ImageOfKey(const QString& key, const QString& ext) {
    int index;
    const auto it = FIconRef.constFind(key);
    if (it != FIconRef.constEnd()) {
        index = *it;
    } else {
        index = FProvider.AddSystemIcon(key);
        if (index < 0)
            return -1;
        FIconRef.insert(key, index);
    }
    if (!ext.isEmpty() && !FslIcons.contains(ext))
        FslIcons.insert(ext, index);
    return index;
}
