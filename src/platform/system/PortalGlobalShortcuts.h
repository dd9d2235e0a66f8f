#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One shortcut as the desktop portal's global shortcuts pass it, D-Bus type (sa{sv}): its id
// and its properties ("description", "preferred_trigger", "trigger_description").
struct TPortalShortcut {
    QString Id;
    QVariantMap Properties;
};
Q_DECLARE_METATYPE(TPortalShortcut)

QDBusArgument& operator<<(QDBusArgument& arg, const TPortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& arg, TPortalShortcut& shortcut);

// A global shortcut through the desktop portal (org.freedesktop.portal.GlobalShortcuts), where
// a Wayland desktop allows no key grab: one session with one bound shortcut. The desktop shows
// its own confirmation when the shortcut is bound, may give it another trigger, and reports
// each press as `Activated`.
class TPortalGlobalShortcuts final : public QObject {
    Q_OBJECT
public:
    static QString Service() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
    static QString Path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
    static QString Interface() { return QStringLiteral("org.freedesktop.portal.GlobalShortcuts"); }

    explicit TPortalGlobalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);
    // Closes the session, so the desktop stops sending its presses.
    ~TPortalGlobalShortcuts() override;

    // Whether the bus has a desktop portal that offers global shortcuts.
    static bool Available(const QDBusConnection& bus, int timeoutMs = 2000);

    // Opens a session and binds the one shortcut `id` with `description` and the preferred
    // `trigger` (the portal's notation, e.g. "CTRL+ALT+k"); an earlier session is closed
    // first. With `keepKnown` a shortcut the desktop already lists for the program (bound in
    // an earlier run, perhaps to other keys by the user) is kept as it is, so the desktop does
    // not ask again. The answer comes as `Bound` or `Failed`.
    void Bind(const QString& id, const QString& description, const QString& trigger, bool keepKnown = true);
    void Release();
    bool IsBound() const { return FStage == TStage::Bound; }

signals:
    // The desktop accepted the shortcut; `trigger` is how it describes the keys it chose.
    void Bound(const QString& trigger);
    // The shortcut does not work; `text` says why, in German.
    void Failed(const QString& text);
    void Activated(const QString& id);

private slots:
    void OnResponse(const QDBusMessage& signal);
    void OnActivated(const QDBusMessage& signal);

private:
    enum class TStage { None, CreatingSession, Listing, Binding, Bound };
    // Sends `call` as a portal request: its Response arrives on a path made of our name and
    // the token, which is watched before the call goes out.
    void Request(QDBusMessage call, const QString& token);
    void WatchResponse(const QString& path, bool watch);
    void ListShortcuts();
    void BindShortcut();
    // The trigger description of our shortcut in a list the portal sent; null when absent.
    QString TriggerOf(const QVariant& shortcuts) const;
    void Fail(const QString& text);
    QString NewToken();

    QDBusConnection FBus;
    TStage FStage = TStage::None;
    QString FRequestPath;
    QString FSession;
    QString FId;
    QString FDescription;
    QString FTrigger;
    bool FKeepKnown = true;
    quint32 FTokenCount = 0;
};
