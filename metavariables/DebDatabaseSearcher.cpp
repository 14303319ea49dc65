/*
 * Answers a variable from the dpkg database by handing four small queries to the shared package
 * search, which works from them, the package name and the accepted version range. Each query runs
 * one command through RunPackageQuery and uses its success flag, its output or both. Version texts
 * pass through fixDebVersion before they are returned.
 */
#include "metavariables/DebDatabaseSearcher.h"

#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"
#include "metavariables/PackageDatabaseSearch_p.h"

namespace TarvoInstaller {
namespace MetaVariables {

DebDatabaseSearcher::DebDatabaseSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
    const QString& debName, const Core::VersionRange& debVersion)
    : ISearcher(manager, QStringLiteral("DebDatabaseSearcher"))
    , debName(debName)
    , debVersion(debVersion)
{
    AddSupportedVariables(ids);
}

QHash<QString, QVariant> DebDatabaseSearcher::Execute(const QString& variable)
{
    Detail::LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, variable));
    if (!IsSupportedVariable(variable))
    {
        Detail::LogWarning(QString::fromLatin1(Texts::varNotSupported).arg(variable, type));
        return {};
    }
    // The queries are callbacks bound to this object, so none of the commands runs while they are
    // being set up.
    Detail::PackageQueries queries;
    queries.isAvailable = [this] { return IsDebAvailable(); };
    queries.isInstalled = [this] { return IsDebPackageInstalled(debName); };
    queries.version = [this] { return GetDebVersionByName(debName); };
    queries.installDir = [this] { return GetDebInstallDirByName(debName); };
    return Detail::SearchPackage(variable, debName, debVersion, queries);
}

bool DebDatabaseSearcher::IsDebAvailable() const
{
    QString output;
    return Detail::RunPackageQuery("type dpkg", output);
}

bool DebDatabaseSearcher::IsDebPackageInstalled(const QString& name) const
{
    QString output;
    return Detail::RunPackageQuery(Detail::PackageCommand("dpkg -l", name), output);
}

QString DebDatabaseSearcher::GetDebVersionByName(const QString& name) const
{
    QString output;
    // The single quotes keep the shell from expanding ${Version} itself; dpkg-query has to receive
    // it literally as a format field.
    if (!Detail::RunPackageQuery(
            Detail::PackageCommand("dpkg-query --showformat='${Version}' --show", name), output))
        return QString();
    return fixDebVersion(output);
}

QString DebDatabaseSearcher::GetDebInstallDirByName(const QString& name) const
{
    QString output;
    if (!Detail::RunPackageQuery(Detail::PackageCommand("dpkg -L", name), output))
        return QString();
    return output;
}

// Works on its own copy and changes one character at most: 1.0~rc1~2 becomes 1.0+rc1~2, and a text
// without a tilde comes back unchanged.
QString fixDebVersion(QString version)
{
    const int tilde = version.indexOf(QLatin1Char('~'));
    if (tilde >= 0)
        version[tilde] = QLatin1Char('+');
    return version;
}

} // namespace MetaVariables
} // namespace TarvoInstaller
