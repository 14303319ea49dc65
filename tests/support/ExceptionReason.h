#pragma once

// The reason of the exception an action throws, for table-driven tests of error texts.

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

namespace TarvoInstaller {
namespace Test {

// Runs action and returns the reason of the Exception it throws; a subclass of Exception,
// another exception or none at all is a test failure.
template <class Exception> QString ReasonOf(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (Exception const& e)
    {
        EXPECT_EQ(std::type_index(typeid(e)), std::type_index(typeid(Exception)));
        return e.GetReason();
    }
    catch (...)
    {
        ADD_FAILURE() << "unexpected exception type";
        return QStringLiteral("<other exception>");
    }
    ADD_FAILURE() << "no exception";
    return QStringLiteral("<no exception>");
}

} // namespace Test
} // namespace TarvoInstaller
