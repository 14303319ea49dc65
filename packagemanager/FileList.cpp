/*
 * Turns a FileList into a JSON manifest and back. Writing puts the "[InstallDir]" key before each
 * relative name and stores the real folder once, in the folder mapping. Reading replaces the key
 * with that folder, checks that each name stays inside it, and returns relative names again. A
 * removal deletes what ReadFileList returns, so one bad name rejects the whole list.
 */
#include "packagemanager/FileList.h"

#include "core/CoreException.h"
#include "core/PathFunctions.h"
#include "datamodel/FileListManifest.h"
#include "manifestloader/FileListManifestReader.h"
#include "packagemanager/PackageManagerTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

QString const fileNameKey = QStringLiteral("fileName");
QString const sha256Key = QStringLiteral("sha256");

// The name relative to folder when the path stays inside it; a null text otherwise.
QString RelativeInside(QString const& folder, QString const& path)
{
    // Both sides are cleaned first, so "/opt/app/../x" is judged as "/opt/x".
    QString const cleanFolder = QDir::cleanPath(folder);
    QString const cleanPath = QDir::cleanPath(path);
    // The closing slash keeps a sibling out: "/opt/application" does not start with "/opt/app/".
    // The root folder already ends in a slash and gets no second one.
    QString const prefix =
        cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    // The folder itself is no entry. The size test matters for the root, where path and prefix are
    // both "/".
    if (!cleanPath.startsWith(prefix) || cleanPath.size() == prefix.size())
        return QString();
    return cleanPath.mid(prefix.size());
}

} // namespace

QString FileListPath(QString const& folder, QString const& productObjectId,
    QString const& componentObjectId)
{
    return Core::IO::JoinPath(folder, productObjectId, componentObjectId + QStringLiteral(".json"));
}

// Either way a new file is completed first and then takes the place of the old one, so a failed
// write leaves the earlier list readable.
void WriteFileList(QString const& path, QString const& componentId, QString const& componentVersion,
    FileList const& list, bool durable)
{
    QJsonArray files;
    for (QString const& name : list.files)
    {
        QJsonObject entry{ { fileNameKey,
            Texts::installDirMappingKey() + QLatin1Char('/') + name } };
        // Names without a checksum, such as symbolic links or planned files, get an entry with the
        // name alone.
        if (list.checksums.contains(name))
            entry.insert(sha256Key, list.checksums.value(name));
        files.append(entry);
    }
    QJsonObject const root{ { QStringLiteral("id"), componentId },
        { QStringLiteral("version"), componentVersion },
        { QStringLiteral("type"), QStringLiteral("filelistmanifest") },
        { QStringLiteral("files"), files },
        { QStringLiteral("folderMapping"),
            QJsonObject{ { Texts::installDirMappingKey(), list.installDir } } } };

    QByteArray const text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // The result is not checked; if the folder is missing, opening the file below fails and
    // throws.
    QDir().mkpath(QFileInfo(path).path());
    if (durable)
    {
        // Without a successful commit, QSaveFile discards its temporary file and the old list
        // remains.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            throw Core::IO::IOException(Texts::fileListNotWritten().arg(path));
        return;
    }
    QString const part = path + QStringLiteral(".part");
    QFile file(part);
    // The steps are chained with &&, so the first failure skips the rest, the rename included.
    // flush() hands the buffered data to the system, which makes a write error show up here and
    // not at close().
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text) == text.size() && file.flush();
    file.close();
    // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses to.
    written = written
        && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData())
            == 0;
    if (!written)
    {
        QFile::remove(part);
        throw Core::IO::IOException(Texts::fileListNotWritten().arg(path));
    }
}

// Throws before returning anything, so a caller never gets part of a list.
FileList ReadFileList(QString const& path)
{
    std::unique_ptr<DataModel::FileListManifest> manifest;
    try
    {
        manifest = ManifestLoader::FromFile<DataModel::FileListManifest>(path);
    }
    catch (Core::CoreException const& error)
    {
        throw Core::CoreException(Texts::fileListUnreadable().arg(path, error.GetReason()));
    }
    FileList list;
    list.installDir = manifest->GetFolderMapping().value(Texts::installDirMappingKey());
    // A relative folder would be resolved against the current folder of the process, so it is
    // refused like an empty one.
    if (list.installDir.isEmpty() || !QDir::isAbsolutePath(list.installDir))
        throw Core::CoreException(Texts::fileListNoInstallDir().arg(path));
    list.installDir = QDir::cleanPath(list.installDir);

    QString const prefix = Texts::installDirMappingKey();
    for (DataModel::File const& file : manifest->GetFiles())
    {
        // With the folder "/opt/app", "[InstallDir]/bin/run" becomes "/opt/app/bin/run" and then
        // "bin/run". A name without the key passes only if it is an absolute path inside the
        // folder.
        QString name = file.GetFileName();
        if (name.startsWith(prefix))
            name = list.installDir + name.mid(prefix.size());
        QString const relative = RelativeInside(list.installDir, name);
        if (relative.isNull())
            throw Core::CoreException(Texts::fileListOutside().arg(path, name, list.installDir));
        // A repeated name keeps its first position; a later SHA-256 for it replaces the earlier
        // one.
        if (!list.files.contains(relative))
            list.files.append(relative);
        for (DataModel::CheckSum const& checksum : file.GetCheckSums())
            if (checksum.GetAlgorithm() == Core::ChecksumAlgorithm::sha256)
                list.checksums.insert(relative, checksum.GetValue());
    }
    return list;
}

} // namespace PackageManager
} // namespace TarvoInstaller
