/*
 * Creates the executors' shared log naming policy on first use and takes the log folder from the
 * path it names.
 */
#include "app/ExecutorLogNamingPolicy.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

Core::LogNamingPolicyUnified& ExecutorLogNamingPolicy()
{
    static Core::LogNamingPolicyUnified policy(QStringLiteral("installer"));
    return policy;
}

QString ExecutorLogFolder()
{
    return QFileInfo(ExecutorLogNamingPolicy().FileName(QString())).absolutePath();
}

} // namespace InstallClient
} // namespace TarvoInstaller
