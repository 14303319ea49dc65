/*
 * Gives the uninstall entry its default publisher and stores its id only after the format check
 * has passed.
 */
#include "datamodel/Arp.h"

#include "datamodel/DisplayTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

ARP::ARP()
    : publisher(QString::fromUtf8(Texts::defaultArpPublisher))
{
}

void ARP::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

} // namespace DataModel
} // namespace TarvoInstaller
