/*
 * Fills in the program and its arguments in one step, storing both as given, unchecked.
 */
#include "datamodel/ExecuteParameters.h"

namespace TarvoInstaller {
namespace DataModel {

ExecuteParameters::ExecuteParameters(QString const& fileName, QVector<QString> const& parameters)
    : fileName(fileName)
    , parameters(parameters)
{
}

} // namespace DataModel
} // namespace TarvoInstaller
