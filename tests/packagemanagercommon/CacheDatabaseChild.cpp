// Child process of the crash tests: creates or writes a cache database and kills itself
// with SIGKILL at a chosen moment, counted in SQLite virtual-machine steps over every
// connection of the process.
//
//   CacheDatabaseChild create <path> <killAtStep>
//   CacheDatabaseChild write <path> <killAtStep> <products> <componentsPerProduct> <grouped>
//
// killAtStep 0 runs to the end and prints the number of steps taken. "write" records each
// product with its components in one transaction when grouped is 1, else every row set in
// a commit of its own.

#include "core/CoreException.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QCoreApplication>
#include <QStringList>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <optional>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;

namespace {

long long killAtStep = 0;
long long steps = 0;

int OnStep(void*)
{
    if (++steps == killAtStep)
        std::raise(SIGKILL);
    return 0;
}

int Hook(sqlite3* connection, char const**, sqlite3_api_routines const*)
{
    sqlite3_progress_handler(connection, 1, OnStep, nullptr);
    return SQLITE_OK;
}

void Write(CacheDatabase& database, int products, int components, bool grouped)
{
    database.SetOnConflictAction(Core::Database::ConflictAction::Ignore);
    for (int p = 0; p < products; ++p)
    {
        const QString id = QStringLiteral("product%1").arg(p);
        const Product product(id, QStringLiteral("1.0"), QString(), 0);
        const InstallDir dir(id, QStringLiteral("/opt/") + id, 0);
        const PackageRecord package(id, QStringLiteral("1.0"), QStringLiteral("installer"),
            QStringLiteral("/cache/") + id, QStringLiteral("/downloads/") + id, 0);
        std::optional<CacheDatabase::Transaction> transaction;
        if (grouped)
            transaction.emplace(database);
        database.PutProduct(product, dir, package);
        for (int c = 0; c < components; ++c)
        {
            const Component component(QStringLiteral("%1.component%2").arg(id).arg(c),
                QStringLiteral("1.0"), QString(), QStringLiteral("component"), 0);
            database.PutComponent(component, product, dir, package);
        }
        if (transaction)
            transaction->Commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4)
        return 2;
    killAtStep = arguments.at(3).toLongLong();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(Hook));
    try
    {
        CacheDatabase database(arguments.at(2), Core::Database::OpenMode::ReadWrite);
        database.Open();
        if (arguments.at(1) == QLatin1String("write") && arguments.size() == 7)
            Write(database, arguments.at(4).toInt(), arguments.at(5).toInt(),
                arguments.at(6) == QLatin1String("1"));
    }
    catch (Core::CoreException const& error)
    {
        std::fprintf(stderr, "%s\n", qPrintable(error.GetReason()));
        return 1;
    }
    std::printf("%lld\n", steps);
    return 0;
}
