#pragma once

// One link shown with a product: id, title, URL and file name, all stored unchecked.

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class LinkResource
{
public:
    LinkResource() = default;

    // No format check: any text, the empty one included.
    void SetId(QString const& value) { id = value; }
    void SetTitle(QString const& value) { title = value; }
    void SetUrl(QString const& value) { url = value; }
    void SetFileName(QString const& value) { fileName = value; }

    QString GetId() const { return id; }
    QString GetTitle() const { return title; }
    QString GetUrl() const { return url; }
    QString GetFileName() const { return fileName; }

    bool operator==(LinkResource const& other) const
    {
        return id == other.id && title == other.title && url == other.url
            && fileName == other.fileName;
    }
    bool operator!=(LinkResource const& other) const { return !(*this == other); }

private:
    QString id;
    QString title;
    QString url;
    QString fileName;
};

} // namespace DataModel
} // namespace TarvoInstaller
