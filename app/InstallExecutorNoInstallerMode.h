#pragma once

// The modes that need no installer session: the usage help, the detection of a display for
// the parent's probe, and the removal of an installer's folders after it has ended.

#include "app/InstallExecutor.h"

#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace MetaVariables {
class MetaVariablesManager;
} // namespace MetaVariables
namespace InstallClient {

class InstallExecutorNoInstallerMode : public InstallExecutor
{
public:
    explicit InstallExecutorNoInstallerMode(std::unique_ptr<Parser> parser);
    ~InstallExecutorNoInstallerMode() override;

    void Initialize() override;
    int Run() override;
    // This mode never removes itself afterwards.
    void SelfRemove() override;

    // Deletes the folder (the files its signed file list names, or everything when it has
    // none) or the file at path. False when something could not be deleted or was refused.
    bool Remove(const QString& path);
    // The resolved names a signed file-list manifest lists, then the manifest and its
    // signature. Throws when the manifest cannot be read or verified.
    QStringList GenerateFileList(const QString& manifestPath);

    int RunHelpMode();
    int RunSelfRemoveMode();
    int RunDetectDisplayMode();

private:
    int Help();
    int SelfRemoveFolders();
    int DetectDisplay();

    std::shared_ptr<MetaVariables::MetaVariablesManager> metaVariables;
};

} // namespace InstallClient
} // namespace TarvoInstaller
