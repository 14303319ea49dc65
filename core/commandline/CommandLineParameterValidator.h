#pragma once

// The rule for one command-line option: presence (or an alternative option standing in),
// companions that must accompany it, allowed values with their own companions, and a free
// check of the value. Validators are plain values; nested validators are held by copy.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// Translated error texts that a failed check hands back.
namespace ErrorHelper {
QString GetErrorMissing(const QString& name);
QString GetErrorInvalidValueGeneral(const QString& name);
QString GetErrorInvalidValueSpecific(const QString& name, const QString& value);
} // namespace ErrorHelper

class CommandLineParameterValidator
{
public:
    using Callback = std::function<bool(QString, QString&)>;
    using Parameters = QMap<QString, QString>;

    // Throws ArgumentException for an empty name.
    CommandLineParameterValidator(const QString& name,
        const QList<CommandLineParameterValidator>& aliases,
        const QList<CommandLineParameterValidator>& required, Callback callback);

    const QString& Name() const { return name; }

    Callback GetCallback() const { return callback; }
    void SetCallback(Callback value) { callback = std::move(value); }

    const QList<CommandLineParameterValidator>& GetAlias() const { return aliases; }
    void SetAlias(const QList<CommandLineParameterValidator>& value) { aliases = value; }

    const QList<CommandLineParameterValidator>& GetRequired() const { return required; }
    // The companions registered for exactly value; empty when value is not registered.
    QList<CommandLineParameterValidator> GetRequired(const QString& value) const;
    void SetRequired(const QList<CommandLineParameterValidator>& value) { required = value; }

    // Allowed values in ascending order; empty: any value is allowed.
    QStringList GetValuesRestriction() const { return valuesRestriction.keys(); }
    void SetValuesRestriction(const QString& value,
        const QList<CommandLineParameterValidator>& companions);

    bool IsOptional() const { return optional; }
    void SetOptional(bool value) { optional = value; }

    // The whole check; on false, error holds the text to show. error is cleared on entry.
    bool Validate(const Parameters& parameters, QString& error) const;

    bool IsSet(const Parameters& parameters) const;
    bool IsSetAlias(const Parameters& parameters) const;
    bool IsSetRequired(const Parameters& parameters) const;
    // The first alternative, in list order, that is supplied; null when none is.
    const CommandLineParameterValidator* FindAlias(const Parameters& parameters) const;

    // Value restriction, then callback. Throws LogicErrorException when the option is absent.
    bool ValidateValues(const Parameters& parameters, QString& error) const;
    // Companions, then the companions of the option's value.
    bool ValidateRequired(const Parameters& parameters, QString& error) const;

private:
    // Present (or an alternative supplied) and every companion supplied; values play no part.
    bool IsSupplied(const Parameters& parameters) const;

    bool optional = false;
    QString name;
    Callback callback;
    QList<CommandLineParameterValidator> aliases;
    QList<CommandLineParameterValidator> required;
    QMap<QString, QList<CommandLineParameterValidator>> valuesRestriction;
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller
