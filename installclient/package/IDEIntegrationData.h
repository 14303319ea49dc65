#pragma once

// The IDE integration choices of one product and its selection: which IDE versions the
// selected components integrate with and which IDE installation is used. Kept by the
// package; the component graph fills it.

#include "core/Version.h"
#include "core/VersionRange.h"
#include "datamodel/Enumerations.h"

#include <QHash>
#include <QList>
#include <QString>

namespace TarvoInstaller {
namespace Core {
// Versions hash by their text form (found by argument lookup for QHash keys).
inline uint qHash(const Version& version, uint seed = 0)
{
    return ::qHash(version.ToString(), seed);
}
} // namespace Core

namespace InstallClient {

template <class T> class GraphNode;
class ComponentData;

// The IDEs a component can integrate with.
enum class IDEType : qint32
{
    Eclipse = 0,
    VisualStudio = 1,
    VisualStudioBuildTools = 2,
    Xcode = 3
};

class IDEIntegrationData
{
public:
    void SetEmbeddedEclipsePath(const QString& path) { embeddedEclipsePath = path; }
    void SetEclipseSelection(const DataModel::EclipseSource& source) { eclipseSelection = source; }
    void SetEmbeddedEclipseComponent(GraphNode<ComponentData>* node)
    {
        embeddedEclipseComponent = node;
    }
    void PushBackEclipseVersionRange(const Core::VersionRange& range);
    void SetXcodePath(const QString& path) { xcodePath = path; }
    void SetXcodeSelection(const DataModel::XCodeSource& source) { xcodeSelection = source; }
    void PushBackXcodeVersionRange(const Core::VersionRange& range);
    // A disabled or incomplete version leaves the available versions.
    void PushBackVisualStudioVersionDisabled(const Core::Version& version);
    void PushBackVisualStudioVersionIncomplete(const Core::Version& version);
    // Nothing for a disabled version; otherwise the version becomes available.
    void SetVisualStudioVersionSelectedState(const Core::Version& version, bool selected);
    void SetVisualStudioBuildToolsVersionSelectedState(const Core::Version& version, bool selected);
    void DisableVisualStudioBuildToolsVersion(const Core::Version& version);

    const QString& GetEmbeddedEclipsePath() const { return embeddedEclipsePath; }
    DataModel::EclipseSource GetEclipseSelection() const { return eclipseSelection; }
    bool IsEmbeddedEclipseAvailable() const { return !embeddedEclipsePath.isEmpty(); }
    GraphNode<ComponentData>* GetEmbeddedEclipseComponent() const
    {
        return embeddedEclipseComponent;
    }
    const QList<Core::VersionRange>& GetSupportedEclipseVersions() const { return eclipseVersions; }
    const QString& GetXcodePath() const { return xcodePath; }
    DataModel::XCodeSource GetXcodeSelection() const { return xcodeSelection; }
    const QList<Core::VersionRange>& GetSupportedXcodeVersions() const { return xcodeVersions; }
    QList<Core::Version> GetAvailableVisualStudioVersions() const { return visualStudio.keys(); }
    const QList<Core::Version>& GetIncompleteVisualStudioVersions() const { return incomplete; }
    const QList<Core::Version>& GetDisabledVisualStudioVersions() const { return disabled; }
    bool IsVisualStudioVersionSelected(const Core::Version& version) const
    {
        return visualStudio.value(version, false);
    }
    QList<Core::Version> GetAvailableVisualStudioBuildToolsVersions() const
    {
        return buildTools.keys();
    }
    bool IsVisualStudioBuildToolsVersionSelected(const Core::Version& version) const
    {
        return buildTools.value(version, false);
    }

private:
    QList<Core::Version> disabled;
    QList<Core::Version> incomplete;
    QHash<Core::Version, bool> visualStudio;
    QHash<Core::Version, bool> buildTools;
    DataModel::EclipseSource eclipseSelection = DataModel::EclipseSource::None;
    QString embeddedEclipsePath;
    GraphNode<ComponentData>* embeddedEclipseComponent = nullptr;
    QList<Core::VersionRange> eclipseVersions;
    DataModel::XCodeSource xcodeSelection = DataModel::XCodeSource::None;
    QString xcodePath;
    QList<Core::VersionRange> xcodeVersions;
};

// Each check sets reason to a translated text key, or to an empty text on success.
bool ValidateEclipsePath(const QString& path, QString& reason);
bool ValidateXcodePath(const QString& path, QString& reason);
// The bundle's short version text, read without a shell; empty when it cannot be read.
QString ReadXcodeVersion(const QString& plistPath);
// The Xcode version when the bundle is usable and supported, else an empty text.
QString ValidateXcode(const QString& path, const QList<Core::VersionRange>& supportedVersions,
    QString& reason);

} // namespace InstallClient
} // namespace TarvoInstaller
