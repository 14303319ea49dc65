#pragma once

// What the deb and rpm searchers share: one shell query per question and the search
// steps around them.

#include "core/VersionRange.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace TarvoInstaller {
namespace MetaVariables {
namespace Detail {

// Runs command through the shell; on status 0 returns true with output (UTF-8, without
// the final line feed).
bool RunPackageQuery(const std::string& command, QString& output);
// command, a blank and the package name as one literal shell word.
std::string PackageCommand(const char* command, const QString& packageName);

struct PackageQueries
{
    std::function<bool()> isAvailable;
    std::function<bool()> isInstalled;
    // Null when the query failed.
    std::function<QString()> version;
    std::function<QString()> installDir;
};

// variable set to the listing when the package is installed in a version of range,
// otherwise to a null text. A version text that Core::Version rejects is out of every
// range but the one that accepts all versions; a warning names the package and the text.
QHash<QString, QVariant> SearchPackage(const QString& variable, const QString& packageName,
    const Core::VersionRange& range, const PackageQueries& queries);

} // namespace Detail
} // namespace MetaVariables
} // namespace TarvoInstaller
