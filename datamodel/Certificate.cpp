/*
 * Keeps certificate file names in the order they were added and hands them out as a copy of the
 * list.
 */
#include "datamodel/Certificate.h"

namespace TarvoInstaller {
namespace DataModel {

Certificate::~Certificate() = default;

void Certificate::PushBackCertificateFileName(QString const& fileName)
{
    certificateFileNames.push_back(fileName);
}

QVector<QString> Certificate::GetCertificateFileNames() const
{
    return certificateFileNames;
}

} // namespace DataModel
} // namespace TarvoInstaller
