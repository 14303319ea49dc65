/*
 * Turns a path template into a list of existing paths. Execute resolves the references through the
 * manager, lists the parent directory with the last component as a name filter, and lets
 * IsAccepted judge each entry. Without a manager, a resolved template or an accepted entry, the
 * result is empty, which the manager treats as not found.
 */
#include "metavariables/FileSearcher.h"

#include "core/utils/FileVersion.h"
#include "datamodel/MatchAnyVersionRange.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace TarvoInstaller {
namespace MetaVariables {

FileSearcher::FileSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
    const QString& fileName, const Core::VersionRange& fileVersion)
    : ISearcher(manager, QStringLiteral("FileSearcher"))
    , fileName(fileName)
    , fileVersion(fileVersion)
{
    AddSupportedVariables(ids);
}

QHash<QString, QVariant> FileSearcher::Execute(const QString& variable)
{
    Detail::LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, variable));
    if (!manager)
        return {};
    bool ok = false;
    // On failure the returned text is the unresolved template, so it must not be used as a path.
    const QString resolved = manager->ResolveAllNames(fileName, ok);
    if (!ok)
        return {};

    // For /opt/tools/app*, the directory is /opt/tools and the filter is app*; wildcards in the
    // directory part are not expanded.
    const QFileInfo pathInfo(resolved);
    const QDir directory(pathInfo.path());
    // Directories and files, not hidden, without "." and ".."; QDir's default order is
    // by name ignoring case, and its name filters match ignoring case.
    const QFileInfoList entries = directory.entryInfoList(QStringList{ pathInfo.fileName() },
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    QStringList accepted;
    for (const QFileInfo& entry : entries)
    {
        if (IsAccepted(entry))
            accepted.append(QDir::toNativeSeparators(entry.absoluteFilePath()));
    }
    if (accepted.isEmpty())
        return {};
    return { { variable, accepted.join(QLatin1Char(';')) } };
}

bool FileSearcher::IsAccepted(const QFileInfo& entry) const
{
    if (entry.isDir())
        return true;
    // Tested before the file is opened for its version, so files without version information pass
    // when any version will do.
    if (!(fileVersion != DataModel::MatchAnyVersionRange()))
        return true;
    const QString path = QDir::toNativeSeparators(entry.absoluteFilePath());
    const Core::Utils::FileVersion version(path);
    return version.HasVersionInfo() && fileVersion.MatchRange(version.GetVersion());
}

} // namespace MetaVariables
} // namespace TarvoInstaller
