/*
 * Checks a URL's scheme and then opens it by one of two roads. Open finds out whether the process
 * has administrator rights and OpenAs chooses: the desktop's handler without them, or
 * OpenForSessionUser with them, which looks up the login user and starts a detached command under
 * that name.
 */
#include "app/gui/UrlOpener.h"

#include "app/gui/GuiTexts.h"
#include "core/Log.h"
#include "core/utils/AdminRights.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

UrlOpener::UrlOpener(QString runuserProgram, QString xdgOpenProgram, QString loginUidPath)
    : runuser(std::move(runuserProgram))
    , xdgOpen(std::move(xdgOpenProgram))
    , loginUidPath(std::move(loginUidPath))
{
}

bool UrlOpener::Open(const QUrl& url) const
{
    return OpenAs(url, Core::Utils::HasAdminRights());
}

bool UrlOpener::OpenAs(const QUrl& url, bool admin) const
{
    Core::Log::LogMessage(QString::fromLatin1(GuiTexts::runAs),
        std::string(admin ? GuiTexts::runAsAdmin : GuiTexts::runAsNonAdmin));
    // Tested before the roads part, so both refuse the same URLs.
    if (!IsOpenableUrl(url))
    {
        Core::Log::LogWarning(QString::fromLatin1(GuiTexts::refusedUrlScheme),
            url.toString().toStdString());
        return false;
    }
    if (admin)
        return OpenForSessionUser(url);
    const bool opened = QDesktopServices::openUrl(url);
    Core::Log::LogMessage(QString::fromLatin1(GuiTexts::openedUrl), url.toString().toStdString(),
        opened);
    return opened;
}

bool UrlOpener::IsOpenableUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // A relative URL has an empty scheme and is refused like an unknown one.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto") || scheme == QLatin1String("file");
}

QString UrlOpener::SessionUserName() const
{
    QFile file(loginUidPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool ok = false;
    // The text 1000 gives uid 1000. Zero is rejected so that the opener is not started as root.
    const qulonglong uid = file.read(32).trimmed().toULongLong(&ok);
    // An unset login uid reads as (uid_t)-1.
    if (!ok || uid == 0 || uid >= static_cast<qulonglong>(static_cast<uid_t>(-1)))
        return {};
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A missing entry returns 0 with found left null, hence both tests. The name points into
    // buffer and is copied into a QString before buffer is destroyed.
    if (getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) != 0
        || found == nullptr || found->pw_name == nullptr)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

UrlOpener::Command UrlOpener::MakeCommand(const QString& user, const QUrl& url) const
{
    // Yields runuser -u USER -- xdg-open URL, where the double dash ends runuser's own options.
    // Neither argument is checked here.
    return { runuser,
        { QStringLiteral("-u"), user, QStringLiteral("--"), xdgOpen, url.toString() } };
}

bool UrlOpener::OpenForSessionUser(const QUrl& url) const
{
    const QString user = SessionUserName();
    // Without a session user the call fails rather than opening the URL with the current rights.
    if (user.isEmpty())
    {
        Core::Log::LogWarning(QString::fromLatin1(GuiTexts::noSessionUser),
            url.toString().toStdString());
        return false;
    }
    const Command command = MakeCommand(user, url);
    const bool started = QProcess::startDetached(command.program, command.arguments);
    // The arguments are joined for the log line only; the process receives them as a list.
    Core::Log::LogMessage(QString::fromLatin1(GuiTexts::startedOpener),
        command.program.toStdString(), command.arguments.join(QLatin1Char(' ')).toStdString(),
        started ? 1 : 0);
    return started;
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
