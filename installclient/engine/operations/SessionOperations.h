#pragma once

// The operations that open and close a package-manager session, and the one that drops a
// replaced component's record instead of removing its files.

#include "installclient/engine/operations/ComponentOperations.h"

#include <QProcess>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

// Deletes a session manifest that an earlier session of the same id left in the log folder.
class PrepareOperation : public IOperation
{
    Q_OBJECT

public:
    PrepareOperation(const QString& id, const QString& description);

    QString GetId() const override;
    std::unique_ptr<InstallProgressBase> GetProgressInfo() const override;
    QString GetDescription() const override;

protected:
    void Run() override;

private:
    QString description;
};

// Runs "complete-session"; a failure there only warns: the run ends with SuccessWithFail.
class CompleteOperation : public IOperation
{
    Q_OBJECT

public:
    CompleteOperation(const QString& id, const QString& description);

    std::unique_ptr<InstallProgressBase> GetProgressInfo() const override;
    QString GetDescription() const override;

public slots:
    void ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void Run() override;

private:
    QString description;
    bool started = false;
    bool reported = false;
};

class UnregisterOperation : public PackageManagerOperation
{
    Q_OBJECT

public:
    // Takes everything from removal, its post action included.
    explicit UnregisterOperation(RemoveOperation* removal);

    // As that of the removal it replaces.
    void Rollback() override { RollbackByInstall(); }

protected:
    QString FirstLineSubject() const override;
    QString LaunchSubject() const override;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
