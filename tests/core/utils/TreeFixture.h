#pragma once

// Real folder trees for the removal and backup tests: building them and describing what
// is on disk, so a test can compare a tree before and after.

#include "core/GlobalVariables.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <QTimer>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace TarvoInstaller {
namespace Test {

// Writes a file (creating its folders); returns its path.
inline QString WriteTreeFile(const QString& root, const QString& relative,
    const QByteArray& content)
{
    const QString path = QDir(root).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

inline QString MakeTreeFolder(const QString& root, const QString& relative)
{
    const QString path = QDir(root).filePath(relative);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
}

inline void MakeTreeLink(const QString& root, const QString& relative, const QString& target)
{
    EXPECT_TRUE(QFile::link(target, QDir(root).filePath(relative)));
}

// Every entry below root, sorted: "f name=content", "d name", "l name->target", "p name".
inline QStringList DescribeTree(const QString& root)
{
    QStringList lines;
    if (!QFileInfo(root).isDir())
        return lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext())
    {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = base.relativeFilePath(path);
        if (info.isSymLink())
            lines << QStringLiteral("l %1->%2").arg(name, info.symLinkTarget());
        else if (info.isDir())
            lines << QStringLiteral("d %1").arg(name);
        else if (info.isFile())
        {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            lines << QStringLiteral("f %1=%2").arg(name, QString::fromUtf8(file.readAll()));
        }
        else
            lines << QStringLiteral("p %1").arg(name);
    }
    lines.sort();
    return lines;
}

// Collects the ReturnCode results of a signal from construction on; Wait returns the first,
// waiting for it with a bound when none has come yet.
class ResultWaiter
{
public:
    template <typename Sender, typename Signal> ResultWaiter(Sender* sender, Signal signal)
    {
        connection = QObject::connect(sender, signal, &loop, [this](Core::ReturnCode code) {
            results.push_back(code);
            loop.quit();
        });
    }
    ~ResultWaiter() { QObject::disconnect(connection); }

    Core::ReturnCode Wait()
    {
        if (results.empty())
        {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        EXPECT_FALSE(results.empty()) << "no result within 60 s";
        return results.empty() ? Core::ReturnCode::InvalidCommandLine : results.front();
    }

    std::vector<Core::ReturnCode> results;

private:
    QEventLoop loop;
    QMetaObject::Connection connection;
};

} // namespace Test
} // namespace TarvoInstaller
