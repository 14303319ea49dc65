/*
 * Answers a variable request by asking the rpm command line tool. Execute rejects foreign names,
 * then hands four queries to SearchPackage, which runs them in order and stops early:
 * availability, installed state, version, and finally the locations if the version is accepted.
 */
#include "metavariables/RpmDatabaseSearcher.h"

#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"
#include "metavariables/PackageDatabaseSearch_p.h"

namespace TarvoInstaller {
namespace MetaVariables {

RpmDatabaseSearcher::RpmDatabaseSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
    const QString& rpmName, const Core::VersionRange& rpmVersion)
    : ISearcher(manager, QStringLiteral("RpmDatabaseSearcher"))
    , rpmName(rpmName)
    , rpmVersion(rpmVersion)
{
    AddSupportedVariables(ids);
}

QHash<QString, QVariant> RpmDatabaseSearcher::Execute(const QString& variable)
{
    Detail::LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, variable));
    // Checked before any shell command starts. The empty hash differs from a package that is not
    // found, which gives an entry with a null text.
    if (!IsSupportedVariable(variable))
    {
        Detail::LogWarning(QString::fromLatin1(Texts::varNotSupported).arg(variable, type));
        return {};
    }
    // The lambdas capture this, which is sound because SearchPackage calls them before Execute
    // returns and does not keep them.
    Detail::PackageQueries queries;
    queries.isAvailable = [this] { return IsRpmAvailable(); };
    queries.isInstalled = [this] { return IsRpmPackageInstalled(rpmName); };
    queries.version = [this] { return GetRpmVersionByName(rpmName); };
    queries.installDir = [this] { return GetRpmInstallDirByName(rpmName); };
    return Detail::SearchPackage(variable, rpmName, rpmVersion, queries);
}

bool RpmDatabaseSearcher::IsRpmAvailable() const
{
    QString output;
    // "type" is a shell builtin, so this works only through a shell; its status is 0 when the
    // shell can find rpm.
    return Detail::RunPackageQuery("type rpm", output);
}

bool RpmDatabaseSearcher::IsRpmPackageInstalled(const QString& name) const
{
    QString output;
    // Only the exit status counts: rpm -q fails for a package that is not installed. The output is
    // dropped.
    return Detail::RunPackageQuery(Detail::PackageCommand("rpm -q", name), output);
}

QString RpmDatabaseSearcher::GetRpmVersionByName(const QString& name) const
{
    QString output;
    // VERSION leaves out the release, so a package at 1.2.3-4 yields "1.2.3" for comparison with
    // the range.
    if (!Detail::RunPackageQuery(Detail::PackageCommand("rpm -q --queryformat %{VERSION}", name),
            output))
        return QString();
    return output;
}

QString RpmDatabaseSearcher::GetRpmInstallDirByName(const QString& name) const
{
    QString output;
    if (!Detail::RunPackageQuery(Detail::PackageCommand("rpm -q --queryformat %{DIRNAMES}", name),
            output))
        return QString();
    return output;
}

} // namespace MetaVariables
} // namespace TarvoInstaller
