#include "metavariables/PackageDatabaseSearch_p.h"

#include "core/CoreException.h"
#include "core/Version.h"
#include "core/utils/ShellUtils.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QList>

namespace TarvoInstaller {
namespace MetaVariables {
namespace Detail {

bool RunPackageQuery(const std::string& command, QString& output)
{
    Core::Utils::ShellUtils shell;
    std::string text;
    if (shell.ShellCommandStatusOutput(command, text) != 0)
        return false;
    output = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    return true;
}

std::string PackageCommand(const char* command, const QString& packageName)
{
    return std::string(command) + ' ' + Core::Utils::ShellQuote(packageName.toUtf8().toStdString());
}

namespace {

// Whether the installed version lies in range. A version text that does not parse (a
// Debian epoch, a failed query) cannot be compared: it is out of range, with a warning.
bool InstalledInRange(const QString& packageName, const QString& version,
    const Core::VersionRange& range)
{
    try
    {
        return Core::VersionRange::MatchVersionRange(Core::Version(version),
            QList<Core::VersionRange>{ range });
    }
    catch (const Core::LogicErrorException&)
    {
        LogWarning(QString::fromLatin1(Texts::unreadablePackageVersion).arg(version, packageName));
        return false;
    }
}

} // namespace

QHash<QString, QVariant> SearchPackage(const QString& variable, const QString& packageName,
    const Core::VersionRange& range, const PackageQueries& queries)
{
    // A null text: read as not found, so the next request asks again.
    QHash<QString, QVariant> result{ { variable, QString() } };
    if (!queries.isAvailable() || !queries.isInstalled())
        return result;
    const bool anyVersion = range.IsMatchAnyVersion();
    const QString version = queries.version();
    // Any version is accepted, so one that cannot be read does not matter.
    if (anyVersion || InstalledInRange(packageName, version, range))
        result.insert(variable, queries.installDir());
    return result;
}

} // namespace Detail
} // namespace MetaVariables
} // namespace TarvoInstaller
