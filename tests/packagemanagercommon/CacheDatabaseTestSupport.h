#pragma once

// Helpers of the cache database tests: raw SQLite access beside the code under test.

#include "core/CoreException.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace TarvoInstaller {
namespace Test {

// Runs SQL on its own connection to the file.
inline void RawExec(QString const& path, QString const& sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

// The rows of a query, each row's columns joined by "|" (NULL as "NULL").
inline QStringList RawQuery(QString const& path, QString const& sql)
{
    QStringList rows;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
    {
        sqlite3_close(raw);
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
    {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
        {
            const unsigned char* text = sqlite3_column_text(statement, i);
            columns.append(text ? QString::fromUtf8(reinterpret_cast<char const*>(text))
                                : QStringLiteral("NULL"));
        }
        rows.append(columns.join(QLatin1Char('|')));
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return rows;
}

// The call throws E (or a subclass) with exactly this reason.
template <typename E>
inline void ExpectReason(std::function<void()> const& call, std::string const& reason)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected " << reason;
    }
    catch (Core::CoreException const& error)
    {
        EXPECT_NE(dynamic_cast<E const*>(&error), nullptr)
            << "other type: " << error.GetReason().toStdString();
        EXPECT_EQ(error.GetReason().toStdString(), reason);
    }
}

inline QByteArray FileBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Test
} // namespace TarvoInstaller
