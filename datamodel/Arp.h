#pragma once

// The uninstall entry of a component: id, publisher, links and icon.

#include "datamodel/MediaResource.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class ARP
{
public:
    // Publisher "Tarvo Corporation", everything else empty.
    ARP();

    // Checked with CheckIdFormat first; a refused id throws and the id held stays.
    void SetId(QString const& value);
    void SetPublisher(QString const& value) { publisher = value; }
    void SetHelpLink(QString const& value) { helpLink = value; }
    void SetUrlInfoAbout(QString const& value) { urlInfoAbout = value; }
    void SetUrlUpdateInfo(QString const& value) { urlUpdateInfo = value; }
    // Copied as given, without a second MIME check.
    void SetIcon(MediaResource const& value) { icon = value; }

    QString GetId() const { return id; }
    QString GetPublisher() const { return publisher; }
    QString GetHelpLink() const { return helpLink; }
    QString GetUrlInfoAbout() const { return urlInfoAbout; }
    QString GetUrlUpdateInfo() const { return urlUpdateInfo; }
    MediaResource GetIcon() const { return icon; }

private:
    QString id;
    QString publisher;
    QString helpLink;
    QString urlInfoAbout;
    QString urlUpdateInfo;
    MediaResource icon;
};

} // namespace DataModel
} // namespace TarvoInstaller
