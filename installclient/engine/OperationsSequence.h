#pragma once

// A planned operation list with the package records the collector assembles for it.

#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/engine/operations/IOperation.h"
#include "installclient/package/UnifiedPackageCollector.h"

#include <QList>
#include <QString>

#include <list>

namespace TarvoInstaller {
namespace InstallClient {

// Owns its operations: destroying it deletes every one still in the list.
struct OperationsSequence
{
    OperationsSequence() = default;
    OperationsSequence(const OperationsSequence&) = delete;
    OperationsSequence& operator=(const OperationsSequence&) = delete;
    ~OperationsSequence();

    // Appends other's operations and records; other keeps its records but no operations.
    void Take(OperationsSequence& other);

    std::list<Operations::IOperation*> operations;
    QList<PackageAssemblyData> assemblyData;
};

} // namespace InstallClient
} // namespace TarvoInstaller
