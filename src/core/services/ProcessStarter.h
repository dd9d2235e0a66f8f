#pragma once

#include "launch/ShellWords.h"

#include <QList>
#include <QString>
#include <QStringList>

// A desktop application as the launcher starts it: the program with the arguments that go in
// front of and behind the file, and what the user sees of it.
struct TDesktopApp {
    QString Id;      // desktop file id ("org.gnome.TextEditor.desktop"); empty for a plain program
    QString Name;    // display name
    QString Icon;    // icon theme name or icon file; may be empty
    QString Program; // program name or path; empty: no application
    QStringList ArgsBefore;
    QString FilePrefix; // glued in front of the file inside its argument ("--file=")
    QString FileSuffix; // glued behind the file inside its argument
    // The file's field code stood inside quotes (`sh -c "editor %f"`): the argument is shell
    // text, so the file goes into it as one quoted shell word, as the desktop passes it.
    bool FileQuoted = false;
    QStringList ArgsAfter;
    bool Default = false; // the default application for the file's type

    bool IsEmpty() const { return Program.isEmpty(); }
    // The program's arguments for `file`; without a file the file's own argument is left out.
    QStringList Arguments(const QString& file = {}) const {
        QStringList args = ArgsBefore;
        if (!file.isEmpty())
            args.append(FilePrefix + (FileQuoted ? ShellWords::QuoteAlways(file) : file) + FileSuffix);
        args.append(ArgsAfter);
        return args;
    }
    friend bool operator==(const TDesktopApp&, const TDesktopApp&) = default;
};

// Applications the desktop provides for a purpose rather than for a file type.
enum class TDesktopRole {
    TextEditor,  // the default application for text/plain
    FileManager, // the default application for folders (inode/directory)
    Terminal,    // the terminal emulator
    Settings,    // the desktop's settings application
};

// Outcome of asking the desktop's file manager service to show something.
enum class TShowResult {
    Shown,
    NoService, // no file manager service on the session bus: the caller opens the folder itself
    Failed,    // the service is there but refused or did not answer
};

// Starting processes and asking the desktop about its applications. The platform implements it
// (never through a shell: arguments stay separate); core tests use a recording fake.
class IProcessStarter {
public:
    virtual ~IProcessStarter() = default;

    // Starts `program` (a path or a name searched on PATH) detached with `arguments`, in
    // `workingDirectory` (empty: the current one). False when it could not be started.
    virtual bool Start(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) = 0;
    // Starts a desktop application with `file` (empty: none) the way the desktop does: one with
    // a desktop file through the desktop's own launching, which passes the file as its field
    // code demands (a working directory is then the entry's own); a plain program with
    // `app.Arguments(file)` like Start. False when it could not be started.
    virtual bool StartApplication(const TDesktopApp& app, const QString& file,
                                  const QString& workingDirectory) = 0;
    // The same with administrator rights (the user is asked by the system). True when the
    // elevation helper was started; the user's answer is not known here.
    virtual bool StartElevated(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory) = 0;
    // Opens a document, folder (absolute paths) or URL with its default application. False
    // when no application handles it or it could not be started.
    virtual bool OpenDefault(const QString& target) = 0;
    // Shows files selected in their folders, or opens folders, in the desktop's file manager.
    virtual TShowResult ShowItems(const QStringList& paths) = 0;
    virtual TShowResult ShowFolders(const QStringList& folders) = 0;
    // The file manager's properties sheet of files or folders.
    virtual TShowResult ShowItemProperties(const QStringList& paths) = 0;

    // The desktop's application for `role`; empty when there is none.
    virtual TDesktopApp DesktopApplication(TDesktopRole role) const = 0;
    // The default application for the type of `fileName` (by name and content); empty when none.
    virtual TDesktopApp DefaultApplication(const QString& fileName) const = 0;
    // Every application that handles the type of `fileName`, the default one first.
    virtual QList<TDesktopApp> Applications(const QString& fileName) const = 0;
};
