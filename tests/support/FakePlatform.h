#pragma once

#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include <QHash>
#include <QSet>

// Platform services with mount points, labels and shortcuts set by the test.
class TFakePlatform final : public IPlatformServices {
public:
    QSet<QString> MountPoints;
    QHash<QString, QString> Labels;      // mount point -> label
    QHash<QString, TLinkInfo> Shortcuts; // shortcut file -> what it starts
    QSet<QString> Programs;              // files that count as programs

    QString MountPointOf(const QString&) const override { return Drive; }
    bool IsMountPoint(const QString& path) const override { return MountPoints.contains(path); }
    QString VolumeLabel(const QString& mountPoint) const override { return Labels.value(mountPoint); }
    bool IsProgramFile(const QString& fileName) const override { return Programs.contains(fileName); }
    QString Login = QStringLiteral("anna");
    QString Drive;
    QString LoginName() const override { return Login; }
    QString SystemDirectory() const override { return QStringLiteral("/usr/bin/"); }
    bool IsShortcut(const QString& fileName) const override { return Shortcuts.contains(fileName); }
    void ResolveShortcut(const QString& fileName, TLinkInfo& info) const override {
        info = Shortcuts.value(fileName);
    }
};

// Association lookup answering from a table: extension -> (program, parameters).
class TFakeAssociations final : public IAssociationLookup {
public:
    QHash<QString, QPair<QString, QString>> Table;
    QString GetAssociatedProgram(const QString& ext, QString& fullCommand,
                                 QString& paramsOnly) const override {
        const auto it = Table.constFind(ext.toLower());
        if (it == Table.constEnd()) {
            fullCommand.clear();
            paramsOnly.clear();
            return {};
        }
        paramsOnly = it->second;
        fullCommand = it->first + u' ' + it->second;
        return it->first;
    }
};

// Icon service that records which entries got their icon computed.
class TRecordingIcons final : public IIconService {
public:
    QStringList SetIconCalls;
    void SetIcon(TStdEntry& entry) override;
};

// A tree with fake services, as most core tests need it.
struct TTreeFixture {
    TkorSystemPar SystemPar;
    TUserPar UserPar;
    TFakePlatform Platform;
    TRecordingIcons Icons;
    TStdTree Tree{SystemPar, UserPar, Platform, Icons};

    TNodeTree& Nodes() { return Tree.Tree(); }
    // A list root bound like a read list, writable unless told otherwise.
    TTreeNode* AddList(const QString& name, bool writable = true);
    // Finds a node by its korPath; null when there is none.
    TTreeNode* Find(const QString& korPath) const;
    // One line per node: indentation, label and kind, as korctl shows it.
    QString Dump() const;
};
