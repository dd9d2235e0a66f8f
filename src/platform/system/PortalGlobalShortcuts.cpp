/*
 * Binds one global shortcut through the desktop portal as a small state machine in FStage. Each
 * portal call returns a Request object whose Response signal carries the result, so Request
 * predicts that object's path and subscribes before sending. OnResponse then moves on: after
 * CreatingSession it stores the session, listens for Activated and either lists or binds; Listing
 * reports a known trigger or falls through to Binding; Binding reports Bound. FRequestPath holds
 * the single request still awaited, and every rejection goes through Fail, which releases the
 * session before emitting Failed.
 */
#include "system/PortalGlobalShortcuts.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QRandomGenerator>

namespace {

const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// A handle in the results is an object path; some portals send it as a string.
QString PathValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

QVariantMap MapArgument(const QVariant& value) {
    return qdbus_cast<QVariantMap>(value);
}

} // namespace

// Writes the (id, properties) structure the portal's shortcut lists use, and the field order must
// match operator>>.
QDBusArgument& operator<<(QDBusArgument& arg, const TPortalShortcut& shortcut) {
    arg.beginStructure();
    arg << shortcut.Id << shortcut.Properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, TPortalShortcut& shortcut) {
    arg.beginStructure();
    arg >> shortcut.Id >> shortcut.Properties;
    arg.endStructure();
    return arg;
}

TPortalGlobalShortcuts::TPortalGlobalShortcuts(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), FBus(bus) {
    // Registration is needed before a QList<TPortalShortcut> can go into a QVariant for sending or
    // come out of one through qdbus_cast.
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();
}

TPortalGlobalShortcuts::~TPortalGlobalShortcuts() {
    // Closes any open session and drops a pending Response subscription.
    Release();
}

bool TPortalGlobalShortcuts::Available(const QDBusConnection& bus, int timeoutMs) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service(), Path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << Interface() << QStringLiteral("version");
    // Reading the interface's version property succeeds only where a portal implements it, and the
    // call blocks for up to timeoutMs.
    return bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

void TPortalGlobalShortcuts::Bind(const QString& id, const QString& description, const QString& trigger,
                                  bool keepKnown) {
    // Releasing first closes a previous session, and because FRequestPath changes, replies to the
    // old request are ignored.
    Release();
    FId = id;
    FDescription = description;
    FTrigger = trigger;
    FKeepKnown = keepKnown;
    FStage = TStage::CreatingSession;
    const QString token = NewToken();
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), Path(), Interface(), QStringLiteral("CreateSession"));
    // handle_token fixes the request path. The session token is not kept, because the session path
    // arrives in the Response results.
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), NewToken()}};
    Request(call, token);
}

void TPortalGlobalShortcuts::Release() {
    if (!FRequestPath.isEmpty())
        WatchResponse(FRequestPath, false);
    FRequestPath.clear();
    if (!FSession.isEmpty()) {
        FBus.disconnect(QString(), Path(), Interface(), QStringLiteral("Activated"), this,
                        SLOT(OnActivated(QDBusMessage)));
        // Close is sent without waiting for a reply.
        FBus.send(
            QDBusMessage::createMethodCall(Service(), FSession, SessionInterface, QStringLiteral("Close")));
    }
    FSession.clear();
    FStage = TStage::None;
}

QString TPortalGlobalShortcuts::NewToken() {
    // Unique for this connection; the random part keeps two objects on one bus apart.
    return QStringLiteral("kor%1_%2").arg(QRandomGenerator::global()->generate()).arg(++FTokenCount);
}

void TPortalGlobalShortcuts::Request(QDBusMessage call, const QString& token) {
    QString sender = FBus.baseService();
    // Example: the unique name :1.42 becomes 1_42, giving
    // /org/freedesktop/portal/desktop/request/1_42/<token>.
    sender.remove(0, sender.startsWith(u':') ? 1 : 0).replace(u'.', u'_');
    const QString predicted =
        QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
    FRequestPath = predicted;
    // Subscribing before the call is sent keeps a Response that arrives before the method reply
    // from being lost.
    WatchResponse(FRequestPath, true);
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, predicted](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // If OnResponse already handled this request, FRequestPath is empty and this reply is
        // ignored too.
        const QDBusMessage reply = w->reply();
        // Only the answer to the request still waited for counts.
        if (FRequestPath != predicted)
            return;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            Fail(QStringLiteral("Das Desktop-Portal hat den globalen Hotkey abgelehnt: %1")
                     .arg(reply.errorMessage()));
            return;
        }
        // Older portals choose the request path themselves: follow it.
        const QString handle =
            reply.arguments().isEmpty() ? QString() : PathValue(reply.arguments().constFirst());
        // The subscription moves from the predicted path to the returned handle.
        if (!handle.isEmpty() && handle != predicted) {
            WatchResponse(predicted, false);
            FRequestPath = handle;
            WatchResponse(FRequestPath, true);
        }
    });
}

void TPortalGlobalShortcuts::WatchResponse(const QString& path, bool watch) {
    if (watch)
        FBus.connect(QString(), path, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(OnResponse(QDBusMessage)));
    else
        FBus.disconnect(QString(), path, RequestInterface, QStringLiteral("Response"), this,
                        SLOT(OnResponse(QDBusMessage)));
}

void TPortalGlobalShortcuts::OnResponse(const QDBusMessage& signal) {
    // Signals for other paths, such as those of requests already given up, are ignored.
    if (signal.path() != FRequestPath || signal.arguments().size() < 2)
        return;
    // The request is forgotten before acting, since the next step issues a new one.
    WatchResponse(FRequestPath, false);
    FRequestPath.clear();
    const uint response = signal.arguments().at(0).toUInt();
    const QVariantMap results = MapArgument(signal.arguments().at(1));
    // A response of 1 gets the first message, and every other nonzero code gets the second.
    if (response != 0) {
        Fail(response == 1 ? QStringLiteral("Der globale Hotkey wurde am Desktop nicht bestätigt.")
                           : QStringLiteral("Der Desktop hat den globalen Hotkey nicht angenommen."));
        return;
    }
    if (FStage == TStage::CreatingSession) {
        FSession = PathValue(results.value(QStringLiteral("session_handle")));
        if (FSession.isEmpty()) {
            Fail(QStringLiteral("Das Desktop-Portal hat keine Sitzung für den globalen Hotkey geöffnet."));
            return;
        }
        // Presses come as signals of the portal object; the session tells ours apart.
        FBus.connect(QString(), Path(), Interface(), QStringLiteral("Activated"), this,
                     SLOT(OnActivated(QDBusMessage)));
        if (FKeepKnown)
            ListShortcuts();
        else
            BindShortcut();
    } else if (FStage == TStage::Listing) {
        // A null trigger means the id is not among the listed shortcuts, so it gets bound. An
        // empty one means it is listed without a description.
        const QString trigger = TriggerOf(results.value(QStringLiteral("shortcuts")));
        if (trigger.isNull()) {
            BindShortcut();
            return;
        }
        FStage = TStage::Bound;
        emit Bound(trigger);
    } else if (FStage == TStage::Binding) {
        FStage = TStage::Bound;
        // The trigger is null when the results do not list this id.
        emit Bound(TriggerOf(results.value(QStringLiteral("shortcuts"))));
    }
}

QString TPortalGlobalShortcuts::TriggerOf(const QVariant& shortcuts) const {
    for (const TPortalShortcut& s : qdbus_cast<QList<TPortalShortcut>>(shortcuts))
        if (s.Id == FId) {
            const QString trigger = s.Properties.value(QStringLiteral("trigger_description")).toString();
            // An entry without trigger_description gives an empty, non-null string, which Listing
            // treats as already bound.
            return trigger.isNull() ? QStringLiteral("") : trigger;
        }
    return {};
}

void TPortalGlobalShortcuts::ListShortcuts() {
    FStage = TStage::Listing;
    const QString token = NewToken();
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), Path(), Interface(), QStringLiteral("ListShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(FSession))
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    Request(call, token);
}

void TPortalGlobalShortcuts::BindShortcut() {
    FStage = TStage::Binding;
    const QList<TPortalShortcut> shortcuts{
        {FId,
         {{QStringLiteral("description"), FDescription}, {QStringLiteral("preferred_trigger"), FTrigger}}}};
    const QString token = NewToken();
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), Path(), Interface(), QStringLiteral("BindShortcuts"));
    // The empty string is the parent-window argument, naming no window.
    call << QVariant::fromValue(QDBusObjectPath(FSession)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    Request(call, token);
}

void TPortalGlobalShortcuts::OnActivated(const QDBusMessage& signal) {
    const QList<QVariant> args = signal.arguments();
    // Activated arrives from the portal object for every session, so the first argument must be
    // our session and the second our id.
    if (FSession.isEmpty() || args.size() < 2 || PathValue(args.at(0)) != FSession)
        return;
    const QString id = args.at(1).toString();
    if (id == FId)
        emit Activated(id);
}

void TPortalGlobalShortcuts::Fail(const QString& text) {
    // Releasing before the signal lets a handler call Bind again from a clean state.
    Release();
    emit Failed(text);
}
