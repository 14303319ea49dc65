#pragma once

// The command line of the package-manager program: one action and its options, read with
// the project's parser ("--name value" or "--name=value", "--property name=value").

#include "core/Version.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace PackageManager {

struct Options
{
    QString action;
    bool force = false;
    QString session;
    QString componentManifest;
    QString productId;
    QString productVersion; // normalised version text, as the rows hold it
    QString productLanguage;
    QString packageId;
    QString packageVersion;
    QString installDir;
    QString installDirId;
    QString installerId;
    QString installerCache;
    QString downloadCache;
    QString logDir;
    QMap<QString, QString> properties;
};

// The options of arguments (arguments[0] is the program). Throws Core::ArgumentException
// with the text to show for an unknown option or action, a missing option the action
// needs, or a version or id that is not one.
Options ParseOptions(QStringList const& arguments);

} // namespace PackageManager
} // namespace TarvoInstaller
