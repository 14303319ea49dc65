#pragma once

// The real package-manager program in a test folder of its own, with what the engine's runs
// are compared by: the install folder as a tree of checksums and the database as its rows.

#include "EngineTestSupport.h"

#include "tests/packagemanager/ProgramFixture.h"

#include <QProcess>
#include <QStringList>

namespace TarvoInstaller {
namespace Test {

class EngineProgramFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("install")));
    }

    QString ProgramPath() const { return Path("bin/tarvo-packagemanager"); }

    QMap<QString, QString> Tree() const { return FolderTree(Path("install")); }

    // Every row of every table, as the sqlite3 program prints them; the schema's own
    // version record, written when the database is created, is left out.
    QStringList Rows() const
    {
        if (!QFile::exists(DatabasePath()))
            return {};
        const QStringList tables =
            Query("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                  "'sqlite_%' AND name != 'option' ORDER BY name;");
        QStringList rows;
        for (const QString& table : tables)
            for (const QString& row : Query("SELECT * FROM \"" + table + "\" ORDER BY 1;"))
                rows << table + ": " + row;
        rows.sort();
        return rows;
    }

    QStringList Query(const QString& sql) const
    {
        QProcess process;
        process.start("sqlite3", { "-readonly", DatabasePath(), sql });
        EXPECT_TRUE(process.waitForFinished(20000));
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
};

} // namespace Test
} // namespace TarvoInstaller
