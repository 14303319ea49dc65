/*
 * Reads, writes, copies and hashes whole files for tests. Failures show up differently: the
 * readers return empty data, WriteAll, WriteBytes and CopyTree return false, and WriteFile records
 * a fatal test failure.
 */
#include "tests/support/FileHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace TarvoInstaller {
namespace Test {

std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    // The explicit size keeps zero bytes in the content.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << S(path);
    ASSERT_EQ(file.write(content), content.size()) << S(path);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& content)
{
    // Creates missing parent folders, which WriteAll does not.
    QDir().mkpath(QFileInfo(path).path());
    return WriteAll(path, content);
}

bool CopyTree(const QString& source, const QString& target)
{
    QDir().mkpath(target);
    for (const QFileInfo& entry :
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
    {
        const QString destination = QDir(target).filePath(entry.fileName());
        // QFile::copy does not overwrite, so an existing target file makes the copy fail. The
        // first failure stops it and leaves what was already copied.
        if (entry.isDir() ? !CopyTree(entry.filePath(), destination)
                          : !QFile::copy(entry.filePath(), destination))
            return false;
    }
    return true;
}

QString Sha256Hex(const QByteArray& content)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

} // namespace Test
} // namespace TarvoInstaller
