#include "LnkBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr quint32 HasLinkTargetIdList = 0x01;
constexpr quint32 HasLinkInfo = 0x02;
constexpr quint32 HasName = 0x04;
constexpr quint32 HasRelativePath = 0x08;
constexpr quint32 HasWorkingDir = 0x10;
constexpr quint32 HasArguments = 0x20;
constexpr quint32 HasIconLocation = 0x40;
constexpr quint32 IsUnicodeFlag = 0x80;
constexpr quint32 HasExpString = 0x200;

void PutU16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void PutU32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// ANSI text as the shell writes it: one byte per character (Windows-1252 agrees with Latin-1
// for the letters the tests use), NUL-terminated.
QByteArray Ansi(const QString& s) {
    return s.toLatin1() + '\0';
}

QByteArray Utf16(const QString& s, bool terminated) {
    QByteArray b;
    for (const QChar c : s)
        PutU16(b, c.unicode());
    if (terminated)
        PutU16(b, 0);
    return b;
}

QByteArray IdList() {
    // One root item: "This PC" ({20D04FE0-3AEA-1069-A2D8-08002B30309D}).
    static const unsigned char root[] = {0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A,
                                         0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
    QByteArray items(reinterpret_cast<const char*>(root), sizeof root);
    PutU16(items, 0); // TerminalID
    QByteArray b;
    PutU16(b, quint16(items.size()));
    return b + items;
}

QByteArray LinkInfo(const TLnkBuilder& l) {
    const bool local = l.LocalBasePath.has_value();
    const bool net = l.NetName.has_value();
    const quint32 headerSize = l.UnicodeLinkInfo ? 0x24 : 0x1C;

    QByteArray body; // everything after the header; offsets are from the LinkInfo start
    const auto offset = [&] { return quint32(headerSize + body.size()); };
    quint32 volumeId = 0, localPath = 0, networkLink = 0, suffix = 0, localPathW = 0, suffixW = 0;
    if (local) {
        volumeId = offset();
        PutU32(body, 0x11);       // VolumeIDSize
        PutU32(body, 3);          // DRIVE_FIXED
        PutU32(body, 0x1234ABCD); // serial number
        PutU32(body, 0x10);       // label offset
        body.append('\0');        // empty label
        localPath = offset();
        body += Ansi(*l.LocalBasePath);
    }
    if (net) {
        networkLink = offset();
        const QByteArray name = Ansi(*l.NetName);
        PutU32(body, quint32(0x14 + name.size()));
        PutU32(body, 0x2);        // ValidNetType
        PutU32(body, 0x14);       // NetNameOffset
        PutU32(body, 0);          // DeviceNameOffset
        PutU32(body, 0x00020000); // WNNC_NET_LANMAN
        body += name;
    }
    suffix = offset();
    body += Ansi(l.CommonPathSuffix);
    if (l.UnicodeLinkInfo) {
        if (local) {
            localPathW = offset();
            body += Utf16(*l.LocalBasePath, true);
        }
        suffixW = offset();
        body += Utf16(l.CommonPathSuffix, true);
    }

    QByteArray b;
    PutU32(b, quint32(headerSize + body.size()));
    PutU32(b, headerSize);
    PutU32(b, (local ? 0x1 : 0) | (net ? 0x2 : 0));
    PutU32(b, volumeId);
    PutU32(b, localPath);
    PutU32(b, networkLink);
    PutU32(b, suffix);
    if (l.UnicodeLinkInfo) {
        PutU32(b, localPathW);
        PutU32(b, suffixW);
    }
    return b + body;
}

QByteArray EnvironmentBlock(const QString& target) {
    QByteArray b;
    PutU32(b, 0x314);
    PutU32(b, 0xA0000001);
    QByteArray ansi = target.toLatin1().left(259);
    ansi.resize(260, '\0');
    QByteArray wide = Utf16(target.left(259), false);
    wide.resize(520, '\0');
    return b + ansi + wide;
}

} // namespace

QByteArray TLnkBuilder::LinkClsid() {
    static const unsigned char id[] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    return QByteArray(reinterpret_cast<const char*>(id), sizeof id);
}

QByteArray TLnkBuilder::Build(TLayout* layout) const {
    const bool hasLinkInfo = LocalBasePath.has_value() || NetName.has_value();
    quint32 flags = 0;
    flags |= WithIdList ? HasLinkTargetIdList : 0;
    flags |= hasLinkInfo ? HasLinkInfo : 0;
    flags |= Name ? HasName : 0;
    flags |= RelativePath ? HasRelativePath : 0;
    flags |= WorkingDir ? HasWorkingDir : 0;
    flags |= Arguments ? HasArguments : 0;
    flags |= IconLocation ? HasIconLocation : 0;
    flags |= IsUnicode ? IsUnicodeFlag : 0;
    flags |= EnvironmentTarget ? HasExpString : 0;

    QByteArray b;
    PutU32(b, HeaderSize);
    b += Clsid;
    PutU32(b, flags);
    PutU32(b, 0x20);    // FILE_ATTRIBUTE_ARCHIVE
    b.append(24, '\0'); // creation, access and write time
    PutU32(b, 0);       // target size
    PutU32(b, quint32(IconIndex));
    PutU32(b, ShowCommand);
    PutU16(b, HotKey);
    b.append(10, '\0'); // reserved

    TLayout where;
    if (WithIdList) {
        where.IdList = b.size();
        b += IdList();
    }
    if (hasLinkInfo) {
        where.LinkInfo = b.size();
        b += LinkInfo(*this);
    }
    where.StringData = b.size();
    for (const auto* s : {&Name, &RelativePath, &WorkingDir, &Arguments, &IconLocation}) {
        if (!s->has_value())
            continue;
        PutU16(b, quint16((*s)->size()));
        b += IsUnicode ? Utf16(**s, false) : (*s)->toLatin1();
    }
    where.ExtraData = b.size();
    if (EnvironmentTarget)
        b += EnvironmentBlock(*EnvironmentTarget);
    PutU32(b, 0); // TerminalBlock
    if (layout)
        *layout = where;
    return b;
}

QString TLnkBuilder::Write(const QString& fileName) const {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Build());
    return fileName;
}
