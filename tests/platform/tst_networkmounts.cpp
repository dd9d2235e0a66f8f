/*
 * Tests how network shares are found and how paths convert between local mount points and
 * UNC-style network names. NetworkMounts::FromMountInfo parses mountinfo text and FromGvfs reads a
 * gvfs folder, and each returns TDrive pairs of network path and local path. TNetworkConnection
 * takes such a list, and its SetNetworkPath and SetLocalPath map paths in each direction. The last
 * test runs against the real machine and can only check consistency.
 */
#include "TestEnv.h"

#include "launch/NetworkConnection.h"
#include "system/NetworkMounts.h"

#include <QtTest>

namespace {

// Uses the /proc/self/mountinfo layout: the fifth field is the mount point, and after " - " come
// the filesystem type and the source. Network types are mixed with local ones (ext4, proc, tmpfs),
// which must be dropped, and one line ends before the separator and yields no drive.
const QString MountInfo =
    QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                   "30 22 0:26 / /proc rw - proc proc rw\n"
                   "41 22 0:40 / /mnt/daten rw,relatime shared:20 - cifs //server/Daten rw,vers=3.0\n"
                   "42 22 0:41 / /mnt/daten2 rw - cifs //server/daten2 rw\n"
                   "43 22 0:42 / /media/mit\\040Blank rw - smb3 //nas/Geteilt/Unterordner/ rw\n"
                   "44 22 0:43 / /srv/nfs rw - nfs4 fileserver:/export/home rw\n"
                   "45 22 0:44 / /home/u/remote rw - fuse.sshfs anna@host.example:/var/www rw\n"
                   "46 22 0:45 / /mnt/kaputt\n"
                   "47 22 0:46 / /tmp rw - tmpfs tmpfs rw\n"
                   // A folder of the first share, bound inside its mount.
                   "48 41 0:40 /sub /mnt/daten/k rw - cifs //server/Daten rw\n");

} // namespace

class TestNetworkMounts : public QObject {
    Q_OBJECT
private slots:
    void parsesNetworkMounts();
    void gvfsShares();
    void conversions_data();
    void conversions();
    void withoutSharesNothingChanges();
    void snapshotOfThisMachineIsConsistent();
};

void TestNetworkMounts::parsesNetworkMounts() {
    const QList<TDrive> drives = NetworkMounts::FromMountInfo(MountInfo);
    // The network names come out in upper case with backslashes. "//server/x" and "host:/path"
    // sources both take this form, the user part before @ is dropped, the trailing slash is
    // removed, \040 in the mount point becomes a blank, and the bind mount's root "/sub" is
    // appended to its source.
    const QList<TDrive> expected{{"\\\\SERVER\\DATEN", "/mnt/daten"},
                                 {"\\\\SERVER\\DATEN2", "/mnt/daten2"},
                                 {"\\\\NAS\\GETEILT\\UNTERORDNER", "/media/mit Blank"},
                                 {"\\\\FILESERVER\\EXPORT\\HOME", "/srv/nfs"},
                                 {"\\\\HOST.EXAMPLE\\VAR\\WWW", "/home/u/remote"},
                                 {"\\\\SERVER\\DATEN\\SUB", "/mnt/daten/k"}};
    QCOMPARE(drives, expected);
}

void TestNetworkMounts::gvfsShares() {
    TTestEnv env;
    env.MakeDir("gvfs/smb-share:server=nas,share=musik");
    // The server and share come from key=value fields regardless of extra keys such as domain and
    // user. The sftp folder is not an smb-share, so only two drives result.
    env.MakeDir("gvfs/smb-share:domain=HOME,server=srv,share=daten,user=anna");
    env.MakeDir("gvfs/sftp:host=example");
    const QList<TDrive> drives = NetworkMounts::FromGvfs(env.Path() + "/gvfs");
    QCOMPARE(drives.size(), 2);
    // The expected order puts the domain= folder first, even though it was created second.
    QCOMPARE(drives.at(0).PathNetwork, QString("\\\\SRV\\DATEN"));
    // The local path is the gvfs folder itself.
    QCOMPARE(drives.at(0).PathLocal,
             env.Path() + "/gvfs/smb-share:domain=HOME,server=srv,share=daten,user=anna");
    QCOMPARE(drives.at(1).PathNetwork, QString("\\\\NAS\\MUSIK"));
    // A missing gvfs folder gives an empty list rather than an error.
    QVERIFY(NetworkMounts::FromGvfs(env.Path() + "/fehlt").isEmpty());
}

void TestNetworkMounts::conversions_data() {
    // Each row gives a local path, its expected network form, and the local form that converting
    // that network path back must give.
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("backToLocal");
    QTest::newRow("folder on a share") << "/mnt/daten/Projekte/A"
                                       << "\\\\SERVER\\DATEN\\Projekte\\A"
                                       << "/mnt/daten/Projekte/A";
    QTest::newRow("the share itself") << "/mnt/daten"
                                      << "\\\\SERVER\\DATEN"
                                      << "/mnt/daten";
    // "/mnt/daten" is a textual prefix of "/mnt/daten2/x", yet the row requires the longer mount,
    // so matches count only at whole path components.
    QTest::newRow("a longer mount name is another share") << "/mnt/daten2/x"
                                                          << "\\\\SERVER\\DATEN2\\x"
                                                          << "/mnt/daten2/x";
    QTest::newRow("local folder") << "/home/u/x"
                                  << "/home/u/x"
                                  << "/home/u/x";
    // The deeper mount /mnt/daten/k wins over /mnt/daten, so the result is built on its source
    // \\SERVER\DATEN\SUB.
    QTest::newRow("a mount inside another") << "/mnt/daten/k/x"
                                            << "\\\\SERVER\\DATEN\\SUB\\x"
                                            << "/mnt/daten/k/x";
    // "kx" only starts with "k", so it stays under the outer share.
    QTest::newRow("beside the inner mount") << "/mnt/daten/kx"
                                            << "\\\\SERVER\\DATEN\\kx"
                                            << "/mnt/daten/kx";
    // Only the share part is upper case; the rest of the path keeps its case in both directions.
    QTest::newRow("case of the rest is kept") << "/mnt/daten/MiXeD"
                                              << "\\\\SERVER\\DATEN\\MiXeD"
                                              << "/mnt/daten/MiXeD";
}

void TestNetworkMounts::conversions() {
    QFETCH(QString, local);
    QFETCH(QString, network);
    QFETCH(QString, backToLocal);
    const TNetworkConnection c(NetworkMounts::FromMountInfo(MountInfo));
    QVERIFY(c.FState);
    QCOMPARE(c.SetNetworkPath(local), network);
    QCOMPARE(c.SetLocalPath(network), backToLocal);
    // Stored paths compare without regard to case; an unmounted share stays as it is.
    QCOMPARE(c.SetLocalPath("\\\\server\\daten\\Abc"), QString("/mnt/daten/Abc"));
    // DATEN3 has no mounted share and DATENX merely starts with DATEN as text, so both come back
    // unchanged.
    QCOMPARE(c.SetLocalPath("\\\\SERVER\\DATEN3\\X"), QString("\\\\SERVER\\DATEN3\\X"));
    QCOMPARE(c.SetLocalPath("\\\\SERVER\\DATENX"), QString("\\\\SERVER\\DATENX"));
    // A path that is already a network name passes through SetNetworkPath unchanged.
    QCOMPARE(c.SetNetworkPath("\\\\SERVER\\DATEN\\x"), QString("\\\\SERVER\\DATEN\\x"));
}

void TestNetworkMounts::withoutSharesNothingChanges() {
    // The only mount is local, so there are no drives and FState is false, and each conversion
    // returns its input.
    const TNetworkConnection none(NetworkMounts::FromMountInfo("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"));
    QVERIFY(!none.FState);
    QCOMPARE(none.SetNetworkPath("/mnt/daten/x"), QString("/mnt/daten/x"));
    QCOMPARE(none.SetLocalPath("\\\\SERVER\\DATEN\\x"), QString("\\\\SERVER\\DATEN\\x"));
}

void TestNetworkMounts::snapshotOfThisMachineIsConsistent() {
    const TNetworkConnection c = NetworkMounts::Snapshot();
    // The mounts of this machine are unknown, so the test checks only that FState is true exactly
    // when there are drives, and that each network path starts with \\.
    QCOMPARE(c.FState, !c.Drives.isEmpty());
    for (const TDrive& d : c.Drives)
        QVERIFY(d.PathNetwork.startsWith("\\\\"));
}

QTEST_GUILESS_MAIN(TestNetworkMounts)
#include "tst_networkmounts.moc"
