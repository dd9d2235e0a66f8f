#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes Windows shell-link (.lnk) files byte by byte, so tests own every fixture and can
// damage it on purpose. Strings left unset are not written and their flag stays off.
class TLnkBuilder {
public:
    // Where the parts of the last build start, for tests that patch bytes.
    struct TLayout {
        qsizetype IdList = -1;
        qsizetype LinkInfo = -1;
        qsizetype StringData = -1;
        qsizetype ExtraData = -1;
    };

    static QByteArray LinkClsid();

    QByteArray Clsid = LinkClsid();
    quint32 HeaderSize = 0x4C;
    bool IsUnicode = true;
    bool WithIdList = false;

    // LinkInfo: local base path (written as ANSI and, when `UnicodeLinkInfo`, also as UTF-16),
    // network share name and the common path suffix that follows either of them.
    std::optional<QString> LocalBasePath;
    std::optional<QString> NetName;
    QString CommonPathSuffix;
    bool UnicodeLinkInfo = false;

    std::optional<QString> Name;
    std::optional<QString> RelativePath;
    std::optional<QString> WorkingDir;
    std::optional<QString> Arguments;
    std::optional<QString> IconLocation;

    // Environment-variable target block (written after the strings).
    std::optional<QString> EnvironmentTarget;

    qint32 IconIndex = 0;
    quint32 ShowCommand = 1;
    quint16 HotKey = 0;

    QByteArray Build(TLayout* layout = nullptr) const;
    // Builds and writes to `fileName`; returns `fileName`.
    QString Write(const QString& fileName) const;
};
