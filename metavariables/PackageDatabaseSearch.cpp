#include "metavariables/PackageDatabaseSearch_p.h"

#include "core/Version.h"
#include "core/utils/ShellUtils.h"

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

QHash<QString, QVariant> SearchPackage(const QString& variable, const Core::VersionRange& range,
    const PackageQueries& queries)
{
    // A null text: read as not found, so the next request asks again.
    QHash<QString, QVariant> result{ { variable, QString() } };
    if (!queries.isAvailable() || !queries.isInstalled())
        return result;
    const bool anyVersion = range.IsMatchAnyVersion();
    const Core::Version installed(queries.version());
    if (anyVersion
        || Core::VersionRange::MatchVersionRange(installed, QList<Core::VersionRange>{ range }))
        result.insert(variable, queries.installDir());
    return result;
}

} // namespace Detail
} // namespace MetaVariables
} // namespace TarvoInstaller
