/*
 * Turns a manifest's payload list into files below a target folder in two passes. The planning
 * pass checks names, picks a source file for each payload, verifies checksums and remembers the
 * chosen paths; the placing pass copies or extracts from those remembered paths. The passes are
 * tied by position: entry i of the remembered list belongs to payload i of the manifest. Planning
 * therefore has to return normally before placing starts, and the manifest, held by reference,
 * must outlive the object and keep its payloads unchanged.
 */
#include "packagemanager/PayloadPlacer.h"

#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/PathFunctions.h"
#include "core/archive/ArchiveFactory.h"
#include "core/utils/DataIntegrity.h"
#include "packagemanager/PackageManagerTexts.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

// A relative name that stays inside whatever folder it is joined to.
bool IsConfinedName(QString const& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return false;
    // Cleaning resolves inner dots before the tests: "a/../../b" becomes "../b" and is refused,
    // "a/.." becomes "." and is refused, while "..data" passes because only a whole ".." component
    // counts.
    QString const clean = QDir::cleanPath(name);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"))
        && clean != QLatin1String(".");
}

QString Relative(QString const& folder, QString const& path)
{
    // With folder "/opt/app" and path "/opt/app/sub/x.txt" the result is "sub/x.txt"; a path
    // outside the folder yields a name starting with "../".
    return QDir(folder).relativeFilePath(QDir::cleanPath(path));
}

// Called once per archive, so the status, error text and file list read afterwards belong to that
// archive.
std::unique_ptr<Core::Archive::IArchive> NewArchive()
{
    return std::unique_ptr<Core::Archive::IArchive>(
        Core::Archive::ArchiveFactory::CreateArchiveHandler(QStringLiteral("libarchive")));
}

} // namespace

// Decides by the name alone: "Data.TAR.GZ" is an archive, "notes.gz" is not. Plan and Place both
// ask here, so a suffix added to the list changes both passes together.
bool IsArchiveName(QString const& fileName)
{
    static QStringList const suffixes{ QStringLiteral(".tar"), QStringLiteral(".tar.gz"),
        QStringLiteral(".tgz"), QStringLiteral(".tar.xz"), QStringLiteral(".txz"),
        QStringLiteral(".tar.bz2"), QStringLiteral(".zip") };
    for (QString const& suffix : suffixes)
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    return false;
}

PayloadPlacer::PayloadPlacer(DataModel::UnifiedPackageManifest const& manifest,
    QStringList const& sources, QString const& installDir, QString const& target)
    : manifest(manifest)
    , sources(sources)
    , installDir(QDir::cleanPath(installDir))
    , target(QDir::cleanPath(target))
{
}

// The order of the source folders is their priority; an empty result means that none holds the
// file.
QString PayloadPlacer::FindSource(QString const& fileName) const
{
    for (QString const& folder : sources)
    {
        if (folder.isEmpty())
            continue;
        QString const path = Core::IO::JoinPath(folder, fileName);
        // A directory of the same name does not end the search.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QStringList PayloadPlacer::Plan()
{
    // A second call starts afresh; leftover entries would shift the positions that Place relies
    // on.
    found.clear();
    QStringList names;
    for (DataModel::Payload const& payload : manifest.GetPayloads())
    {
        QString const fileName = payload.GetFileName();
        // The name is joined to the source folders and to the target, so it is checked before
        // either use.
        if (!IsConfinedName(fileName))
            throw Core::CoreException(Texts::payloadOutside().arg(fileName));
        QString const source = FindSource(fileName);
        if (source.isEmpty())
            throw Core::CoreException(
                Texts::noPayloadSource().arg(fileName, sources.join(QStringLiteral("', '"))));
        if (!Core::Utils::VerifyFileChecksum(source, payload.GetCheckSums()))
            throw Core::CoreException(Texts::payloadCorrupt().arg(source));
        // Added for archives and plain files alike, exactly once per payload, which keeps the
        // positions aligned.
        found.append(source);

        if (!IsArchiveName(fileName))
        {
            names.append(Relative(installDir, Core::IO::JoinPath(target, fileName)));
            continue;
        }
        std::unique_ptr<Core::Archive::IArchive> const archive = NewArchive();
        archive->ReadContent(source);
        if (archive->GetStatus() != Core::ReturnCode::Success)
            throw Core::CoreException(
                Texts::extractionFailed().arg(source, archive->GetErrorMessage()));
        // An entry such as "../x" is left out of the list without raising an error.
        for (QString const& entry : archive->GetFilesList())
            if (IsConfinedName(entry))
                names.append(Relative(installDir, Core::IO::JoinPath(target, entry)));
    }
    return names;
}

// Names and checksums are not checked again here. A throw leaves files of earlier payloads in
// place, and the names gathered so far are not returned.
QStringList PayloadPlacer::Place()
{
    if (!QDir().mkpath(target))
        throw Core::CoreException(Texts::folderNotCreated().arg(target));
    QStringList placed;
    QVector<DataModel::Payload> const payloads = manifest.GetPayloads();
    // Runs over what Plan found, so without a prior Plan the target folder is created and the list
    // stays empty.
    for (int index = 0; index < found.size(); ++index)
    {
        QString const& source = found.at(index);
        QString const fileName = payloads.at(index).GetFileName();
        if (!IsArchiveName(fileName))
        {
            QString const destination = Core::IO::JoinPath(target, fileName);
            try
            {
                Core::IO::CopyFileQ(source, destination, true);
            }
            catch (Core::CoreException const& error)
            {
                throw Core::CoreException(Texts::copyFailed().arg(source, error.GetReason()));
            }
            placed.append(Relative(installDir, destination));
            continue;
        }
        std::unique_ptr<Core::Archive::IArchive> const archive = NewArchive();
        archive->Extract(source, target);
        if (archive->GetStatus() != Core::ReturnCode::Success)
            throw Core::CoreException(
                Texts::extractionFailed().arg(source, archive->GetErrorMessage()));
        for (QString const& path : archive->GetFilesList())
        {
            QFileInfo const info(path);
            // isDir follows links, so the second test keeps a link to a directory in the list
            // while real directories are dropped.
            if (info.isDir() && !info.isSymLink())
                continue;
            placed.append(
                Relative(installDir, info.isAbsolute() ? path : Core::IO::JoinPath(target, path)));
        }
    }
    return placed;
}

} // namespace PackageManager
} // namespace TarvoInstaller
