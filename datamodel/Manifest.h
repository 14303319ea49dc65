#pragma once

// The header of every manifest document: id, language, version and kind. A plain value
// without virtual operations; every document class and the package-state record derive
// from it.

#include "core/Version.h"
#include "datamodel/ManifestType.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class Manifest
{
public:
    Manifest() = default;

    // Checked with CheckIdFormat before anything is stored.
    void SetId(QString const& id);
    // Stores GetLanguage(language); never throws.
    void SetLanguage(QString const& language);
    // Parsed into a Core::Version first; a bad text throws and the version stays.
    void SetVersion(QString const& version);
    void SetType(ManifestType const& type);

    QString GetId() const { return id; }
    // Normalised; empty when no language was set.
    QString GetLanguage() const { return language; }
    Core::Version GetVersion() const { return version; }
    ManifestType GetType() const { return type; }

    // GenerateObjectId(id, version text, language).
    QString GetObjectId() const;
    // id + ",v=" + version, then ",l=" + language when the language is not empty.
    static QString GenerateObjectId(QString const& id, QString const& version,
        QString const& language);

private:
    QString id;
    QString language;
    Core::Version version;
    ManifestType type = ManifestType::Component;
};

} // namespace DataModel
} // namespace TarvoInstaller
