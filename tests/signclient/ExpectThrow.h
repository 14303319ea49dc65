#pragma once

// Asserts that a call throws exactly the exception class E (not merely a base of it)
// with the given what() text.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

template <typename E, typename F>
::testing::AssertionResult ThrowsWithMessage(F&& call, const std::string& message)
{
    try
    {
        call();
    }
    catch (const E& e)
    {
        if (typeid(e) != typeid(E))
            return ::testing::AssertionFailure()
                << "threw a subclass " << typeid(e).name() << ": " << e.what();
        if (message != e.what())
            return ::testing::AssertionFailure()
                << "message \"" << e.what() << "\", expected \"" << message << "\"";
        return ::testing::AssertionSuccess();
    }
    catch (const std::exception& e)
    {
        return ::testing::AssertionFailure()
            << "threw another class " << typeid(e).name() << ": " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}
