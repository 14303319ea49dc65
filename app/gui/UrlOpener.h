#pragma once

// The one road by which the graphical front end opens links, files and folders. Only http,
// https, mailto and file URLs are opened. Without administrator rights the desktop's URL
// handler opens them; with them, xdg-open runs as the user of the login session through
// runuser (program and URL as separate arguments, no shell), never as root.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class UrlOpener
{
public:
    struct Command
    {
        QString program;
        QStringList arguments;
    };

    UrlOpener() = default;
    // For tests: other programs in place of runuser and xdg-open, another loginuid file.
    UrlOpener(QString runuserProgram, QString xdgOpenProgram, QString loginUidPath);

    // True when the URL was handed over (for the admin road: the opener process started).
    bool Open(const QUrl& url) const;
    bool OpenAs(const QUrl& url, bool admin) const;

    static bool IsOpenableUrl(const QUrl& url);
    // Login name of the login session's user; empty when unset, root or unknown.
    QString SessionUserName() const;
    Command MakeCommand(const QString& user, const QUrl& url) const;

private:
    bool OpenForSessionUser(const QUrl& url) const;

    QString runuser = QStringLiteral("runuser");
    QString xdgOpen = QStringLiteral("xdg-open");
    QString loginUidPath = QStringLiteral("/proc/self/loginuid");
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
