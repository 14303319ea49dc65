// Recording components in the cache database against the sqlite3 command-line tool writing
// the same rows with the same statements: 10,000 components in one transaction, and 1,000
// components in a commit each.

#include "packagemanagercommon/CacheDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;

namespace {

// The id, version, language and type must stay equal to those in ComponentStatements, or the two
// sides would no longer write the same rows.
Component ComponentNumber(int n)
{
    return Component(QStringLiteral("component%1").arg(n), QStringLiteral("1.0"), QString(),
        QStringLiteral("component"), 0);
}

// A new database with the empty schema, made as the installer makes it.
QString NewDatabase(QTemporaryDir const& dir)
{
    const QString path = dir.filePath(QStringLiteral("cache.db"));
    // The temporary object lives only for this statement, so the caller receives a path and makes
    // its own connection.
    CacheDatabase(path, Core::Database::OpenMode::ReadWrite).Open();
    return path;
}

// What the writer runs for one component, values in place of the parameters.
QByteArray ComponentStatements(int n)
{
    // The directory, package and product rows are the same for every n, and OR IGNORE lets their
    // repeats pass. The owner row looks up record ids by id, version and language because the
    // script cannot know them beforehand. The single arg(n) fills both places that hold %1, the
    // component's own insert and the lookup of it.
    return QStringLiteral(
        "INSERT OR IGNORE INTO install_dir (id,path) VALUES('dir','/opt/product');\n"
        "INSERT OR IGNORE INTO package (download_cache_path,id,installer_cache_path,installer_id,"
        "version) VALUES('/downloads/package','package','/cache/package','installer','1.0');\n"
        "INSERT OR IGNORE INTO component (id,language,type,version) "
        "VALUES('product','','product','1.0');\n"
        "INSERT OR IGNORE INTO component (id,language,type,version) "
        "VALUES('component%1','','component','1.0');\n"
        "REPLACE INTO component_owner (component, product, install_dir, package) VALUES(\n"
        "(SELECT record_id FROM component WHERE id=='component%1' AND version=='1.0' AND "
        "language==''),\n"
        "(SELECT record_id FROM component WHERE id=='product' AND version=='1.0' AND "
        "language==''),\n"
        "(SELECT record_id FROM install_dir WHERE id=='dir'),\n"
        "(SELECT record_id FROM package WHERE id=='package' AND version=='1.0'));\n")
        .arg(n)
        .toUtf8();
}

// Times only the transaction, the PutComponent calls and the commit. Making the database,
// preparing the shared records and counting the rows happen while the timer is paused, and each
// iteration starts from an empty database.
void WriterRun(benchmark::State& state, int components, bool oneTransaction)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        QTemporaryDir dir;
        CacheDatabase database(NewDatabase(dir), Core::Database::OpenMode::ReadWrite);
        database.Open();
        // Every PutComponent call below passes the same product, directory and package again, so
        // repeats must be ignored, as OR IGNORE does in the tool's script.
        database.SetOnConflictAction(Core::Database::ConflictAction::Ignore);
        const Product product(QStringLiteral("product"), QStringLiteral("1.0"), QString(), 0);
        const InstallDir installDir(QStringLiteral("dir"), QStringLiteral("/opt/product"), 0);
        const PackageRecord package(QStringLiteral("package"), QStringLiteral("1.0"),
            QStringLiteral("installer"), QStringLiteral("/cache/package"),
            QStringLiteral("/downloads/package"), 0);
        state.ResumeTiming();

        // Being optional, the transaction exists only in the one-transaction mode. Left empty, it
        // makes each PutComponent commit its own work.
        std::optional<CacheDatabase::Transaction> transaction;
        if (oneTransaction)
            transaction.emplace(database);
        for (int n = 0; n < components; ++n)
            database.PutComponent(ComponentNumber(n), product, installDir, package);
        // The commit belongs to the timed part, because it is where the one-transaction mode pays
        // for making its rows durable.
        if (transaction)
            transaction->Commit();

        state.PauseTiming();
        // Each component should leave one owner row, so 10,000 components must give a count of
        // 10,000. With conflicts ignored, a lost row might raise no error, and the count reveals
        // it.
        if (database.GetRecordsCount(QStringLiteral("component_owner")) != components)
            state.SkipWithError("rows are missing");
        database.Close();
        state.ResumeTiming();
    }
}

// The script is built and saved while the timer is paused. The timed part is the whole life of the
// sqlite3 process: its start, reading the script and writing the rows.
void ToolRun(benchmark::State& state, int components, bool oneTransaction)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = NewDatabase(dir);
        QByteArray script;
        if (oneTransaction)
            script += "BEGIN;\n";
        // Without its own BEGIN and COMMIT, each of the five statements for a component would be
        // committed separately, giving five commits where the writer is meant to have one.
        for (int n = 0; n < components; ++n)
            script += oneTransaction ? ComponentStatements(n)
                                     : "BEGIN;\n" + ComponentStatements(n) + "COMMIT;\n";
        if (oneTransaction)
            script += "COMMIT;\n";
        const QString scriptPath = dir.filePath(QStringLiteral("rows.sql"));
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            state.SkipWithError("cannot write the script");
        // Closing flushes the buffered script to disk before sqlite3 reads it as standard input.
        file.close();
        QProcess tool;
        tool.setStandardInputFile(scriptPath);
        state.ResumeTiming();

        // With -bail the tool stops at the first failed statement rather than carrying on with the
        // rest of the script. The limit is ten minutes.
        tool.start(QStringLiteral("sqlite3"), { QStringLiteral("-bail"), path });
        const bool finished = tool.waitForFinished(600000);

        state.PauseTiming();
        if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            state.SkipWithError(tool.readAllStandardError().constData());
        CacheDatabase check(path, Core::Database::OpenMode::Read);
        if (check.GetRecordsCount(QStringLiteral("component_owner")) != components)
            state.SkipWithError("rows are missing");
        state.ResumeTiming();
    }
}

void WriterOneTransaction(benchmark::State& state)
{
    WriterRun(state, 10000, true);
}

void ToolOneTransaction(benchmark::State& state)
{
    ToolRun(state, 10000, true);
}

// This pair writes a tenth of the components of the pair above, so compare times per component,
// not totals, between the two modes.
void WriterSeparateCommits(benchmark::State& state)
{
    WriterRun(state, 1000, false);
}

void ToolSeparateCommits(benchmark::State& state)
{
    ToolRun(state, 1000, false);
}

} // namespace

// Real time makes the pairs comparable, since the tool's work happens in another process.
BENCHMARK(WriterOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(ToolOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(WriterSeparateCommits)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ToolSeparateCommits)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
