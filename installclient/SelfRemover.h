#pragma once

// What the end of the process deletes of this installer, and the start of the installed
// installer that does it: detached, with "--self-remove" and one property per location.

#include "core/commandline/InstallerCommandLineBuilder.h"
#include "datamodel/CheckSum.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {

class SelfRemover
{
public:
    SelfRemover();

    void SetInstallerLocation(const QString& folder) { installerFolder = folder; }
    const QString& GetInstallerLocation() const { return installerFolder; }
    void SetInstallerExecutableFileName(const QString& name) { executableFileName = name; }
    const QString& GetInstallerExecutableFileName() const { return executableFileName; }
    void SetWorkingDirectory(const QString& folder) { workingFolder = folder; }
    const QString& GetWorkingDirectory() const { return workingFolder; }
    // The checksums of the installer executable; a program that matches none is not started.
    void SetInstallerCheckSums(const QVector<DataModel::CheckSum>& sums) { checkSums = sums; }

    // An empty or relative path is refused (logged): the child would delete from its own
    // working folder.
    void AppendLocationToRemove(const QString& name, const QString& path);
    const QMap<QString, QString>& GetLocations() const { return locations; }
    QStringList GetArguments();
    // Starts the child when there is anything to delete; true when it started.
    bool Run();

private:
    bool CopyToWorkingFolder();

    Core::CommandLine::InstallerCommandLineBuilder commandLineBuilder;
    QString installerFolder;
    QString executableFileName;
    QString workingFolder;
    QString logFolder;
    QMap<QString, QString> locations;
    QVector<DataModel::CheckSum> checkSums;
};

} // namespace InstallClient
} // namespace TarvoInstaller
