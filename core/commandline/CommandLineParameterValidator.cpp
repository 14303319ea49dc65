/*
 * Checks a map of parsed options against a tree of rules. Validate first looks for the option
 * itself and tests its value; if the option is absent, an alternative that is supplied takes its
 * place and runs its own full check. After either route the companions are validated by the same
 * recursive call, so a failure deep in the tree comes back through the one error string. The
 * presence tests used to choose an alternative look only at which options are there, while value
 * checks happen later in Validate.
 */
#include "core/commandline/CommandLineParameterValidator.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "core/commandline/CredentialMask.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

namespace ErrorHelper {

QString GetErrorMissing(const QString& name)
{
    return UserVisibleStringsBase::Translate(
        UserVisibleStringsBase::CommandLineErrorStepValidationParameterMissed)
        .arg(name);
}

QString GetErrorInvalidValueGeneral(const QString& name)
{
    return UserVisibleStringsBase::Translate(
        UserVisibleStringsBase::CommandLineErrorStepValidationParameterInvalidValueGeneral)
        .arg(name);
}

QString GetErrorInvalidValueSpecific(const QString& name, const QString& value)
{
    // Both markers are filled at once so that a "%1" inside the name is not filled again.
    return UserVisibleStringsBase::Translate(
        UserVisibleStringsBase::CommandLineErrorStepValidationParameterInvalidValueSpecific)
        .arg(name, value);
}

} // namespace ErrorHelper

CommandLineParameterValidator::CommandLineParameterValidator(const QString& name,
    const QList<CommandLineParameterValidator>& aliases,
    const QList<CommandLineParameterValidator>& required, Callback callback)
    : name(name)
    , callback(std::move(callback))
    , aliases(aliases)
    , required(required)
{
    // Every lookup in the parameter map goes by this name, so a rule without one could not be tied
    // to an option.
    if (name.isEmpty())
        throw ArgumentException(QStringLiteral("Command line parameter validator failure. Empty "
                                               "name within parameter definition given"));
}

// An unregistered value and a value registered without companions both give an empty list;
// GetValuesRestriction tells them apart.
QList<CommandLineParameterValidator> CommandLineParameterValidator::GetRequired(
    const QString& value) const
{
    return valuesRestriction.value(value);
}

// The first call turns a free option into a restricted one: from then on only registered values
// pass, compared exactly and with case. Registering the same value again replaces its companions.
void CommandLineParameterValidator::SetValuesRestriction(const QString& value,
    const QList<CommandLineParameterValidator>& companions)
{
    valuesRestriction.insert(value, companions);
}

bool CommandLineParameterValidator::IsSet(const Parameters& parameters) const
{
    return parameters.contains(name);
}

bool CommandLineParameterValidator::IsSetAlias(const Parameters& parameters) const
{
    return FindAlias(parameters) != nullptr;
}

// Stricter than ValidateRequired: a companion marked optional still has to be present here,
// because the optional flag is not consulted.
bool CommandLineParameterValidator::IsSetRequired(const Parameters& parameters) const
{
    for (const CommandLineParameterValidator& companion : required)
    {
        if (!companion.IsSupplied(parameters))
            return false;
    }
    return true;
}

bool CommandLineParameterValidator::IsSupplied(const Parameters& parameters) const
{
    return (IsSet(parameters) || IsSetAlias(parameters)) && IsSetRequired(parameters);
}

// The pointer refers to an element of this validator's own list, so it must not be kept beyond a
// SetAlias call or the validator's lifetime.
const CommandLineParameterValidator* CommandLineParameterValidator::FindAlias(
    const Parameters& parameters) const
{
    for (const CommandLineParameterValidator& alias : aliases)
    {
        if (alias.IsSupplied(parameters))
            return &alias;
    }
    return nullptr;
}

bool CommandLineParameterValidator::Validate(const Parameters& parameters, QString& error) const
{
    error.clear();
    bool result = false;
    if (IsSet(parameters))
    {
        result = ValidateValues(parameters, error);
    }
    else
    {
        // An alternative that is present but lacks one of its companions is not found here, so the
        // error then names this option as missing, not the companion.
        const CommandLineParameterValidator* alias = FindAlias(parameters);
        if (!alias)
        {
            // An absent optional option ends the check with success, and its companions are not
            // asked for.
            if (optional)
            {
                Log::LogMessage(QStringLiteral("CommandLineParameterValidator: No optional "
                                               "parameter '%1' or any alias provided.")
                                    .arg(name));
                return true;
            }
            Log::LogMessage(QStringLiteral(
                "CommandLineParameterValidator: No required parameter '%1' or any alias provided.")
                                .arg(name));
            error = ErrorHelper::GetErrorMissing(name);
            return false;
        }
        result = alias->Validate(parameters, error);
    }
    // Companions of the alternative were checked inside its own Validate call; those of this
    // option are still due, whichever of the two was given.
    return result && ValidateRequired(parameters, error);
}

bool CommandLineParameterValidator::ValidateValues(const Parameters& parameters,
    QString& error) const
{
    const auto it = parameters.constFind(name);
    if (it == parameters.constEnd())
        throw LogicErrorException(QStringLiteral(
            "Validation for '%1' received no parameter value when the one was expected.")
                                      .arg(name));
    const QString value = it.value();

    // With "install" and "remove" registered, "Install" is refused here and the callback is not
    // run.
    if (!valuesRestriction.isEmpty() && !valuesRestriction.contains(value))
    {
        Log::LogError(QStringLiteral("CommandLineParameterValidator: Value '%1' for parameter '%2' "
                                     "is not within possible values")
                          .arg(MaskCredentials(value), name));
        error = ErrorHelper::GetErrorInvalidValueSpecific(name, MaskCredentials(value));
        return false;
    }

    if (callback)
    {
        // The callback may leave its text empty, in which case the general invalid-value message
        // is used.
        QString callbackError;
        if (!callback(value, callbackError))
        {
            Log::LogError(QStringLiteral(
                "CommandLineParameterValidator: Failed validation callback for parameter '%2'")
                              .replace(QLatin1String("%2"), name));
            error = callbackError.isEmpty() ? ErrorHelper::GetErrorInvalidValueGeneral(name)
                                            : callbackError;
            return false;
        }
    }
    return true;
}

bool CommandLineParameterValidator::ValidateRequired(const Parameters& parameters,
    QString& error) const
{
    for (const CommandLineParameterValidator& companion : required)
    {
        if (!companion.Validate(parameters, error))
            return false;
    }
    if (!valuesRestriction.isEmpty())
    {
        // When an alternative stands in, this option has no entry and value() yields an empty
        // string, so the value given to the alternative does not select companions here.
        const QString value = parameters.value(name);
        const auto it = valuesRestriction.constFind(value);
        if (it != valuesRestriction.constEnd())
        {
            for (const CommandLineParameterValidator& companion : it.value())
            {
                if (!companion.Validate(parameters, error))
                    return false;
            }
        }
    }
    return true;
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
