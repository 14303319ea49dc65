// The package-manager program: installs, removes, repairs and unregisters components and
// completes sessions for the installer, one action per run.

#include "packagemanager/Program.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <openssl/crypto.h>

#include <cstdio>

namespace {

// A run matches its few patterns a handful of times: compiling them to machine code costs
// more than it saves. Qt reads its switch once, at the first match; the environment is put
// back at once, so the programs a session starts see it as it was. A switch the caller set
// is left to decide.
void InterpretRegularExpressions()
{
    char const name[] = "QT_ENABLE_REGEXP_JIT";
    if (qEnvironmentVariableIsSet(name))
        return;
    qputenv(name, QByteArrayLiteral("0"));
    QRegularExpression(QStringLiteral("^$")).match(QString());
    qunsetenv(name);
}

} // namespace

int main(int argc, char** argv)
{
    // The program lives for one action: the OS takes back what OpenSSL holds, so its
    // tear-down at exit is skipped. Everything else of its set-up stays as it is.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    InterpretRegularExpressions();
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
