/*
 * Moves a product to another folder and reports the outcome by signal. The slot runs Change and
 * turns an exception from it into an internal-error status. Change checks the graph, the root's
 * lock and the path in that order, and only then writes the cleaned path into the install
 * directory variable of the nodes that share the root's directory id.
 */
#include "installclient/graph/InstallationDirectorySetter.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"
#include "metavariables/MetaVariablesManager.h"

#include <QDir>

#include <exception>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// A queued connection can carry the status only when its type is registered.
const int statusType = qRegisterMetaType<SetLocationStatus>("SetLocationStatus");

QString DirectoryId(ComponentNode* node)
{
    return node->data.GetManifest()->GetInstallationDirectory().GetId();
}

} // namespace

void InstallationDirectorySetter::SetInstallationDirectory(ComponentGraph* graph,
    const QString& requested)
{
    Q_UNUSED(statusType);
    QString previous;
    // Starts as a failure, so an exception cannot leave a success behind.
    SetLocationStatus status = SetLocationStatus::FailedInternalError;
    QString failure;
    try
    {
        status = Change(graph, requested, previous);
    }
    catch (const Core::CoreException& e)
    {
        failure = e.GetReason();
    }
    catch (const std::exception& e)
    {
        failure = QString::fromUtf8(e.what());
    }
    // A null string means nothing was caught; an empty but non-null reason still counts as a
    // failure.
    if (!failure.isNull())
    {
        Core::Log::LogUserError(
            QString::fromLatin1(Texts::directoryInternalError).arg(requested, failure));
        // Change may have filled in the previous folder before it threw.
        previous.clear();
        status = SetLocationStatus::FailedInternalError;
    }
    emit SetInstallationDirectoryFinished(previous, requested, status);
}

SetLocationStatus InstallationDirectorySetter::Change(ComponentGraph* graph,
    const QString& requested, QString& previous)
{
    if (!graph || !graph->root || !graph->root->data.GetManifest())
        return SetLocationStatus::FailedInternalError;
    ComponentNode* root = graph->root;
    // Filled in before the lock check, so a refusal for a locked root also reports the folder in
    // use.
    previous = QDir::cleanPath(root->data.metaVariables->ResolveAllNames(
        QLatin1Char('[') + Core::installDirVariableName() + QLatin1Char(']')));
    if (root->data.installDirectoryLocked)
    {
        Core::Log::LogUserError(
            QString::fromLatin1(Texts::directoryLocked).arg(requested, previous));
        return SetLocationStatus::FailedDirectoryLocked;
    }
    // Only an absolute folder can be used. It is stored cleaned; square brackets in it
    // stay text and are never taken for a [Name] template.
    if (QDir::isRelativePath(requested))
    {
        Core::Log::LogUserError(QString::fromLatin1(Texts::directoryNotAbsolute).arg(requested));
        return SetLocationStatus::FailedNoDirectory;
    }
    // For example, "/opt//tool/../suite/" is stored as "/opt/suite".
    const QString cleaned = QDir::cleanPath(requested);
    const QString rootDirectoryId = DirectoryId(root);
    PostOrderFromRoot(graph, [&](ComponentNode* node) {
        // Nodes with another directory id have a folder of their own, and a node can be locked
        // although the root is not, so each node is tested for itself.
        if (!node || !node->data.GetManifest() || node->data.installDirectoryLocked
            || DirectoryId(node) != rootDirectoryId)
            return;
        node->data.metaVariables->SetVariable(Core::installDirVariableName(), cleaned);
    });
    Core::Log::LogUserMessage(
        QString::fromLatin1(Texts::directoryChanged).arg(previous, requested));
    return SetLocationStatus::Changed;
}

} // namespace InstallClient
} // namespace TarvoInstaller
