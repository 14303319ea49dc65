#pragma once

// The product (id, language, version) that a bootstrapper or download-configuration
// manifest starts with.

#include "core/Version.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class StartupProduct
{
public:
    StartupProduct() = default;

    // Checked with CheckIdFormat first; a refused id throws and the id held stays.
    void SetId(QString const& value);
    // Stores GetLanguage(value); never throws.
    void SetLanguage(QString const& value);
    // Parsed into a Core::Version first; a bad text throws and the version stays.
    void SetVersion(QString const& value);

    QString GetId() const { return id; }
    // Empty until set.
    QString GetLanguage() const { return language; }
    Core::Version GetVersion() const { return version; }

private:
    QString id;
    QString language;
    Core::Version version;
};

} // namespace DataModel
} // namespace TarvoInstaller
