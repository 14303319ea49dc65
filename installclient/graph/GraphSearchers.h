#pragma once

// Searchers that ask about another component: where the installer cache database says it
// is installed, and whether the product's graph holds it enabled, installed or selected.

#include "core/VersionRange.h"
#include "installclient/graph/CacheDatabaseFwd.h"
#include "installclient/graph/GraphNode.h"
#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

class UnifiedPackageDatabaseSearcher : public ISearcher
{
public:
    // database is not owned and may be null.
    UnifiedPackageDatabaseSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& upName, const Core::VersionRange& upVersion, const QString& upLanguage,
        const QString& upProductName, const Core::VersionRange& upProductVersion,
        const QString& upProductLanguage, PackageManagerCommon::DB::CacheDatabase* database);
    // The installation directory of the first placement found.
    QHash<QString, QVariant> Execute(const QString& variable) override;

private:
    QString upName;
    Core::VersionRange upVersion;
    QString upLanguage;
    QString upProductName;
    Core::VersionRange upProductVersion;
    QString upProductLanguage;
    PackageManagerCommon::DB::CacheDatabase* database;
};

class UnifiedPackageGraphSearcher : public ISearcher
{
public:
    // graph is not owned and may be null. Each id gives four updatable variables: the id
    // and the id with "_IsEnabled", "_IsInstalled" and "_IsSelected".
    UnifiedPackageGraphSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& graphUpName, const Core::VersionRange& graphUpVersion,
        const QString& graphUpLanguage, InstallClient::ComponentGraph* graph);
    QHash<QString, QVariant> Execute(const QString& variable) override;

private:
    bool Matches(InstallClient::ComponentNode* node) const;

    QString graphUpName;
    Core::VersionRange graphUpVersion;
    QString graphUpLanguage;
    InstallClient::ComponentGraph* graph;
};

} // namespace MetaVariables

namespace InstallClient {

// Lets the searcher factory make the two kinds above; safe to call more than once.
void RegisterGraphSearchers();

} // namespace InstallClient
} // namespace TarvoInstaller
