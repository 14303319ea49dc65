#pragma once

// A check whose test the manifest supplies: a condition expression, a program or a function
// of a shared library. The test answers with the ids of the failed checks; every declared id
// it names fails with the severity declared for it.

#include "prerequisites/IPreRequisite.h"

#include <QStringList>

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteCustom : public IPreRequisite
{
public:
    PreRequisiteCustom(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const DataModel::CustomPreRequisite& customPreRequisite);

    // The record's modes and sequences, and at least one declared id.
    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

    // Runs the program without a shell and waits for it; its exit code, with standard output
    // and error merged into output. Core::Utils::LaunchProcessFailed when it could not be
    // started or did not end normally.
    int ExecutableCall(const QString& fileName, const QStringList& parameters,
        QString& output) const;
    // Calls int function(char* buffer, int& size, const char* parameters); a function that
    // stores a larger size (up to 1 MiB) is called once more with a buffer of that size. 1
    // when the library or function cannot be found or the size asked for is larger.
    int DynamicLibraryCall(const QString& fileName, const QString& function,
        const QStringList& parameters, QString& output) const;
    // The message's description for the mode, the general one where it has none.
    static QString GetDescription(const DataModel::PreRequisiteMessage& message,
        Core::InstallMode mode);

private:
    // The exit code of the chosen test; output receives its answer.
    int RunTest(MetaVariables::MetaVariablesManager& manager, const QString& fileName,
        const QString& function, const QStringList& parameters, QString& output) const;
    void InsertFailure(ExecutedPrerequisites& results, const DataModel::PreRequisiteId& id,
        DataModel::PreRequisiteType severity, MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const QString& description) const;

    DataModel::CustomPreRequisite customPreRequisite;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
