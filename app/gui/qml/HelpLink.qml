import QtQuick 2.12
import "Constants"

// A help link of the failure page, opened through the installer's one opener.
LinkText {
    property url url
    color: Colors.installationFailLink
    font.pointSize: Sizes.font.m
    onActivated: installerData.OpenExternalUrl(url)
}
