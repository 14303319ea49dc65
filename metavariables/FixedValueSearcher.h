#pragma once

#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// Gives every id one fixed text, stored as it is (references in it are resolved when a
// template using the variable is resolved).
class FixedValueSearcher : public ISearcher
{
public:
    FixedValueSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& fixedValue);

    QHash<QString, QVariant> Execute(const QString& name) override;

private:
    QString fixedValue;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
