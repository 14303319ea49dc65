// A second installer process: takes the single-instance lock, says so on standard output
// and keeps it until its standard input closes.

#include "core/utils/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TarvoInstaller::Core::Utils::SingleInstance& lock =
        TarvoInstaller::Core::Utils::ApplicationInstance::singleInstance();
    if (!lock.EnsureSingle() || !lock.IsHeld())
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF)
    {
    }
    return 0;
}
