#pragma once

// Helpers of the prerequisite tests: records to build checks from, and the captured lines.

#include "datamodel/PreRequisite.h"
#include "prerequisites/PreRequisiteResult.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace TarvoInstaller {
namespace Test {

inline DataModel::OperatingSystemDefinition System(const char* name, const char* range)
{
    DataModel::OperatingSystemDefinition definition;
    definition.SetOperatingSystem(QString::fromLatin1(name));
    definition.SetVersion(QString::fromLatin1(range));
    return definition;
}

// The captured lines without those of the translation and the meta-variables.
inline std::vector<std::string> OwnEntries(const LogCapture& capture)
{
    std::vector<std::string> own;
    for (const std::string& line : capture.Entries())
        if (line.find(" : UserVisibleStringsBase:") == std::string::npos
            && line.find(" : <MetaVariablesManager>") == std::string::npos)
            own.push_back(line);
    return own;
}

inline bool HasLine(const LogCapture& capture, const std::string& entry)
{
    for (const std::string& line : capture.Entries())
        if (line == entry)
            return true;
    return false;
}

inline int CountLines(const LogCapture& capture, const std::string& entry)
{
    int count = 0;
    for (const std::string& line : capture.Entries())
        count += line == entry ? 1 : 0;
    return count;
}

// The one value of the hash under id (the test fails when there is not exactly one).
inline PreRequisiteManager::PreRequisiteResult
Only(const PreRequisiteManager::ExecutedPrerequisites& results, const QString& id)
{
    if (results.count(id) != 1 || results.size() != 1)
        ADD_FAILURE() << "expected one result under " << id.toStdString() << ", have "
                      << results.size();
    return results.value(id);
}

} // namespace Test
} // namespace TarvoInstaller
