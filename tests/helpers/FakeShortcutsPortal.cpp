// kor_fakeportal: the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts)
// on the session bus of the environment, for tests. Prints what it is asked, one line each
// with tab-separated fields ("ready", "session PATH", "list SESSION", "bind SESSION ID
// DESCRIPTION TRIGGER", "close PATH"), and sends Activated when its input says "activate ID"
// (for the last session) or "activate-foreign ID" (for a session nobody has). Ends with its
// input.
// ListShortcuts answers what was bound in any session, as a desktop remembers it.
// Options: --bind-response N (answer to BindShortcuts, 0 = accepted), --trigger-description TEXT,
// --known ID (a shortcut bound in an earlier run, with the trigger description "Meta+K").

#include "system/PortalGlobalShortcuts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QMap>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// The portal object is registered under this path, and Activated is emitted from it.
const QString Root = TPortalGlobalShortcuts::Path();

// Writes one tab-separated line and flushes at once, so a process reading the pipe sees each event
// as it happens rather than when the stdio buffer fills.
void Report(const QStringList& fields) {
    std::fputs(qPrintable(fields.join(u'\t') + u'\n'), stdout);
    std::fflush(stdout);
}

// Builds the sender part of a request or session path: the unique bus name without its leading ':'
// and with dots as underscores, e.g. ":1.42" becomes "1_42". This follows the portal
// specification, so the caller can predict the path.
QString Sender(const QDBusMessage& message) {
    QString sender = message.service();
    return sender.remove(0, 1).replace(u'.', u'_');
}

// Answers every call on Root and the paths below it itself, with empty introspection data. It
// keeps the last session path and the shortcuts bound so far.
class TPortal final : public QDBusVirtualObject {
public:
    // Each --known id starts out remembered with the trigger "Meta+K", so ListShortcuts reports it
    // before any bind.
    TPortal(uint bindResponse, QString triggerDescription, const QStringList& known)
        : FBindResponse(bindResponse), FTriggerDescription(std::move(triggerDescription)) {
        for (const QString& id : known)
            FKnown.insert(id, QStringLiteral("Meta+K"));
    }

    QString introspect(const QString&) const override { return {}; }

    // Handles Properties.Get, Session.Close and the three shortcut methods. It returns false for
    // calls on any other interface, leaving them to the connection as unhandled.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        const QString member = m.member();
        if (m.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            member == QLatin1String("Get")) {
            // Any property of the shortcuts interface on Root is answered with uint 1; any other
            // Get receives UnknownProperty.
            if (m.path() == Root && m.arguments().value(0).toString() == TPortalGlobalShortcuts::Interface())
                bus.send(m.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            else
                bus.send(m.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no such property")));
            return true;
        }
        if (m.interface() == QLatin1String("org.freedesktop.portal.Session") &&
            member == QLatin1String("Close")) {
            Report({QStringLiteral("close"), m.path()});
            // Only the session this object last created is forgotten; Close on any other path is
            // still reported and answered.
            if (m.path() == FSession)
                FSession.clear();
            bus.send(m.createReply());
            return true;
        }
        if (m.interface() != TPortalGlobalShortcuts::Interface())
            return false;
        // Every shortcut method takes its options as the last argument; their handle_token names
        // the request object.
        const QVariantMap options = qdbus_cast<QVariantMap>(m.arguments().constLast());
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") + Sender(m) +
                                u'/' + options.value(QStringLiteral("handle_token")).toString();
        QVariantMap results;
        uint response = 0;
        if (member == QLatin1String("CreateSession")) {
            // The session path is built from the sender and session_handle_token, and each
            // CreateSession replaces the path kept before.
            FSession = QStringLiteral("/org/freedesktop/portal/desktop/session/") + Sender(m) + u'/' +
                       options.value(QStringLiteral("session_handle_token")).toString();
            Report({QStringLiteral("session"), FSession});
            results.insert(QStringLiteral("session_handle"), FSession);
        } else if (member == QLatin1String("BindShortcuts")) {
            const QString session = qdbus_cast<QDBusObjectPath>(m.arguments().at(0)).path();
            auto shortcuts = qdbus_cast<QList<TPortalShortcut>>(m.arguments().at(1));
            for (TPortalShortcut& s : shortcuts) {
                const QString trigger = s.Properties.value(QStringLiteral("preferred_trigger")).toString();
                Report({QStringLiteral("bind"), session, s.Id,
                        s.Properties.value(QStringLiteral("description")).toString(), trigger});
                // Each shortcut's properties are reduced to its description and a
                // trigger_description. The trigger_description is the --trigger-description text
                // if one was given, otherwise the preferred trigger the caller sent.
                s.Properties = {
                    {QStringLiteral("description"), s.Properties.value(QStringLiteral("description"))},
                    {QStringLiteral("trigger_description"),
                     FTriggerDescription.isEmpty() ? trigger : FTriggerDescription}};
            }
            response = FBindResponse;
            // Only an accepted bind (response 0) is remembered and returned; any other response
            // carries empty results.
            if (response == 0) {
                for (const TPortalShortcut& s : std::as_const(shortcuts))
                    FKnown.insert(s.Id, s.Properties.value(QStringLiteral("trigger_description")).toString());
                results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts));
            }
        } else if (member == QLatin1String("ListShortcuts")) {
            Report({QStringLiteral("list"), qdbus_cast<QDBusObjectPath>(m.arguments().at(0)).path()});
            QList<TPortalShortcut> shortcuts;
            // FKnown is a QMap, so the shortcuts are listed sorted by id.
            for (auto it = FKnown.cbegin(); it != FKnown.cend(); ++it)
                shortcuts.append({it.key(), {{QStringLiteral("trigger_description"), it.value()}}});
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts));
        } else {
            // An unknown shortcut method receives an error reply and no Response signal.
            bus.send(m.createErrorReply(QDBusError::UnknownMethod, member));
            return true;
        }
        // Following the portal Request pattern, the caller first receives the request path and
        // then the Response signal on that path, carrying the response code and the results.
        bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        bus.send(signal);
        return true;
    }

    // Emits Activated from Root with the session, the shortcut id, the current time in
    // milliseconds and empty options. With foreign set, a fixed session path is used instead of
    // the last one.
    void Activate(const QDBusConnection& bus, const QString& id, bool foreign) const {
        QDBusMessage signal = QDBusMessage::createSignal(Root, TPortalGlobalShortcuts::Interface(),
                                                         QStringLiteral("Activated"));
        const QString session =
            foreign ? QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/andere") : FSession;
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id
               << qulonglong(QDateTime::currentMSecsSinceEpoch()) << QVariantMap();
        bus.send(signal);
    }

private:
    // The response code for every BindShortcuts call, taken from --bind-response.
    uint FBindResponse;
    QString FTriggerDescription;
    // The path of the last session created; it is empty after that session is closed.
    QString FSession;
    QMap<QString, QString> FKnown; // id -> trigger description
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // --bind-response defaults to "0", the accepted answer; --known may be given several times.
    const QCommandLineOption bindResponse(QStringLiteral("bind-response"), QStringLiteral("answer"),
                                          QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption triggerDescription(QStringLiteral("trigger-description"), QStringLiteral("text"),
                                                QStringLiteral("TEXT"));
    const QCommandLineOption known(QStringLiteral("known"), QStringLiteral("id"), QStringLiteral("ID"));
    parser.addOptions({bindResponse, triggerDescription, known});
    parser.process(app);
    // Both types are registered with Qt D-Bus before any message uses them, so qdbus_cast and
    // QVariant::fromValue can marshal shortcut lists.
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();

    QDBusConnection bus = QDBusConnection::sessionBus();
    TPortal portal(parser.value(bindResponse).toUInt(), parser.value(triggerDescription),
                   parser.values(known));
    // SubPath also hands handleMessage the calls on paths below Root. The object is registered
    // before the service name is claimed, and either failure ends the program with code 1.
    if (!bus.registerVirtualObject(Root, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(TPortalGlobalShortcuts::Service())) {
        std::fputs("kor_fakeportal: the portal's name or object is taken\n", stderr);
        return 1;
    }
    // Printed only after both registrations succeed, so a reader knows the portal can be reached.
    Report({QStringLiteral("ready")});

    // Standard input is read whenever the event loop reports data, so D-Bus calls keep being
    // served between commands.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        // A read of 0 (end of input) or an error quits the event loop, which ends the program.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        // Bytes collect in pending until a newline arrives. Each complete line is split at spaces
        // with empty words skipped, and only two-word activate or activate-foreign lines act;
        // other lines are dropped without a report.
        for (qsizetype eol; (eol = pending.indexOf('\n')) >= 0;) {
            const QStringList words = QString::fromUtf8(pending.left(eol)).split(u' ', Qt::SkipEmptyParts);
            pending.remove(0, eol + 1);
            if (words.size() == 2 && words.at(0) == QLatin1String("activate"))
                portal.Activate(bus, words.at(1), false);
            else if (words.size() == 2 && words.at(0) == QLatin1String("activate-foreign"))
                portal.Activate(bus, words.at(1), true);
        }
    });
    return app.exec();
}
