/*
 * Decides dark mode by asking the desktop portal's Settings interface for the appearance
 * color-scheme, trying ReadOne and then Read. Only when no in-range value arrives does it run
 * gsettings and look for 'prefer-dark'. Each wait is bounded by FTimeoutMs.
 */
#include "system/PortalDarkMode.h"
#include "launch/ProgramSearch.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>

namespace {

const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");

// "Read" wraps the value in one variant more than "ReadOne" does.
QVariant Unwrap(QVariant value) {
    // Loops, so any number of nested QDBusVariant layers is removed.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

TPortalDarkMode::TPortalDarkMode(const QDBusConnection& bus, const QString& gsettingsProgram, int timeoutMs)
    : FBus(bus), FGsettingsProgram(gsettingsProgram), FTimeoutMs(timeoutMs) {}

bool TPortalDarkMode::IsWindowsDarkMode() const {
    const int scheme = PortalColorScheme();
    // A portal answer of 0 or 2 means light, without asking gsettings.
    if (scheme >= 0)
        return scheme == 1;
    return GnomePrefersDark();
}

int TPortalDarkMode::PortalColorScheme() const {
    if (!FBus.isConnected())
        return -1;
    const auto ask = [&](const QString& method) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(PortalService(), PortalPath, SettingsInterface, method);
        call << AppearanceNamespace << ColorSchemeKey;
        return FBus.call(call, QDBus::Block, FTimeoutMs);
    };
    QDBusMessage reply = ask(QStringLiteral("ReadOne"));
    // Portals before version 2 of the interface know only "Read".
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
        reply = ask(QStringLiteral("Read"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    bool ok = false;
    const uint scheme = Unwrap(reply.arguments().constFirst()).toUInt(&ok);
    // Values above 2 or non-numbers give -1, so the gsettings fallback runs.
    return ok && scheme <= 2 ? int(scheme) : -1;
}

bool TPortalDarkMode::GnomePrefersDark() const {
    const QString program = ProgramSearch::FindOnPath(FGsettingsProgram);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Null input keeps the child from waiting on input from this process.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program,
                  {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), ColorSchemeKey});
    // On timeout the child is killed and reaped with one more wait, so the total can reach twice
    // FTimeoutMs.
    if (!process.waitForFinished(FTimeoutMs)) {
        process.kill();
        process.waitForFinished(FTimeoutMs);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    // gsettings prints the value as quoted text with a newline, and 'default' or 'prefer-light'
    // count as not dark.
    return process.readAllStandardOutput().trimmed() == "'prefer-dark'";
}
