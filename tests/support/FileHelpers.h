#pragma once

// Small file and text helpers shared by tests.

#include <QByteArray>
#include <QString>

#include <string>

#include <unistd.h>

namespace TarvoInstaller {
namespace Test {

// The text as a std::string, for test messages and comparisons.
inline std::string S(const QString& text)
{
    return text.toStdString();
}

// True when the test runs as root, whom file modes do not stop.
inline bool IsRoot()
{
    return ::geteuid() == 0;
}

// The whole file; empty when it cannot be read.
std::string ReadAll(const QString& path);

// Replaces the file's content; false when it cannot be written whole.
bool WriteAll(const QString& path, const QByteArray& bytes);

// Replaces the file's content; fails the calling test when it cannot be written whole.
void WriteFile(const QString& path, const QByteArray& content);

// The whole file as bytes; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);

// Replaces the file's content, making its folder first; false when it cannot be written whole.
bool WriteBytes(const QString& path, const QByteArray& content);

// Copies the tree at source into target (made when missing); false when an entry cannot be
// copied.
bool CopyTree(const QString& source, const QString& target);

// The SHA-256 digest of the bytes in lower-case hex, as manifests write checksums.
QString Sha256Hex(const QByteArray& content);

} // namespace Test
} // namespace TarvoInstaller
