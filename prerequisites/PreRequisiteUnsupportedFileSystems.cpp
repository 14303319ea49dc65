#include "prerequisites/PreRequisiteUnsupportedFileSystems.h"

#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;
using DataModel::FileSystemTypeMapper;

PreRequisiteUnsupportedFileSystems::PreRequisiteUnsupportedFileSystems(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages,
    const QString& installationDirectory,
    const QVector<DataModel::FileSystemType>& unsupportedFileSystems,
    std::shared_ptr<const StorageAccess> storage)
    : IPreRequisite(messages)
    , installationDirectory(installationDirectory)
    , unsupportedFileSystems(unsupportedFileSystems)
    , storage(std::move(storage))
{
    installModes = { Core::InstallMode::Install, Core::InstallMode::Modify };
    sequences = { DataModel::PreRequisiteSequence::AfterComponentSelection };
    type = DataModel::PreRequisiteType::CriticalRetry;
}

QString PreRequisiteUnsupportedFileSystems::ComposePreRequisiteId() const
{
    QString id = QString::fromLatin1(Texts::unsupportedFileSystemsId);
    for (DataModel::FileSystemType fileSystem : unsupportedFileSystems)
        id += QStringLiteral(" %1").arg(FileSystemTypeMapper::ToString(fileSystem));
    return id;
}

QSet<QString> PreRequisiteUnsupportedFileSystems::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    if (!NeedToExecute(mode, sequence))
        return {};
    return { ComposePreRequisiteId() };
}

QString PreRequisiteUnsupportedFileSystems::FileSystemName() const
{
    const QString existing = Core::IO::GetExistingDir(installationDirectory);
    if (existing.isEmpty())
        return QString();
    const QByteArray raw = storage->FileSystemType(existing);
    const int end = raw.indexOf('\0');
    const QString name = QString::fromLatin1(end < 0 ? raw : raw.left(end));
    static const QRegularExpression nonLetters(QString::fromLatin1(Texts::fileSystemNameStrip));
    return QString(name).remove(nonLetters);
}

ExecutedPrerequisites
PreRequisiteUnsupportedFileSystems::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    const QString id = ComposePreRequisiteId();
    if (!NeedToExecute(mode, sequence) || executedIds.contains(id))
        return {};
    ExecutedPrerequisites results;
    const DataModel::PreRequisiteId preRequisiteId(id, type);
    const QString name = FileSystemName();
    if (!unsupportedFileSystems.isEmpty())
    {
        // btrfs, tmpfs, overlay or a folder not made yet cannot be on a manifest's list.
        if (!FileSystemTypeMapper::StrToFileSystemTypeMapping().contains(name.toLower()))
        {
            Frame::LogMain(
                QString::fromLatin1(Texts::fileSystemUnknown).arg(name, installationDirectory));
        }
        else if (unsupportedFileSystems.contains(FileSystemTypeMapper::FromString(name)))
        {
            Frame::LogMainWarning(QString::fromLatin1(Texts::fileSystemNotAllowed).arg(name));
            const QString title =
                Frame::Translated(Strings::FixedPrereqErrorBriefUnsupportedFileSystems, manager)
                    .arg(name);
            const QString description =
                Frame::Translated(Strings::FixedPrereqErrorDescrUnsupportedFileSystems, manager)
                    .arg(name);
            results.insert(id, Frame::Failure(preRequisiteId, title, description));
            return results;
        }
    }
    results.insert(id, PreRequisiteResult());
    return results;
}

QString PreRequisiteUnsupportedFileSystems::GetName() const
{
    return QString::fromLatin1(Texts::unsupportedFileSystemsName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
