#pragma once

// A component or product manifest: everything known about one installable package beyond
// its header. A plain value without virtual operations; the installer and package-manager
// manifests derive from it.
//
// Getters return copies (implicitly shared, so cheap); setters replace a whole member and
// do not look into the record (its own setters checked it). Lists only grow, through the
// PushBack members, in call order. The keyed ones (provides, dependencies, payloads,
// custom actions, product tags) drop a repeated entry with one warning and keep the first;
// additional sizes, searchers and shortcuts keep every entry.

#include "datamodel/Arp.h"
#include "datamodel/Coexistence.h"
#include "datamodel/Condition.h"
#include "datamodel/CustomAction.h"
#include "datamodel/Dependency.h"
#include "datamodel/Display.h"
#include "datamodel/DownloadDirectory.h"
#include "datamodel/ExecuteParameters.h"
#include "datamodel/ExitCodes.h"
#include "datamodel/IDEIntegration.h"
#include "datamodel/InstallationCondition.h"
#include "datamodel/InstallationDirectory.h"
#include "datamodel/InstallationSize.h"
#include "datamodel/Manifest.h"
#include "datamodel/MsiInfo.h"
#include "datamodel/Payload.h"
#include "datamodel/PreRequisite.h"
#include "datamodel/Searcher.h"
#include "datamodel/Shortcut.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class UnifiedPackageManifest : public Manifest
{
public:
    // Header defaults (kind component until read), flags false, size 0, records default,
    // lists and maps empty, side-by-side mode off.
    UnifiedPackageManifest();

    // Content and placement.

    // Keyed on id, version (Core::Version equality) and language.
    void PushBackProvide(Manifest const& provide);
    // Keyed on id and an equal version range.
    void PushBackDependency(Dependency const& dependency);
    // Keyed on the file name (exact); URL, size and checksums are not compared.
    void PushBackPayload(Payload const& payload);
    // Negative sizes are stored unchanged.
    void SetInstallationDirectorySize(long const& size) { installationDirectorySize = size; }
    // Repeated locations stay side by side; the consumers add them up.
    void PushBackAdditionalDirectorySize(InstallationSize const& size)
    {
        additionalDirectorySizes.push_back(size);
    }
    void SetInstallationDirectory(InstallationDirectory const& value)
    {
        installationDirectory = value;
    }
    void SetInstallationSubDirectory(QString const& value) { installationSubDirectory = value; }
    void SetDownloadDirectory(DownloadDirectory const& value) { downloadDirectory = value; }

    QVector<Manifest> GetProvides() const { return provides; }
    QVector<Dependency> GetDependencies() const { return dependencies; }
    QVector<Payload> GetPayloads() const { return payloads; }
    long GetInstallationDirectorySize() const { return installationDirectorySize; }
    QVector<InstallationSize> GetAdditionalDirectorySizes() const
    {
        return additionalDirectorySizes;
    }
    InstallationDirectory GetInstallationDirectory() const { return installationDirectory; }
    QString GetInstallationSubDirectory() const { return installationSubDirectory; }
    DownloadDirectory GetDownloadDirectory() const { return downloadDirectory; }

    // Presentation and conditions.

    void SetDisplay(Display const& value) { display = value; }
    void SetCoexistence(Coexistence const& value) { coexistence = value; }
    // Every searcher is kept, equal ones too.
    void PushBackSearcher(Searcher const& searcher) { searchers.push_back(searcher); }
    void SetDetectionCondition(DetectionCondition const& value) { detectionCondition = value; }
    void SetInstallationCondition(InstallationCondition const& value)
    {
        installationCondition = value;
    }
    void SetPreRequisites(PreRequisites const& value) { preRequisites = value; }
    void SetPermanent(bool const& value) { permanent = value; }
    void SetVisible(bool const& value) { visible = value; }
    void SetGroup(bool const& value) { group = value; }

    Display GetDisplay() const { return display; }
    Coexistence GetCoexistence() const { return coexistence; }
    QVector<Searcher> GetSearchers() const { return searchers; }
    DetectionCondition GetDetectionCondition() const { return detectionCondition; }
    InstallationCondition GetInstallationCondition() const { return installationCondition; }
    PreRequisites GetPreRequisites() const { return preRequisites; }
    // Removal leaves the package and everything below it in the graph in place.
    bool GetPermanent() const { return permanent; }
    bool IsVisible() const { return visible; }
    // A grouping node, deselected together with its last selected child.
    bool GetGroup() const { return group; }

    // Execution and platform integration.

    // Keyed on the id (exact).
    void PushBackCustomAction(CustomAction const& action);
    void SetInstallParameters(ExecuteParameters const& value) { installParameters = value; }
    void SetRepairParameters(ExecuteParameters const& value) { repairParameters = value; }
    void SetRemoveParameters(ExecuteParameters const& value) { removeParameters = value; }
    // Both code lists together.
    void SetExitCodes(ExitCodes const& value) { exitCodes = value; }
    // A name already held keeps its first value, with a warning.
    void PushBackMsiInstallProperty(QString const& name, QString const& value);
    void PushBackMsiRemoveProperty(QString const& name, QString const& value);
    // A name already held takes the new value, silently.
    void PushBackMsiRemoveUpgradeProperty(QString const& name, QString const& value);
    void SetMsiInfo(MsiInfo const& value) { msiInfo = value; }
    void SetARP(ARP const& value) { arp = value; }
    // One or more ASCII letters, digits, dots, underscores or hyphens, else
    // Core::LogicErrorException "Incorrect productTag format: " + tag and nothing changes;
    // a tag already held (exact) is dropped with a warning.
    void PushBackProductTag(QString const& tag);
    void SetIDEIntegration(IDEIntegration const& value) { ideIntegration = value; }
    // Every shortcut is kept, also one whose id is already held.
    void PushBackShortcut(Shortcut const& shortcut) { shortcuts.push_back(shortcut); }

    QVector<CustomAction> GetCustomActions() const { return customActions; }
    ExecuteParameters GetInstallParameters() const { return installParameters; }
    ExecuteParameters GetRepairParameters() const { return repairParameters; }
    ExecuteParameters GetRemoveParameters() const { return removeParameters; }
    ExitCodes GetExitCodes() const { return exitCodes; }
    // Ordered by name (UTF-16 code units, case-sensitive), not by document order.
    QMap<QString, QString> GetMsiInstallProperties() const { return msiInstallProperties; }
    QMap<QString, QString> GetMsiRemoveProperties() const { return msiRemoveProperties; }
    QMap<QString, QString> GetMsiRemoveUpgradeProperties() const
    {
        return msiRemoveUpgradeProperties;
    }
    MsiInfo GetMsiInfo() const { return msiInfo; }
    ARP GetARP() const { return arp; }
    QVector<QString> GetProductTags() const { return productTags; }
    IDEIntegration GetIDEIntegration() const { return ideIntegration; }
    QVector<Shortcut> GetShortcuts() const { return shortcuts; }

private:
    QVector<Manifest> provides;
    QVector<Dependency> dependencies;
    QVector<Payload> payloads;
    long installationDirectorySize = 0;
    QVector<InstallationSize> additionalDirectorySizes;
    InstallationDirectory installationDirectory;
    QString installationSubDirectory;
    DownloadDirectory downloadDirectory;
    Display display;
    Coexistence coexistence;
    QVector<Searcher> searchers;
    DetectionCondition detectionCondition;
    InstallationCondition installationCondition;
    PreRequisites preRequisites;
    QVector<CustomAction> customActions;
    bool permanent = false;
    bool visible = false;
    bool group = false;
    ExecuteParameters installParameters;
    ExecuteParameters repairParameters;
    ExecuteParameters removeParameters;
    ExitCodes exitCodes;
    QMap<QString, QString> msiInstallProperties;
    QMap<QString, QString> msiRemoveProperties;
    QMap<QString, QString> msiRemoveUpgradeProperties;
    MsiInfo msiInfo;
    ARP arp;
    QVector<QString> productTags;
    IDEIntegration ideIntegration;
    QVector<Shortcut> shortcuts;
};

} // namespace DataModel
} // namespace TarvoInstaller
