/*
 * Publishes four facts about the operating system as variables. A request for one of them takes
 * the detected information, pairs each fact with its variable name, logs the pairs as a block and
 * returns them all, so the name asked for affects only the first log line. The names given in the
 * constructor and those in the result table must stay the same set.
 */
#include "metavariables/OperatingSystemSearcher.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/utils/GetOS.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <utility>

namespace TarvoInstaller {
namespace MetaVariables {

OperatingSystemSearcher::OperatingSystemSearcher(MetaVariablesManager* manager)
    : ISearcher(manager, QStringLiteral("OperatingSystemSearcher"))
{
    AddSupportedVariables({ Core::operatingSystemVersionVariableName(),
        Core::operatingSystemTypeVariableName(), Core::operatingSystemFamilyVariableName(),
        Core::operatingSystemFriendlyNameVariableName() });
}

QHash<QString, QVariant> OperatingSystemSearcher::Execute(const QString& name)
{
    // This text has brace places, so the log facade fills it and gets standard strings instead of
    // a text already completed by QString::arg.
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromLatin1(Texts::searcherCalledBraces), type.toStdString(), name.toStdString());
    const Core::Utils::OsInfo info = Core::Utils::OperatingSystemInformation::Current();
    // An array keeps the log lines in this fixed order; iterating over the QHash result would give
    // no defined order.
    const std::pair<QString, QString> entries[] = {
        { Core::operatingSystemVersionVariableName(), info.version },
        { Core::operatingSystemTypeVariableName(), info.type },
        { Core::operatingSystemFamilyVariableName(), info.family },
        { Core::operatingSystemFriendlyNameVariableName(), info.friendlyName },
    };
    QHash<QString, QVariant> result;
    Detail::LogInfo(QString::fromLatin1(Texts::osBlockBegin));
    for (const auto& entry : entries)
    {
        result.insert(entry.first, entry.second);
        Detail::LogInfo(QString::fromLatin1(Texts::osBlockLine).arg(entry.first, entry.second));
    }
    Detail::LogInfo(QString::fromLatin1(Texts::osBlockEnd));
    return result;
}

} // namespace MetaVariables
} // namespace TarvoInstaller
