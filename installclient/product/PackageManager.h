#pragma once

// The installer's view of the package-manager program: its signed manifest, its verified
// executable and the installer cache database in which it records what is installed.

#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {
class PackageManagerManifest;
}
namespace MetaVariables {
class MetaVariablesManager;
}
namespace PackageManagerCommon {
namespace DB {
class CacheDatabase;
}
} // namespace PackageManagerCommon
namespace InstallClient {

class Product;

class PackageManager
{
public:
    // manifest: the package-manager section of the installer manifest (it names the
    // folder); metaVariables is not owned. Throws Core::CoreException when the manifest,
    // its signature or the executable fails; creates a missing cache database.
    PackageManager(DataModel::PackageManagerManifest* manifest,
        MetaVariables::MetaVariablesManager* metaVariables);
    virtual ~PackageManager();

    // The executable, verified again against its manifest checksum on every call, so that
    // a file changed since the start is refused; throws Core::CoreException then.
    QString GetPackageManagerLocation() const;
    QString GetUnifiedPackagesCachePath() const;
    PackageManagerCommon::DB::CacheDatabase* GetDB() const { return m_database.get(); }
    DataModel::PackageManagerManifest* GetManifest() const { return m_manifest.get(); }

    // Installed flag from the cache database; the directory when exactly one row matches.
    void FillProductStatus(Product& product);

private:
    void VerifyExecutable() const;

    std::unique_ptr<DataModel::PackageManagerManifest> m_manifest;
    MetaVariables::MetaVariablesManager* m_metaVariables;
    std::unique_ptr<PackageManagerCommon::DB::CacheDatabase> m_database;
    QString m_executablePath;
    QString m_location;
};

} // namespace InstallClient
} // namespace TarvoInstaller
