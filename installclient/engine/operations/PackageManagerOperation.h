#pragma once

// The operations that start the package-manager program once, with one action, and read
// its exit: a normal exit with a code of 0 or below is success, anything else failure.

#include "installclient/engine/operations/UnifiedPackageOperationBase.h"

#include <QProcess>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {
class PackageManagerCommandLineBuilder;
}
} // namespace Core
namespace InstallClient {
namespace Operations {

class PackageManagerOperation : public UnifiedPackageOperationBase
{
    Q_OBJECT

public:
    // The texts by which the members of the family differ.
    struct Texts
    {
        QString action;
        QString firstLine;
        QString launchLine;
        QString exitLine;
        QString failure;
        QString progressWord;
        QString description;
    };

    PackageManagerOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
        IPostOperationAction* postAction, Texts texts);

    std::unique_ptr<InstallProgressBase> GetProgressInfo() const override;
    QString GetDescription() const override;

public slots:
    void ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void Run() override;
    // The text named in the first log line and the launch line.
    virtual QString FirstLineSubject() const = 0;
    virtual QString LaunchSubject() const = 0;
    // The undo of a removal or unregistration: given an installation folder (that of an
    // upgraded older product's component) it installs the component there again from its
    // package folder; without one it reports success at once, undoing nothing.
    void RollbackByInstall();
    // The options beyond the action, session, product, manifest, properties and log folder.
    virtual void AddOwnOptions(Core::CommandLine::PackageManagerCommandLineBuilder&) const { }

private:
    void StartFailed(const QString& reason);

    Texts texts;
    bool started = false;
    bool reported = false;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
