// The copy of a package in the installer cache: package manifest, loaded content and
// component manifests with their signatures, and the payloads flagged for caching, each at
// its path relative to the package folder.
#include "installclient/product/PackageContent.h"

#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/Signature.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/ManifestFileName.h"
#include "installclient/package/Package.h"
#include "installclient/product/ProductTexts.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Core::Utils::Signature;

// Lists the files of one component node per call. Traverse takes a std::function, which holds its
// own copy of this object, so the list and the folders are pointers to CopyDataModel's locals,
// which must outlive the walk.
class UnifiedPackageFilesToCache
{
public:
    UnifiedPackageFilesToCache(QList<Core::IO::FileCopyData>* files, QDir* sourceDir,
        QDir* targetDir)
        : m_files(files)
        , m_sourceDir(sourceDir)
        , m_targetDir(targetDir)
    {
    }

    // A CoreException costs only this component its remaining files; the walk goes on with the
    // next node.
    void operator()(ComponentNode* node) const
    {
        const QString manifestPath = node->data.GetManifestFilePath();
        Core::Log::LogMessage(QString::fromLatin1(Texts::cacheSearchPayloads).arg(manifestPath));
        try
        {
            // Comes before the first push_back, so a component whose manifest cannot be loaded
            // adds no files.
            const DataModel::UnifiedPackageManifest* manifest = node->data.GetOfflineManifest();
            const QString target = Target(manifestPath);
            m_files->push_back({ manifestPath, target });
            m_files->push_back(
                { Signature::GetFileName(manifestPath), Signature::GetFileName(target) });
            const QString folder = node->data.GetManifestDir();
            Core::Log::LogMessage(QString::fromLatin1(Texts::cachePayloadsLocation).arg(folder));
            for (const DataModel::Payload& payload : manifest->GetPayloads())
            {
                if (!payload.GetCache())
                    continue;
                CheckManifestFileName(payload.GetFileName(), manifestPath);
                const QString source = Core::IO::JoinPath(folder, payload.GetFileName());
                // A payload flagged for caching but absent on disk gives a warning, not an error;
                // the manifest and its signature are listed without such a test.
                if (QFileInfo::exists(source))
                    m_files->push_back({ QFileInfo(source).absoluteFilePath(), Target(source) });
                else
                    Core::Log::LogWarning(
                        QString::fromLatin1(Texts::cachePayloadMissing).arg(source));
            }
        }
        catch (const Core::CoreException& e)
        {
            Core::Log::LogWarning(
                QString::fromLatin1(Texts::cacheSkipComponent).arg(manifestPath, e.GetReason()));
        }
    }

private:
    // Keeps the layout below the package folder: with source folder /pkg and target folder
    // /cache/p1, /pkg/a/data.bin becomes /cache/p1/a/data.bin.
    QString Target(const QString& source) const
    {
        return Core::IO::JoinPath(m_targetDir->canonicalPath(),
            m_sourceDir->relativeFilePath(source));
    }

    QList<Core::IO::FileCopyData>* m_files;
    QDir* m_sourceDir;
    QDir* m_targetDir;
};

} // namespace

// The package gets a folder under root named by its object id. Any exception is logged for the
// user and passed on unchanged, so the caller still learns the cause.
void PackageContent::CacheTo(const QString& root) const
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::cacheCreating).arg(root));
    try
    {
        CopyDataModel(Core::IO::JoinPath(root, m_package.GetObjectId()));
    }
    catch (...)
    {
        Core::Log::LogUserInterfaceError(QString::fromLatin1(Texts::cacheFailed));
        throw;
    }
}

void PackageContent::CopyDataModel(const QString& target) const
{
    QDir sourceDir(m_package.GetLocation());
    QDir targetDir(target);
    // The folder has to exist before its canonicalPath is taken: QDir returns an empty string for
    // a missing one, which would spoil the target paths.
    if (!targetDir.mkpath(QStringLiteral(".")))
        throw Core::IO::IOException(QString::fromLatin1(Texts::cacheNoDirectory).arg(target));
    const QString sourceRoot = sourceDir.canonicalPath();
    const QString targetRoot = targetDir.canonicalPath();
    const QString name = Core::packageManifestFileName();
    QList<Core::IO::FileCopyData> files{
        { Core::IO::JoinPath(sourceRoot, name), Core::IO::JoinPath(targetRoot, name) },
        { Signature::GetFileName(Core::IO::JoinPath(sourceRoot, name)),
            Signature::GetFileName(Core::IO::JoinPath(targetRoot, name)) },
    };
    Core::Log::LogMessage(QString::fromLatin1(Texts::cacheCollectContent));
    // ProcessContentManifest records these paths and fills the node pool, so LoadContent has to
    // run before the package is cached.
    for (const QString& path : m_package.GetLoadedContentManifests())
    {
        const QString destination =
            Core::IO::JoinPath(targetRoot, sourceDir.relativeFilePath(path));
        files.push_back({ path, destination });
        files.push_back({ Signature::GetFileName(path), Signature::GetFileName(destination) });
    }
    // Walks the whole pool, so components are listed whether or not a product graph uses them.
    m_nodePool->Traverse(UnifiedPackageFilesToCache(&files, &sourceDir, &targetDir));
    // Copying starts once the list is complete; a failure before this point has copied nothing.
    Core::IO::CopyFiles(files, true, true);
}

} // namespace InstallClient
} // namespace TarvoInstaller
