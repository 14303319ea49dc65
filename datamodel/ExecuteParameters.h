#pragma once

// A program to run with its arguments (install, repair and remove of a component).

#include "datamodel/Certificate.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class ExecuteParameters : public Certificate
{
public:
    ExecuteParameters() = default;
    // The certificate file names start empty.
    ExecuteParameters(QString const& fileName, QVector<QString> const& parameters);

    void SetFileName(QString const& value) { fileName = value; }
    // Appends; order and duplicates kept.
    void PushBackParameter(QString const& parameter) { parameters.push_back(parameter); }

    QString GetFileName() const { return fileName; }
    QVector<QString> GetParameters() const { return parameters; }

private:
    QString fileName;
    QVector<QString> parameters;
};

} // namespace DataModel
} // namespace TarvoInstaller
