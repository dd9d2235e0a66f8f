#pragma once

#include <QString>
#include <QStringList>

// A tiny program for tests that start real processes: a shell script that writes its working
// directory and its arguments, exactly as received, into a record file and does nothing else.
//
//   TRecorderScript rec(env.Path() + "/bin/editor", env.Path() + "/records/editor");
//   starter.Start(rec.Path(), {"a b"}, dir);
//   QVERIFY(rec.Wait());
//   QCOMPARE(rec.Args(), QStringList{"a b"});
class TRecorderScript {
public:
    TRecorderScript(const QString& scriptPath, const QString& recordPath);

    QString Path() const { return FScript; }
    // Forgets the last record, before the next start.
    void Reset() const;
    // Waits until a started process has written its record; false after `timeoutMs`.
    bool Wait(int timeoutMs = 120000) const;
    // Whether a record is there now.
    bool Recorded() const;
    // The canonical working directory and the arguments of the last record.
    QString Dir() const;
    QStringList Args() const;

private:
    QStringList Fields() const;

    QString FScript;
    QString FRecord;
};
