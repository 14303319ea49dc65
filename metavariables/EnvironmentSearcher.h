#pragma once

#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// Gives every id the text of one environment variable of the running process (read at
// each run), or the default value when that variable is not set. A null default leaves
// the variable undefined.
class EnvironmentSearcher : public ISearcher
{
public:
    EnvironmentSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& environmentVariable, const QString& defaultValue);

    QHash<QString, QVariant> Execute(const QString& name) override;

private:
    QString defaultValue;
    QString environmentVariable;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
