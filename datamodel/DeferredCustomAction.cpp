/*
 * Routes an id given at construction through the same checked setter as a later one, so only
 * default construction skips the check.
 */
#include "datamodel/DeferredCustomAction.h"

#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

DeferredCustomAction::DeferredCustomAction(QString const& value)
{
    SetId(value);
}

DeferredCustomAction::~DeferredCustomAction() = default;

void DeferredCustomAction::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

} // namespace DataModel
} // namespace TarvoInstaller
