#pragma once

// A program file or library function that the package-manager program runs before or
// after a component's install or remove. The installer only reads, checks and keeps it.

#include "datamodel/Certificate.h"
#include "datamodel/Condition.h"
#include "datamodel/Enumerations.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class CustomAction : public Certificate
{
public:
    CustomAction() = default;
    // Stores the id unchecked (readers use the default constructor and SetId).
    explicit CustomAction(QString const& id);
    CustomAction(CustomAction const&) = default;
    CustomAction& operator=(CustomAction const&) = default;
    CustomAction(CustomAction&&) = default;
    CustomAction& operator=(CustomAction&&) = default;
    ~CustomAction() override;

    // Checked with CheckIdFormat before anything is stored.
    void SetId(QString const& value);
    void SetExecutionType(ExecutionType const& value) { executionType = value; }
    void SetExecutionCondition(ExecutionCondition const& value) { executionCondition = value; }
    void SetFileName(QString const& value) { fileName = value; }
    // Appends; order and duplicates kept.
    void PushBackParameter(QString const& parameter) { parameters.push_back(parameter); }
    void SetFunction(QString const& value) { function = value; }
    void SetWorkingDirectory(QString const& value) { workingDirectory = value; }
    void SetIgnoreFailure(bool const& value) { ignoreFailure = value; }
    void SetDeferredFlag(bool const& value) { deferred = value; }

    QString GetId() const { return id; }
    // PostInstall unless set otherwise.
    ExecutionType GetExecutionType() const { return executionType; }
    ExecutionCondition GetExecutionCondition() const { return executionCondition; }
    QString GetFileName() const { return fileName; }
    QVector<QString> GetParameters() const { return parameters; }
    QString GetFunction() const { return function; }
    QString GetWorkingDirectory() const { return workingDirectory; }
    bool GetIgnoreFailure() const { return ignoreFailure; }
    bool GetDeferredFlag() const { return deferred; }

private:
    QString id;
    ExecutionType executionType = ExecutionType::PostInstall;
    ExecutionCondition executionCondition;
    QString fileName;
    QVector<QString> parameters;
    QString function;
    QString workingDirectory;
    bool ignoreFailure = false;
    bool deferred = false;
};

} // namespace DataModel
} // namespace TarvoInstaller
