/*
 * Deletes the operations a sequence still holds, and joins two sequences into one.
 */
#include "installclient/engine/OperationsSequence.h"

namespace TarvoInstaller {
namespace InstallClient {

OperationsSequence::~OperationsSequence()
{
    for (Operations::IOperation* operation : operations)
        delete operation;
}

void OperationsSequence::Take(OperationsSequence& other)
{
    // splice moves the list nodes without copying, leaving other's list empty, so each operation
    // is deleted once. other must be a different sequence.
    operations.splice(operations.end(), other.operations);
    assemblyData += other.assemblyData;
}

} // namespace InstallClient
} // namespace TarvoInstaller
