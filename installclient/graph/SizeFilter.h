#pragma once

// Computes how much a product's operation downloads and installs: per component, for the
// graph, and on request per resolved target directory.

#include "installclient/graph/BaseFilter.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

class SizeFilter : public BaseFilter
{
public:
    SizeFilter(ComponentGraph* graph, const QString& installerCacheFolder,
        const QString& packagesCacheFolder, const QString& downloadCacheFolder,
        const QString& packageFolder, const QList<QString>& contentManifests);
    void Execute() override;
    void Execute(ComponentGraph* graph, bool perDirectory);
    // Everything recomputed with per-directory counting.
    QHash<QString, long> GetInstallationDirectoriesSizes();
    // Another folder makes the next run compute every component's own sizes again.
    void SetDownloadCache(const QString& path);
    // Throws Core::CoreException when the directory cannot be resolved.
    void UpdateInstallationDirectoriesSizes(ComponentNode* node, const QString& directory,
        long size, bool countAsInstallation, bool perDirectory);
    long UpdateInstallerCacheSize(bool perDirectory);

private:
    QSet<ComponentNode*> Visit(ComponentNode* node, bool perDirectory);
    void ComputeOwnSizes(ComponentNode* node, bool perDirectory);
    void CountCacheNode(ComponentNode* node, bool perDirectory);
    void AddMissingSigned(ComponentNode* node, const QString& folder, const QString& path,
        quint64 fileSize, quint64 signatureSize, bool perDirectory);
    void AddTotals(ComponentNode* node);

    QString installerCacheFolder;
    QString packagesCacheFolder;
    QString downloadCacheFolder;
    QString packageFolder;
    QList<QString> contentManifests;
    QSet<ComponentNode*> sizedNodes;
    qint64 installerCacheSize = 0;
    QHash<QString, long> directorySizes;
    const qint64 logReserveStep = 2097152;
    // Per run.
    ComponentGraph* runGraph = nullptr;
    qint64 logReserve = 0;
    QHash<ComponentNode*, QSet<ComponentNode*>> handled;
};

} // namespace InstallClient
} // namespace TarvoInstaller
