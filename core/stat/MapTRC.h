#pragma once

#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

// Turns the registered fields into the fields of one event. Stateless; kept by the caller
// for one sending.
class IMap
{
public:
    virtual QMap<QString, QString> Map(const QMap<QString, QString>& fields) = 0;

protected:
    ~IMap() = default;
};

// The anonymous event: "EventTime" (empty), "Id", "ProductId", "EventId" and "Message".
class TrcMapAnonymous : public IMap
{
public:
    // Absent fields read as the empty text. Throws Core::CoreException for an "InstallMode"
    // that is no install-mode name (the empty text included).
    QMap<QString, QString> Map(const QMap<QString, QString>& fields) override;

    // The sum of the mode, online, UI and status parts as decimal text (4353 for an online
    // graphical installation that succeeded). Throws as Map does for an unknown mode name.
    static QString GetCombinedInstallStatus(const QString& installStatus, const QString& uiMode,
        const QString& onlineFlag, const QString& installMode);

    virtual ~TrcMapAnonymous() = default;
};

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
