#pragma once

// The fixture product of the graph tests: its component manifests from data/package,
// each checked by the sha256 listed in data/sha256sums, in a node pool of their own, plus
// a cache database written by the store's own writers.

#include "datamodel/CheckSum.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphDump.h"
#include "manifestloader/ManifestLoader.h"
#include "manifestloader/UnifiedPackageManifestReader.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "prerequisites/IPreRequisite.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <set>
#include <string>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace TarvoInstaller {
namespace Test {

inline QString DataPath(const QString& name)
{
    return QStringLiteral(TARVO_TEST_DATA_DIR "/") + name;
}

inline QString ReadText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(file.readAll());
}

inline QHash<QString, QString> Sha256Sums()
{
    QHash<QString, QString> sums;
    for (const QString& line :
        ReadText(DataPath(QStringLiteral("sha256sums"))).split(QLatin1Char('\n')))
    {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            sums.insert(parts[1], parts[0]);
    }
    return sums;
}

class PackageFixture
{
public:
    static QStringList SuiteFiles()
    {
        return { "suite", "core", "shared", "docs", "tools", "helper", "extras", "grp", "member" };
    }

    // checksumOf maps a file to the file whose checksum it is given (a wrong one on purpose).
    explicit PackageFixture(const QStringList& names = SuiteFiles(),
        const QHash<QString, QString>& checksumOf = {},
        const QString& folder = QStringLiteral("package"))
        : variables(std::make_shared<MetaVariables::MetaVariablesManager>())
    {
        const QHash<QString, QString> sums = Sha256Sums();
        for (const QString& name : names)
        {
            const QString path = DataPath(QStringLiteral("%1/%2.json").arg(folder, name));
            const auto manifest = ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(path);
            DataModel::CheckSum sum;
            sum.SetValue(sums.value(checksumOf.value(name, name) + QStringLiteral(".json")));
            InstallClient::ManifestIntegrityData integrity;
            integrity.manifestPath = path;
            integrity.manifestCheckSums = { sum };
            const InstallClient::Index index{ manifest->GetId(), manifest->GetVersion(),
                manifest->GetLanguage() };
            nodes.insert(name,
                pool.NewIndexed(index, integrity, variables, InstallClient::SignedFileSize(path)));
        }
        graph.pool = &pool;
        graph.root = nodes.value(names.first());
    }

    void Build() { InstallClient::BuildDependenciesFrom(&graph, graph.root); }

    InstallClient::ComponentNode* Node(const char* name) const
    {
        return nodes.value(QLatin1String(name));
    }

    // The state lines of the nodes reached from the root, in walk order.
    QString StateTable()
    {
        QString text;
        QTextStream stream(&text);
        InstallClient::DumpNodeState(graph.root, stream);
        stream.flush();
        InstallClient::ResetNodesFlags(&pool);
        return text;
    }

    std::set<std::string> Selected() const
    {
        std::set<std::string> result;
        for (auto it = nodes.begin(); it != nodes.end(); ++it)
            if (it.value()->data.selected == 1)
                result.insert(it.key().toStdString());
        return result;
    }

    bool AnyExplored() const
    {
        for (InstallClient::ComponentNode* node : nodes)
            if (node->explored)
                return true;
        return false;
    }

    std::shared_ptr<MetaVariables::MetaVariablesManager> variables;
    InstallClient::NodesPool pool;
    InstallClient::ComponentGraph graph;
    QHash<QString, InstallClient::ComponentNode*> nodes;
};

// What is installed on the fixture's machine: the suite and its shared component in the
// suite's folder, and core 3.0 of an older product elsewhere.
inline void WriteCacheDatabase(PackageManagerCommon::DB::CacheDatabase& database)
{
    using namespace PackageManagerCommon::DB;
    // Rows a later put shares with an earlier one (folder, package) are kept once.
    database.SetOnConflictAction(Core::Database::ConflictAction::Ignore);
    const Product suite("suite", "1.0", "", 0);
    const InstallDir suiteDir("suite.dir", "/opt/suite", 0);
    const PackageRecord suitePackage("suite", "1.0", "inst", "/cache/suite", "/dl/suite", 0);
    database.PutProduct(suite, suiteDir, suitePackage);
    database.PutComponent(Component("shared", "1.0", "", "component", 0), suite, suiteDir,
        suitePackage);
    const Product old("oldsuite", "0.9", "", 0);
    const InstallDir oldDir("old.dir", "/opt/old", 0);
    const PackageRecord oldPackage("oldsuite", "0.9", "inst", "/cache/old", "/dl/old", 0);
    database.PutProduct(old, oldDir, oldPackage);
    database.PutComponent(Component("core", "3.0", "", "component", 0), old, oldDir, oldPackage);
}

// A check of the tests' own: one id that passes or fails with fixed texts.
class FixedCheck : public PreRequisiteManager::IPreRequisite
{
public:
    FixedCheck(const QString& id, DataModel::PreRequisiteType severity,
        QVector<DataModel::PreRequisiteSequence> runAt, bool passes)
        : IPreRequisite({})
        , passes(passes)
        , id(id)
    {
        type = severity;
        sequences = runAt;
    }
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override
    {
        return NeedToExecute(mode, sequence) ? QSet<QString>{ id } : QSet<QString>();
    }
    PreRequisiteManager::ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager&,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override
    {
        PreRequisiteManager::ExecutedPrerequisites results;
        if (!NeedToExecute(mode, sequence) || executedIds.contains(id))
            return results;
        PreRequisiteManager::PreRequisiteResult result;
        if (!passes)
            result = { DataModel::PreRequisiteId(id, type), QStringLiteral("title ") + id,
                QStringLiteral("description ") + id, {} };
        results.insert(id, result);
        return results;
    }
    QString GetName() const override { return QStringLiteral("Fixed"); }

    bool passes;

private:
    QString id;
};

} // namespace Test
} // namespace TarvoInstaller
