#pragma once

// The reduced form of a custom action that a session manifest lists under
// "deferredCustomActions".

#include "datamodel/Certificate.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class DeferredCustomAction : public Certificate
{
public:
    DeferredCustomAction() = default;
    // Passes the id through SetId: an id of the wrong form fails construction.
    explicit DeferredCustomAction(QString const& id);
    DeferredCustomAction(DeferredCustomAction const&) = default;
    DeferredCustomAction& operator=(DeferredCustomAction const&) = default;
    DeferredCustomAction(DeferredCustomAction&&) = default;
    DeferredCustomAction& operator=(DeferredCustomAction&&) = default;
    ~DeferredCustomAction() override;

    // Checked with CheckIdFormat before anything is stored.
    void SetId(QString const& value);
    void SetFileName(QString const& value) { fileName = value; }
    // Appends; order and duplicates kept.
    void PushBackParameter(QString const& parameter) { parameters.push_back(parameter); }
    void SetFunction(QString const& value) { function = value; }
    void SetIgnoreFailure(bool const& value) { ignoreFailure = value; }

    QString GetId() const { return id; }
    QString GetFileName() const { return fileName; }
    QVector<QString> GetParameters() const { return parameters; }
    QString GetFunction() const { return function; }
    bool GetIgnoreFailure() const { return ignoreFailure; }

private:
    QString id;
    QString fileName;
    QVector<QString> parameters;
    QString function;
    bool ignoreFailure = false;
};

} // namespace DataModel
} // namespace TarvoInstaller
