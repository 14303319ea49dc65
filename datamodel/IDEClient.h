#pragma once

// What a component says about one IDE: the versions it supports and the plug-in packages
// it installs there. An empty list means no integration with that IDE; there is no
// separate flag.

#include "core/Version.h"
#include "core/VersionRange.h"
#include "datamodel/IDEPlugin.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// V is Core::Version or Core::VersionRange, built from the text; P the package record.
template <typename V, typename P> class IDEClient
{
public:
    IDEClient() = default;
    IDEClient(IDEClient const&) = default;
    IDEClient& operator=(IDEClient const&) = default;
    IDEClient(IDEClient&&) = default;
    IDEClient& operator=(IDEClient&&) = default;
    virtual ~IDEClient() = default;

    // Parsed first (a range in interval notation, brackets included, or one version): a bad
    // text throws Core::LogicErrorException and the list stays. Duplicates are kept.
    void PushBackSupportedVersion(QString const& text) { supportedVersions.push_back(V(text)); }
    // Appends a copy; no check, duplicates kept.
    void PushBackPackage(P const& package) { packages.push_back(package); }

    QVector<V> GetSupportedVersions() const { return supportedVersions; }
    QVector<P> GetPackages() const { return packages; }

private:
    QVector<V> supportedVersions;
    QVector<P> packages;
};

// Eclipse: supported version ranges, Eclipse packages, and the place of an Eclipse that
// the component brings itself.
class Eclipse : public IDEClient<Core::VersionRange, EclipsePackage>
{
public:
    Eclipse() = default;
    Eclipse(Eclipse const&) = default;
    Eclipse& operator=(Eclipse const&) = default;
    Eclipse(Eclipse&&) = default;
    Eclipse& operator=(Eclipse&&) = default;
    ~Eclipse() override;

    // A path template that may hold [Name] meta-variables; stored as given, resolved only
    // when the embedded Eclipse is chosen.
    void SetEmbeddedEclipsePath(QString const& value) { embeddedEclipsePath = value; }
    QString GetEmbeddedEclipsePath() const { return embeddedEclipsePath; }

private:
    QString embeddedEclipsePath;
};

// Visual Studio: exact supported versions, extension packages, and the supported versions
// of the Visual Studio build tools.
class VisualStudio : public IDEClient<Core::Version, VSIXPackage>
{
public:
    VisualStudio() = default;
    VisualStudio(VisualStudio const&) = default;
    VisualStudio& operator=(VisualStudio const&) = default;
    VisualStudio(VisualStudio&&) = default;
    VisualStudio& operator=(VisualStudio&&) = default;
    ~VisualStudio() override;

    // One version, parsed first: a bad text throws and the list stays. Duplicates kept.
    void PushBackSupportedBuildToolsVersion(QString const& text);
    QVector<Core::Version> GetSupportedBuildToolsVersions() const
    {
        return supportedBuildToolsVersions;
    }

private:
    QVector<Core::Version> supportedBuildToolsVersions;
};

// Xcode: supported version ranges only; nothing adds packages to it.
class Xcode : public IDEClient<Core::VersionRange, IDEPlugin>
{
public:
    Xcode() = default;
    Xcode(Xcode const&) = default;
    Xcode& operator=(Xcode const&) = default;
    Xcode(Xcode&&) = default;
    Xcode& operator=(Xcode&&) = default;
    ~Xcode() override;
};

} // namespace DataModel
} // namespace TarvoInstaller
