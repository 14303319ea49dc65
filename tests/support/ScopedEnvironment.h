#pragma once

// Sets (or, with unset, removes) an environment variable for the life of the object and
// restores what was there before.

#include <QByteArray>
#include <QtGlobal>

namespace TarvoInstaller {
namespace Test {

class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value, bool unset = false)
        : name(name)
        , hadValue(qEnvironmentVariableIsSet(name))
        , oldValue(qgetenv(name))
    {
        if (unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    ~ScopedEnvironment()
    {
        if (hadValue)
            qputenv(name, oldValue);
        else
            qunsetenv(name);
    }

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name;
    bool hadValue;
    QByteArray oldValue;
};

} // namespace Test
} // namespace TarvoInstaller
