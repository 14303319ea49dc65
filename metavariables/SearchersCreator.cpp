/*
 * Turns manifest records into searcher objects and adds them to a manager. Initialize walks the
 * records and calls the overload of CreateSearcher that takes a graph; it handles the
 * component-graph kind itself and passes the others to the shorter overload. Two kinds are built
 * by makers kept in a process-wide table under a read-write lock, so their makers must be
 * registered before Initialize runs, or their records are skipped without a log line here.
 */
#include "metavariables/SearchersCreator.h"

#include "metavariables/CustomSearcher.h"
#include "metavariables/DebDatabaseSearcher.h"
#include "metavariables/EnvironmentSearcher.h"
#include "metavariables/FileSearcher.h"
#include "metavariables/FixedValueSearcher.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/MetaVariablesTexts.h"
#include "metavariables/RpmDatabaseSearcher.h"

#include <QHash>
#include <QReadWriteLock>

namespace TarvoInstaller {
namespace MetaVariables {

namespace SearcherCreator {

namespace {

// Read by every thread that initializes searchers.
QReadWriteLock makersLock;
// The returned reference is not guarded by itself; callers hold makersLock for as long as they use
// it.
QHash<qint32, SearcherMaker>& Makers()
{
    static QHash<qint32, SearcherMaker> makers;
    return makers;
}

std::shared_ptr<ISearcher> MakeRegistered(DataModel::SearcherType kind,
    MetaVariablesManager* manager, const DataModel::Searcher& record,
    PackageManagerCommon::DB::CacheDatabase* cacheDatabase, InstallClient::ComponentGraph* graph)
{
    // The maker is copied under the read lock and called after its release. A maker may therefore
    // take its time, or register another maker, without blocking writers or deadlocking on
    // makersLock. A kind without an entry yields an empty function and so a null searcher.
    SearcherMaker maker;
    {
        QReadLocker locker(&makersLock);
        maker = Makers().value(static_cast<qint32>(kind));
    }
    return maker ? maker(manager, record, cacheDatabase, graph) : nullptr;
}

} // namespace

// A second registration for the same kind replaces the first. Only the Up and GraphUp entries are
// ever looked up; the other kinds are decided in the switch of CreateSearcher.
void RegisterSearcherMaker(DataModel::SearcherType kind, const SearcherMaker& maker)
{
    QWriteLocker locker(&makersLock);
    Makers().insert(static_cast<qint32>(kind), maker);
}

std::shared_ptr<ISearcher> CreateSearcher(MetaVariablesManager* manager,
    const DataModel::Searcher& record, PackageManagerCommon::DB::CacheDatabase* cacheDatabase)
{
    using Kind = DataModel::SearcherType;
    switch (record.DetectSearcherType())
    {
    case Kind::File:
        return std::make_shared<FileSearcher>(manager, record.GetIds(), record.GetFileName(),
            record.GetFileVersion());
    case Kind::Environment:
        return std::make_shared<EnvironmentSearcher>(manager, record.GetIds(),
            record.GetEnvironmentVar(), record.GetDefaultValue());
    case Kind::Rpm:
        return std::make_shared<RpmDatabaseSearcher>(manager, record.GetIds(), record.GetRpmName(),
            record.GetRpmVersion());
    case Kind::Deb:
        return std::make_shared<DebDatabaseSearcher>(manager, record.GetIds(), record.GetDebName(),
            record.GetDebVersion());
    case Kind::Custom:
        return std::make_shared<CustomSearcher>(manager, record.GetIds(),
            record.GetCustomFileName(), record.GetCustomFunction(), record.GetCustomParameters(),
            record.GetCustomOutputFormat(), record.GetCertificateFileNames());
    case Kind::FixedValue:
        return std::make_shared<FixedValueSearcher>(manager, record.GetIds(),
            record.GetDefaultValue());
    // The maker gets a null graph even when the caller came through the overload that has one, so
    // a maker for this kind must not rely on it.
    case Kind::Up:
        return MakeRegistered(Kind::Up, manager, record, cacheDatabase, nullptr);
    // Listed one by one without a default label, so a compiler can warn when a new kind is not
    // handled here.
    case Kind::GraphUp:
    case Kind::None:
    case Kind::Registry:
    case Kind::Msi:
        break;
    }
    return nullptr;
}

std::shared_ptr<ISearcher> CreateSearcher(MetaVariablesManager* manager,
    const DataModel::Searcher& record, PackageManagerCommon::DB::CacheDatabase* cacheDatabase,
    InstallClient::ComponentGraph* graph)
{
    // Has to be tested before delegating, because the shorter overload returns null for this kind.
    if (record.DetectSearcherType() == DataModel::SearcherType::GraphUp)
        return MakeRegistered(DataModel::SearcherType::GraphUp, manager, record, cacheDatabase,
            graph);
    return CreateSearcher(manager, record, cacheDatabase);
}

} // namespace SearcherCreator

namespace SearchersInitializer {

void Initialize(MetaVariablesManager* manager, const QVector<DataModel::Searcher>& records,
    PackageManagerCommon::DB::CacheDatabase* cacheDatabase, InstallClient::ComponentGraph* graph)
{
    if (!manager)
    {
        Detail::LogWarning(QString::fromLatin1(Texts::searcherManagerMissing));
        return;
    }
    // Order matters: if the first record declares A and B and the second declares B, A stays with
    // the first searcher and B goes to the second. Adding a searcher also discards values already
    // stored under its ids, so values meant to last must be set after this loop.
    for (const DataModel::Searcher& record : records)
    {
        const std::shared_ptr<ISearcher> searcher =
            SearcherCreator::CreateSearcher(manager, record, cacheDatabase, graph);
        // A skipped record leaves its ids unregistered, so a lookup of them can still move on to
        // the parent manager.
        if (searcher)
            manager->AddSearcher(searcher);
    }
}

} // namespace SearchersInitializer

} // namespace MetaVariables
} // namespace TarvoInstaller
