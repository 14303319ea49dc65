// The package-manager program: installs, removes, repairs and unregisters components and
// completes sessions for the installer, one action per run.

#include "packagemanager/Program.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString error;
    int const code = TarvoInstaller::PackageManager::RunProgram(QCoreApplication::arguments(),
        QCoreApplication::applicationDirPath(), error);
    if (code != 0)
    {
        QTextStream(stderr) << error << '\n';
    }
    return code;
}
