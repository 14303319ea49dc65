#pragma once

// The per-component hooks of the package-manager operations: a pre-operation action fills
// the properties the program gets, a post-operation action records the outcome in the
// component graph.

#include "installclient/engine/operations/OperationCompletionStatus.h"
#include "installclient/graph/GraphNode.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

class IPreOperationAction
{
public:
    // Empties properties, then puts in exactly the properties collected.
    virtual void RetreiveProperties(QHash<QString, QString>& properties) = 0;
    virtual ~IPreOperationAction() = default;
};

class IPostOperationAction
{
public:
    virtual void PostComplete(OperationCompletionStatus status) = 0;
    virtual void PostRollback(OperationCompletionStatus status) = 0;
    virtual ~IPostOperationAction() = default;
};

// IDE integration choices and the uninstall entry of the component being installed.
class PreInstallAction : public IPreOperationAction
{
public:
    explicit PreInstallAction(ComponentNode* node);
    void RetreiveProperties(QHash<QString, QString>& properties) override;

protected:
    ComponentNode* node;
};

class PreRepairAction : public PreInstallAction
{
public:
    using PreInstallAction::PreInstallAction;
};

// The IDE locations whatever their source, and the uninstall entry.
class PreRemoveAction : public IPreOperationAction
{
public:
    explicit PreRemoveAction(ComponentNode* node);
    void RetreiveProperties(QHash<QString, QString>& properties) override;

private:
    ComponentNode* node;
};

class PostInstallAction : public IPostOperationAction
{
public:
    explicit PostInstallAction(ComponentNode* node);
    void PostComplete(OperationCompletionStatus status) override;
    void PostRollback(OperationCompletionStatus status) override;

protected:
    ComponentNode* node;
};

class PostRepairAction : public PostInstallAction
{
public:
    using PostInstallAction::PostInstallAction;
    void PostRollback(OperationCompletionStatus status) override;
};

class PostRemoveAction : public IPostOperationAction
{
public:
    explicit PostRemoveAction(ComponentNode* node);
    void PostComplete(OperationCompletionStatus status) override;
    void PostRollback(OperationCompletionStatus status) override;

protected:
    ComponentNode* node;
};

// After a replaced product's removal, deletes its package folder in the installer cache.
// The folder goes only when its canonical path lies inside cacheRoot, it is no symbolic
// link and it holds the package manifest (manifestName); otherwise it stays, with a log line.
class PostProductRemoveAction : public PostRemoveAction
{
public:
    PostProductRemoveAction(ComponentNode* node, const QString& cacheFolder,
        const QString& cacheRoot, const QString& manifestName);
    void PostComplete(OperationCompletionStatus status) override;
    // Puts the folder back when the removal is undone.
    void PostRollback(OperationCompletionStatus status) override;

private:
    QString RemovedPath() const;

    QString cacheFolder;
    QString cacheRoot;
    QString manifestName;
    // Holds the removed folder until the action goes with its run, beside the cache root so
    // that it is on the same file system and no package search finds it.
    std::unique_ptr<QTemporaryDir> removed;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
