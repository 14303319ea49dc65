#pragma once

// Console lines of the silent and listing modes: translated keys with their markers filled,
// each printed as one line and logged.

#include "core/GlobalVariables.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace InstallClient {

class IInstaller;
struct ComponentBaseInfo;

// The translation of key with %1, %2, ... filled by arguments in one step.
QString KeyText(const char* key, const QStringList& arguments = {});
void PrintKey(const char* key, const QStringList& arguments = {});
void PrintLine(const QString& text);

// The listing table: the heading row "ID", "Version", "Language", "Installed", "Name", then one
// row per entry.
QList<QStringList> ListingRows(const QList<ComponentBaseInfo>& entries);

// The common start of the modes that load a package: "[SilentErrorDescriptionAdminRights]"
// for 4, "[SilentErrorDescriptionConfigurationManifests]" for any other non-zero result.
int LoadConfiguration(IInstaller& installer);
// IInstaller::SetActiveProduct for a mode; a version text that is no version (an empty one
// included) names no product of the package and gives 3, like any product not found.
int ActivateProduct(IInstaller& installer, const QString& id, const QString& version,
    const QString& language, Core::InstallMode mode);
// Loads the package of "package-path" when given; false after printing the failure.
bool LoadPackageOption(IInstaller& installer, bool given, const QString& path);

} // namespace InstallClient
} // namespace TarvoInstaller
