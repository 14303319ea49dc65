#include "packagemanager/FileRemoval.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/FileRemover.h"
#include "packagemanager/PackageManagerTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

bool IsAtOrBelow(QString const& path, QString const& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Whether the folders on the way from the installation folder to the entry are still
// real folders inside it.
bool ReachableWithoutLinks(QString const& installDir, QString const& relative)
{
    QString const canonicalRoot = QFileInfo(installDir).canonicalFilePath();
    QString const parent = QFileInfo(Core::IO::JoinPath(installDir, relative)).absolutePath();
    QString const canonicalParent = QFileInfo(parent).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonicalParent.isEmpty())
        return true; // nothing there: the remover reports it as gone
    return IsAtOrBelow(canonicalParent, canonicalRoot);
}

void RemoveEmptyFolders(QString const& installDir, QStringList const& relatives)
{
    QSet<QString> folders;
    for (QString const& relative : relatives)
    {
        QString folder = QDir::cleanPath(Core::IO::JoinPath(installDir, relative));
        while (IsAtOrBelow(folder, installDir) && !folders.contains(folder))
        {
            folders.insert(folder);
            folder = QFileInfo(folder).absolutePath();
        }
    }
    QStringList ordered = folders.values();
    // Deepest first, so a parent is looked at after its children.
    std::sort(ordered.begin(), ordered.end(), [](QString const& a, QString const& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (QString const& folder : ordered)
    {
        QFileInfo const info(folder);
        if (info.isSymLink() || !info.isDir())
            continue;
        QDir dir(folder);
        if (dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            dir.rmdir(folder);
    }
}

} // namespace

void RemoveListedFiles(FileList const& list)
{
    QStringList entries;
    for (QString const& relative : list.files)
    {
        QFileInfo const info(Core::IO::JoinPath(list.installDir, relative));
        if (info.isDir() && !info.isSymLink())
            continue; // a folder goes only when it has become empty
        if (ReachableWithoutLinks(list.installDir, relative))
            entries.append(relative);
        else
            Core::Log::LogWarning(
                Texts::entrySkippedThroughLink().arg(Core::IO::JoinPath(list.installDir, relative),
                    list.installDir));
    }
    // The remover deletes the whole folder when given no entries: never ask it to.
    QStringList blocked;
    if (!entries.isEmpty())
    {
        Core::Utils::FileRemover remover(list.installDir, entries, true);
        remover.Execute();
        blocked = remover.GetBlockedFiles();
    }
    RemoveEmptyFolders(list.installDir, list.files);
    if (!blocked.isEmpty())
        throw Core::CoreException(Texts::filesNotRemoved().arg(blocked.join(QStringLiteral(", "))));
}

} // namespace PackageManager
} // namespace TarvoInstaller
