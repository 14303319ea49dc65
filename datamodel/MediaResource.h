#pragma once

// One displayable resource (an icon, a licence text, a splash screen): a file name, a URL,
// a MIME type and inline Base64 content.

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class MediaResource
{
public:
    MediaResource() = default;

    void SetFileName(QString const& value) { fileName = value; }
    void SetUrl(QString const& value) { url = value; }
    // Accepted when the lower-case form is a MIME type name or alias of the system MIME
    // database, and stored lower-cased; otherwise Core::LogicErrorException
    // "Incorrect MIME type: " + value as given, and the type held stays.
    void SetMimeType(QString const& value);
    void SetBase64(QString const& value) { base64 = value; }

    QString GetFileName() const { return fileName; }
    QString GetUrl() const { return url; }
    QString GetMimeType() const { return mimeType; }
    QString GetBase64() const { return base64; }

    // All four fields equal, case-sensitive.
    bool operator==(MediaResource const& other) const;
    bool operator!=(MediaResource const& other) const { return !(*this == other); }

private:
    // The accepted names: every type's name lower-cased, then its aliases as the database
    // spells them. A process-wide list, filled once under a lock by the first check that
    // finds it empty (an empty database leaves it empty, so the next check asks again).
    static QVector<QString> ValidMimeTypes();

    QString fileName;
    QString url;
    QString mimeType;
    QString base64;
};

} // namespace DataModel
} // namespace TarvoInstaller
