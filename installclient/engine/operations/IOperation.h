#pragma once

// One step of an operation list: started once, reporting its end through Finished, and
// asked to undo itself on rollback.

#include "installclient/engine/InstallProgressInfo.h"
#include "installclient/engine/operations/OperationCompletionStatus.h"

#include <QObject>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

class IOperation : public QObject
{
    Q_OBJECT

public:
    explicit IOperation(const QString& id);
    ~IOperation() override = default;

    // The one-shot start: Run on the first call, a warning on every later one. An exception
    // from Run is logged and reported as Finished(Fail).
    virtual void Execute();
    // Reports Success at once: most operations are never undone.
    virtual void Rollback();
    virtual QString GetId() const;
    virtual QString GetObjectId() const;
    virtual void SetObjectId(const QString& objectId);
    virtual QString GetFailDescription() const;
    virtual std::unique_ptr<InstallProgressBase> GetProgressInfo() const = 0;
    virtual QString GetDescription() const = 0;

    bool CanExecute() const { return canExecute; }
    void SetCanExecute(bool value) { canExecute = value; }
    bool SkipRollback() const { return skipRollback; }
    void SetSkipRollback(bool value) { skipRollback = value; }
    bool DisableRollback() const { return rollbackDisabled; }
    void SetPackageManagerLocation(const QString& location) { packageManagerLocation = location; }
    void SetSessionId(const QString& id) { sessionId = id; }

signals:
    void Finished(TarvoInstaller::InstallClient::Operations::OperationCompletionStatus status);

protected:
    virtual void Run() = 0;

    QString id;
    QString objectId;
    bool canExecute = false;
    bool executed = false;
    bool skipRollback = false;
    QString sessionId;
    QString packageManagerLocation;
    // The folder of the log the constructing thread writes to; empty when none is open.
    QString logDirectory;
    QString processOutput;
    bool rollbackDisabled = false;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
