// Second process of the single-instance tests.
//   lock_holder <file name> hold : takes the lock, prints "locked" or "busy", keeps the
//                                  lock until its standard input closes
//   lock_holder <file name> try  : exits 0 when it got the lock, 1 when it did not
#include "core/utils/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    TarvoInstaller::Core::Utils::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const bool locked = instance.EnsureSingle();
    if (std::strcmp(argv[2], "try") == 0)
        return locked ? 0 : 1;

    std::puts(locked ? "locked" : "busy");
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof(buffer), stdin) > 0)
    {
    }
    return 0;
}
