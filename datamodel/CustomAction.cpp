/*
 * Holds a custom action's id; the constructor takes it as given, while SetId checks the format
 * before replacing it.
 */
#include "datamodel/CustomAction.h"

#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

CustomAction::CustomAction(QString const& value)
    : id(value)
{
}

CustomAction::~CustomAction() = default;

void CustomAction::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

} // namespace DataModel
} // namespace TarvoInstaller
