#pragma once

// Before installation: fails while a program that the manifest names is running, and lists
// the running instances.

#include "prerequisites/IPreRequisite.h"

#include <QStringList>

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteBlockingProcess : public IPreRequisite
{
public:
    PreRequisiteBlockingProcess(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const DataModel::BlockingProcess& blockingProcess);

    // "blocking-process", the path and the file name joined by "-", templates unresolved.
    QString ComposePreRequisiteId() const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

    // The running programs matching a resolved file name and path: the exact program when
    // one matches by path and name or by name, else every program below the path.
    static QStringList DetectProcess(const QString& fileName, const QString& path);
    QString GetDescription(const QStringList& processes,
        MetaVariables::MetaVariablesManager& manager, bool console) const;

private:
    DataModel::BlockingProcess blockingProcess;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
