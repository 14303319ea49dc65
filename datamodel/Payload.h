#pragma once

// Payload files of a package or component, and the file entries of a file-list manifest.

#include "datamodel/CheckSum.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class Payload
{
public:
    Payload() = default;

    // Relative to the folder of the manifest that lists the payload.
    void SetFileName(QString const& value) { fileName = value; }
    // Appends; several checksums of one algorithm are all kept, in order.
    void PushBackCheckSum(CheckSum const& checkSum) { checkSums.push_back(checkSum); }
    void SetSize(qint64 value) { size = value; }
    void SetUrl(QString const& value) { url = value; }
    // Copied into the installer cache with its package.
    void SetCache(bool const& value) { cache = value; }
    // Gathered for download when a product's component graph is built.
    void SetPreDownload(bool const& value) { preDownload = value; }

    QString GetFileName() const { return fileName; }
    QVector<CheckSum> GetCheckSums() const { return checkSums; }
    qint64 GetSize() const { return size; }
    QString GetUrl() const { return url; }
    bool GetCache() const { return cache; }
    bool GetPreDownload() const { return preDownload; }

private:
    QString fileName;
    QVector<CheckSum> checkSums;
    qint64 size = 0;
    QString url;
    bool cache = false;
    bool preDownload = false;
};

// One entry of a file-list manifest.
class File
{
public:
    File() = default;

    void SetFileName(QString const& value) { fileName = value; }
    void PushBackCheckSum(CheckSum const& checkSum) { checkSums.push_back(checkSum); }

    QString GetFileName() const { return fileName; }
    QVector<CheckSum> GetCheckSums() const { return checkSums; }

private:
    QString fileName;
    QVector<CheckSum> checkSums;
};

} // namespace DataModel
} // namespace TarvoInstaller
