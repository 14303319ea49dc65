/*
 * Compares the machine's architecture with the declared ones and fails critically when it is not
 * among them. The declared architectures also form the prerequisite id, so checks with different
 * lists have separate results, while equal lists share one. Id composition therefore comes first,
 * both when the id is announced and when the check is executed. The comparison itself runs inside
 * the shared simple-check helper.
 */
#include "prerequisites/PreRequisiteSupportedHostArchitecture.h"

#include "core/GlobalVariables.h"
#include "core/UserVisibleStrings.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QStringList>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;
using DataModel::HostArchitecture;

PreRequisiteSupportedHostArchitecture::PreRequisiteSupportedHostArchitecture(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages,
    const QVector<HostArchitecture>& given)
    : IPreRequisite(messages)
    , architectures(given.begin(), given.end())
{
    // Narrows the check to installing and modifying.
    installModes = { Core::InstallMode::Install, Core::InstallMode::Modify };
    sequences = { DataModel::PreRequisiteSequence::AfterLoading,
        DataModel::PreRequisiteSequence::InstallationCondition };
    type = DataModel::PreRequisiteType::Critical;
}

bool PreRequisiteSupportedHostArchitecture::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    return IPreRequisite::NeedToExecute(mode, sequence) && !architectures.empty();
}

QString PreRequisiteSupportedHostArchitecture::ComposePreRequisiteId() const
{
    // The architectures sit in a std::set, so order and repetition in the given list do not
    // matter: X64, X86, X64 gives the same id as X86, X64. An enumerator other than these two adds
    // no part.
    QStringList parts{ QString::fromLatin1(Texts::hostArchitectureId) };
    for (HostArchitecture architecture : architectures)
    {
        if (architecture == HostArchitecture::X86)
            parts.append(Core::hostArchitecturex86());
        else if (architecture == HostArchitecture::X64)
            parts.append(Core::hostArchitecturex64());
    }
    // Only the fixed first part is present, so nothing usable was declared. The null string is
    // what callers test for.
    if (parts.size() == 1)
        return QString();
    return parts.join(QLatin1Char('.'));
}

QSet<QString>
PreRequisiteSupportedHostArchitecture::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    const QString id = ComposePreRequisiteId();
    // Both tests are needed: a set holding only an architecture without an id part is not empty,
    // yet its id is null.
    if (!NeedToExecute(mode, sequence) || id.isNull())
        return {};
    return { id };
}

bool PreRequisiteSupportedHostArchitecture::Supports(const QString& architecture) const
{
    // The comparison is exact and case-sensitive, and an empty or unknown name matches neither
    // side, so it is unsupported.
    return (architecture == Core::hostArchitecturex86()
               && architectures.count(HostArchitecture::X86) != 0)
        || (architecture == Core::hostArchitecturex64()
            && architectures.count(HostArchitecture::X64) != 0);
}

ExecutedPrerequisites
PreRequisiteSupportedHostArchitecture::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    const QString id = ComposePreRequisiteId();
    if (!NeedToExecute(mode, sequence) || id.isNull())
        return {};
    // texts keeps a pointer into this buffer, so idText must live until the helper returns. As the
    // id differs between instances, texts cannot be static here.
    const QByteArray idText = id.toLatin1();
    const Frame::SimpleCheckTexts texts{ idText.constData(), Texts::hostArchitectureBegin,
        Texts::hostArchitectureSuccess, Texts::hostArchitectureFailure, Texts::hostArchitectureEnd,
        Strings::PreRequisiteSupportedHostArchitectureTitle,
        Strings::PreRequisiteSupportedHostArchitectureDescription };
    return Frame::RunSimpleCheck(texts, type, manager, executedIds, [this, &manager] {
        const QString current =
            manager.GetValue(Core::hostArchitectureVariableName(), false).toString();
        Frame::LogMain(QString::fromLatin1(Texts::currentArchitecture).arg(current));
        return Supports(current);
    });
}

QString PreRequisiteSupportedHostArchitecture::GetName() const
{
    return QString::fromLatin1(Texts::hostArchitectureName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
