/*
 * Declares the actions that run the filter steps over a component graph, one for downloads and one
 * shared by the modes that work on an installation. The caller builds an action with the graph and
 * its paths, then calls Execute, where the whole pipeline is put together. Differences between
 * modes are decided at run time from the stored mode, so the aliases at the end add no behaviour
 * of their own.
 */
#pragma once

// The default filter pipeline of each install mode.

#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/CacheDatabaseFwd.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

// Used here through pointers alone, so the full definition is needed just where its methods are
// called.
class Package;

// Takes neither package nor database, since its steps need only the graph and the two cache
// locations.
class DownloadFilterAction : public BaseFilterAction
{
public:
    DownloadFilterAction(ComponentGraph* graph, const QString& unifiedPackagesCachePath,
        const QString& downloadCacheLocation);
    void Execute() override;

private:
    QString unifiedPackagesCachePath;
    QString downloadCacheLocation;
};

// The pipeline of one mode that works on an installation: Install, Modify, Repair, Remove.
class InstallationFilterAction : public BaseFilterAction
{
public:
    // package may be null; nothing is owned.
    InstallationFilterAction(Core::InstallMode mode, ComponentGraph* graph, Package* package,
        PackageManagerCommon::DB::CacheDatabase* database, const QString& packageCachePath,
        const QString& unifiedPackagesCachePath, const QString& downloadCacheLocation,
        PreRequisiteManager::ExecutedPrerequisites* results);
    void Execute() override;

private:
    Core::InstallMode mode;
    // May be null; Execute then substitutes empty package data.
    Package* package;
    PackageManagerCommon::DB::CacheDatabase* database;
    QString packageCachePath;
    QString unifiedPackagesCachePath;
    QString downloadCacheLocation;
    // Handed to the AfterLoading prerequisite step and to no other.
    PreRequisiteManager::ExecutedPrerequisites* results;
};

// Fixes the mode as a template argument, so the four aliases are distinct types with one
// constructor signature and a caller cannot pass a mode that contradicts the type.
template <Core::InstallMode Mode> class ModeFilterAction : public InstallationFilterAction
{
public:
    ModeFilterAction(ComponentGraph* graph, Package* package,
        PackageManagerCommon::DB::CacheDatabase* database, const QString& packageCachePath,
        const QString& unifiedPackagesCachePath, const QString& downloadCacheLocation,
        PreRequisiteManager::ExecutedPrerequisites* results)
        : InstallationFilterAction(Mode, graph, package, database, packageCachePath,
            unifiedPackagesCachePath, downloadCacheLocation, results)
    {
    }
};

using InstallFilterAction = ModeFilterAction<Core::InstallMode::Install>;
using ModifyFilterAction = ModeFilterAction<Core::InstallMode::Modify>;
using RepairFilterAction = ModeFilterAction<Core::InstallMode::Repair>;
using RemoveFilterAction = ModeFilterAction<Core::InstallMode::Remove>;

} // namespace InstallClient
} // namespace TarvoInstaller
