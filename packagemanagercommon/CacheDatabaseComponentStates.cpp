// Joined queries: every registered placement of a component.

#include "packagemanagercommon/CacheDatabase.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/Version.h"
#include "core/VersionRange.h"

#include <QStringList>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

namespace {

// %1 to %4: the select lists; a line break and the statement's last line follow.
const QString stateQueryHead = QStringLiteral(
    "SELECT %1, %2, %3, %4 FROM component\n"
    "    INNER JOIN component_owner ON component.record_id=component_owner.component\n"
    "    INNER JOIN package ON package.record_id=component_owner.package\n"
    "    INNER JOIN install_dir ON install_dir.record_id=component_owner.install_dir\n"
    "    LEFT JOIN component AS parent ON parent.record_id=component_owner.product\n");

// The values match the table names and the alias in the joins, and they also prefix the result
// columns. The product's version therefore comes back as parent_version and the component's as
// component_version, which keeps equal field names apart in one row.
const QString componentPrefix = QStringLiteral("component");
const QString productPrefix = QStringLiteral("parent");
const QString installDirPrefix = QStringLiteral("install_dir");
const QString packagePrefix = QStringLiteral("package");

void CheckComponentId(QString const& id)
{
    if (id.isEmpty())
        throw Core::ArgumentException(
            QStringLiteral("GetComponentsStateById: id is empty or null"));
}

// The head with its select lists filled, followed by tail (which may hold "?" only).
QString StateQuery(QString const& tail)
{
    // The four-argument arg fills all markers in one pass, so text put in for %1 is not searched
    // for %2. For the install directory the list is "install_dir.id AS
    // install_dir_id,install_dir.path AS install_dir_path,install_dir.record_id AS
    // install_dir_record_id".
    return QString(stateQueryHead + tail)
        .arg(Component().GetFieldsString(componentPrefix), Product().GetFieldsString(productPrefix),
            InstallDir().GetFieldsString(installDirPrefix),
            PackageRecord().GetFieldsString(packagePrefix));
}

// The statement must be prepared already, and values must follow the order of its "?" markers.
QList<ComponentState> ReadStates(Core::Database::SqliteStatement& statement,
    QStringList const& values)
{
    // SQLite numbers parameters from 1, so values.at(0) goes to parameter 1.
    for (int i = 0; i < values.size(); ++i)
        statement.BindValue(i + 1, values.at(i));
    QList<ComponentState> states;
    for (Core::Database::Record const& row : statement.GetAllRecords())
    {
        // Each record picks its own columns out of the joined row by prefix. Where the LEFT JOIN
        // found no product, the parent columns are NULL, and the Product constructor still sets
        // the type to "product".
        states.append(ComponentState(Component(row, componentPrefix), Product(row, productPrefix),
            InstallDir(row, installDirPrefix), PackageRecord(row, packagePrefix)));
    }
    return states;
}

} // namespace

// An empty optional argument means no restriction on that column. With id "a", component language
// "en" and product id "p", the clause becomes "WHERE component.id==? AND component.language==? AND
// parent.id==?" with the values a, en, p. A condition on parent also drops placements without a
// product, because a comparison with NULL is not true.
QList<ComponentState> CacheDatabase::GetComponentStates(QString const& componentId,
    QString const& componentVersion, QString const& componentLanguage, QString const& productId,
    QString const& productVersion, QString const& productLanguage)
{
    CheckComponentId(componentId);
    CheckOpenConnection();
    QString where = QStringLiteral("WHERE component.id==?");
    QStringList values{ componentId };
    const std::pair<QString const&, char const*> optional[] = {
        { componentVersion, " AND component.version==?" },
        { componentLanguage, " AND component.language==?" },
        { productId, " AND parent.id==?" },
        { productVersion, " AND parent.version==?" },
        { productLanguage, " AND parent.language==?" },
    };
    for (auto const& item : optional)
    {
        // Condition and value are skipped or added together, which keeps the number of markers
        // equal to the number of values.
        if (item.first.isEmpty())
            continue;
        where += QLatin1String(item.second);
        values.append(item.first);
    }
    // One substitution for all five place markers, so nothing substituted is rescanned.
    const QString sql = QString(stateQueryHead + QStringLiteral("    %5;"))
                            .arg(Component().GetFieldsString(componentPrefix),
                                Product().GetFieldsString(productPrefix),
                                InstallDir().GetFieldsString(installDirPrefix),
                                PackageRecord().GetFieldsString(packagePrefix), where);
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(sql);
    return ReadStates(statement, values);
}

// The query narrows by ids and languages only. The version ranges are then applied here row by
// row, since the stored versions are text that has to become a Core::Version before it can be
// compared.
QList<ComponentState> CacheDatabase::GetComponentStates(QString const& componentId,
    Core::VersionRange const& componentVersion, QString const& componentLanguage,
    QString const& productId, Core::VersionRange const& productVersion,
    QString const& productLanguage)
{
    const bool componentRestrictive = !componentVersion.IsMatchAnyVersion();
    const bool productRestrictive = !productVersion.IsMatchAnyVersion();
    QList<ComponentState> states = GetComponentStates(componentId, QString(), componentLanguage,
        productId, QString(), productLanguage);
    // With two unrestricted ranges no version text is parsed, so an unreadable version cannot
    // empty the result.
    if (!componentRestrictive && !productRestrictive)
        return states;

    for (auto it = states.begin(); it != states.end();)
    {
        const ComponentState state = *it;
        bool keep = true;
        if (componentRestrictive)
        {
            try
            {
                keep = componentVersion.MatchRange(Core::Version(std::get<0>(state).GetVersion()));
            }
            catch (...)
            {
                Core::Log::LogWarning(
                    QStringLiteral("An error occurred while checking the component version!"));
                // One version that cannot be checked discards the whole result, including rows
                // that already passed. Callers cannot tell this from finding nothing except by the
                // log.
                return {};
            }
        }
        // This check can only clear keep, so a row must satisfy both ranges. It also runs for a
        // row the component range has already rejected.
        if (productRestrictive)
        {
            try
            {
                if (!productVersion.MatchRange(Core::Version(std::get<1>(state).GetVersion())))
                    keep = false;
            }
            catch (...)
            {
                Core::Log::LogWarning(
                    QStringLiteral("An error occurred while checking the product version!"));
                return {};
            }
        }
        // erase returns the element after the removed one, which is why the loop header does not
        // advance the iterator.
        it = keep ? std::next(it) : states.erase(it);
    }
    return states;
}

// Unlike in GetComponentStates, version and language take part in the comparison even when they
// are empty.
QList<ComponentState> CacheDatabase::GetComponentStateByObjectId(QString const& id,
    QString const& version, QString const& language)
{
    CheckComponentId(id);
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(StateQuery(QStringLiteral(
        "    WHERE component.id==? AND component.version==? AND component.language=?;\n  ")));
    return ReadStates(statement, { id, version, language });
}

QList<ComponentState> CacheDatabase::GetComponentStateById(QString const& id)
{
    CheckComponentId(id);
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(StateQuery(QStringLiteral("    WHERE component.id==?;\n  ")));
    return ReadStates(statement, { id });
}

// This finds the components placed under the product. The product's own placement is stored with a
// NULL product, so it is not among them.
QList<ComponentState> CacheDatabase::GetComponentStateByProduct(Product const& product)
{
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(StateQuery(QStringLiteral(
        "    WHERE parent.id==? AND parent.version==? AND parent.language==?;\n  ")));
    return ReadStates(statement, { product.GetId(), product.GetVersion(), product.GetLanguage() });
}

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller
