#pragma once

// Starts the package-manager program for an operation: its merged output is appended to
// the operation's text as it arrives, its end reaches the operation queued, and the
// process deletes itself afterwards. Exactly one of the two callbacks is called.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

using ProcessEnded = std::function<void(int exitCode, QProcess::ExitStatus exitStatus)>;
// With the cause; called at once when the program is missing or not executable, queued
// when it exists but cannot be run.
using ProcessNotStarted = std::function<void(const QString& reason)>;

// context owns output and the callbacks' captures; nothing is called after it is gone.
void LaunchPackageManager(QObject* context, const QString& program, const QStringList& arguments,
    QString* output, ProcessEnded ended, ProcessNotStarted notStarted);

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller
