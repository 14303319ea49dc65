/*
 * Builds a chain in which each document points to the next: the installed manifest names the
 * channel, the channel names package manifests, and the package manifest names the archive.
 * Publish creates them from the far end backwards, because checksums are taken from bytes that
 * earlier steps leave in the archive and packageManifest members. Pool then loads the installed
 * manifest from the local folder on first use, so Publish has to succeed before it. UpdateOptions
 * breaks or changes single links of the chain.
 */
#pragma once

// An installed package whose channel and newer package are published on the test's nginx,
// all signed by the test PKI, with a newer bootstrapper archive: a script that records its
// arguments and the proxy it was given, and exits with UPDATE_EXIT.

#include "core/download/DownloadManager.h"
#include "installclient/package/Package.h"
#include "installclient/package/UnifiedObjectsPool.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/HttpServers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace TarvoInstaller {
namespace Test {

// The channel lists every published version; only 2.0 has a package manifest on the site,
// and the installed package's channel range ends below 3.0.
struct UpdateOptions
{
    // With the range [1.0,3.0) in the installed package, 2.0 qualifies and 3.0 does not, since the
    // upper bound is excluded.
    QStringList publishedVersions{ QStringLiteral("2.0"), QStringLiteral("3.0") };
    // Changes the name written in the channel's payloads; the file is still served as
    // packagemanifest.json.
    QString packageFileName = QStringLiteral("packagemanifest.json");
    // The channel is rewritten after signing, so its signature belongs to other bytes.
    bool tamperChannel = false;
    bool wrongArchiveChecksum = false;
    // Adds an entry named ../evil, which points outside the folder the archive is unpacked in.
    bool climbingArchive = false;
    // The channel names the package manifest with its checksum and without a signature file.
    bool packageWithoutSignature = false;
    // Where the installed package looks for its channel, when not on the site.
    QString channelUrl;
};

class UpdateSite
{
public:
    UpdateSite(const NginxServer& nginx, const QString& name, const UpdateOptions& options = {})
        : nginx(nginx)
        , name(name)
        , options(options)
    {
    }

    // Uses the same name prefix as Serve, so a file published there is found under this address.
    QString Url(const QString& file) const { return nginx.Url(name + "/" + file); }
    QString Local(const QString& file) const { return folder.filePath(file); }

    // Publishes everything and makes the installed package; false when a step failed.
    bool Publish()
    {
        // The && chain stops at the first failure and fixes the order: the package needs the
        // archive's bytes for its checksum, and the channel may need those of the package
        // manifest.
        return !SamplePackage::Pki().isEmpty() && PublishArchive() && PublishPackage()
            && PublishChannel() && WriteInstalled();
    }

    // The pool of the one installed product.
    InstallClient::UnifiedObjectsPool<InstallClient::Product>& Pool()
    {
        // Built once; later calls return the same pool with the same product.
        if (!package)
        {
            package =
                std::make_unique<InstallClient::Package>(Local("installed/packagemanifest.json"),
                    std::make_shared<MetaVariables::MetaVariablesManager>());
            // PackageManifest writes exactly one product, so first() has an element to return. The
            // raw pointer is borrowed from the package, which this object keeps.
            auto* manifest = package->GetPackages().first().get();
            InstallClient::Product* product =
                pool.NewIndexed(InstallClient::Index{ QStringLiteral("tools.product"),
                                    Core::Version(QStringLiteral("1.0")), QStringLiteral("en-us") },
                    package.get(), manifest);
            product->SetIsInstalled(true);
        }
        return pool;
    }

    // Has to match the index used in Pool, or a lookup with it would miss the product.
    const InstallClient::Index installed{ QStringLiteral("tools.product"),
        Core::Version(QStringLiteral("1.0")), QStringLiteral("en-us") };

private:
    static QJsonObject Header(const char* id, const QString& version, const char* type)
    {
        return QJsonObject{ { "id", id }, { "version", version }, { "type", type } };
    }

    // Serves both the installed 1.0 and the published 2.0 manifest, so the two differ just in
    // version and includes. The language belongs to the product, not to the package around it.
    static QJsonObject PackageManifest(const QString& version, const QJsonArray& includes)
    {
        QJsonObject product = Header("tools.product", version, "product");
        product["language"] = "en-us";
        product["display"] = QJsonObject{ { "localized",
            QJsonArray{ QJsonObject{ { "language", "en-us" }, { "title", "Tools" } } } } };
        QJsonObject manifest = Header("tools.package", version, "packagemanifest");
        manifest["manifestVersion"] = "1.0";
        manifest["buildDate"] = "2024-02-15T08:30:00";
        manifest["productDisplayVersion"] = version;
        manifest["productLineId"] = "tools";
        manifest["productLineName"] = "Tools";
        manifest["productLineVersion"] = "1";
        manifest["productRelease"] = "Gold";
        manifest["packages"] = QJsonArray{ product };
        manifest["includes"] = includes;
        return manifest;
    }

    // Writes the file on the server, signed when asked; its bytes.
    QByteArray Serve(const QString& file, const QByteArray& content, bool sign)
    {
        // An empty result means failure to the callers, so a signing error is reported that way.
        // Otherwise the caller gets the exact bytes served, fit for a checksum.
        const QString path = nginx.WriteFile(name + "/" + file, content);
        if (sign && !SamplePackage::Sign(path))
            return {};
        return content;
    }

    bool PublishArchive()
    {
        const QString root = Local("archive");
        QDir().mkpath(root + "/content");
        QFile script(root + "/content/bootstrapper");
        if (!script.open(QIODevice::WriteOnly))
            return false;
        // The first printf writes one argument per line and starts the record anew, the second
        // appends the proxy line. Arguments a and b give the lines a, b and proxy=. UPDATE_RECORD
        // has to be set in the environment; without UPDATE_EXIT the script exits with 0.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$UPDATE_RECORD\"\n"
                     "printf 'proxy=%s\\n' \"$http_proxy\" >> \"$UPDATE_RECORD\"\n"
                     "exit \"${UPDATE_EXIT:-0}\"\n");
        script.close();
        // Set before tar runs, because the archive stores the file mode and the unpacked script
        // must be executable.
        script.setPermissions(
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Lies beside the content folder, so ../evil reaches it from where tar works.
        QFile(root + "/evil").open(QIODevice::WriteOnly);
        // P makes tar keep a leading ../ in entry names, which it would otherwise strip. The f
        // comes last because the archive's path has to follow it.
        QStringList arguments{ "-C", root + "/content", "-czPf", root + "/bootstrapper.tgz",
            "bootstrapper" };
        if (options.climbingArchive)
            arguments << "../evil";
        QProcess tar;
        tar.start("tar", arguments);
        if (!tar.waitForFinished(30000) || tar.exitCode() != 0)
            return false;
        // Served without a signature; the checksum in the package manifest covers it instead.
        archive =
            Serve("bootstrapper.tgz", SamplePackage::ReadFile(root + "/bootstrapper.tgz"), false);
        return !archive.isEmpty();
    }

    bool PublishPackage()
    {
        // Hashes the bytes kept by PublishArchive. The size below stays correct in both cases, so
        // with wrongArchiveChecksum the checksum alone is off.
        const QString sha =
            options.wrongArchiveChecksum ? QString(64, '0') : SamplePackage::Sha256(archive);
        QJsonObject bootstrapper = Header("tools.bootstrapper", "2.0", "bootstrapper");
        bootstrapper["payloads"] = QJsonArray{ QJsonObject{ { "fileName", "bootstrapper.tgz" },
            { "url", Url("bootstrapper.tgz") }, { "size", archive.size() }, { "sha256", sha } } };
        // The bytes are kept because PublishChannel may write their checksum into the channel.
        packageManifest = Serve("v2.0/packagemanifest.json",
            SamplePackage::Json(PackageManifest("2.0", QJsonArray{ bootstrapper })), true);
        return !packageManifest.isEmpty();
    }

    bool PublishChannel()
    {
        QJsonArray packages;
        for (const QString& version : options.publishedVersions)
        {
            QJsonObject reference = Header("tools.package", version, "packagemanifest");
            QJsonObject manifest{ { "fileName", options.packageFileName },
                { "url", Url("v" + version + "/packagemanifest.json") } };
            QJsonArray payloads;
            if (options.packageWithoutSignature)
            {
                // Has to be set before append, which stores a copy of the object.
                manifest["sha256"] = SamplePackage::Sha256(packageManifest);
                payloads.append(manifest);
            }
            else
            {
                payloads.append(manifest);
                payloads.append(QJsonObject{ { "fileName", options.packageFileName + ".sig" },
                    { "url", Url("v" + version + "/packagemanifest.json.sig") } });
            }
            reference["payloads"] = payloads;
            packages.append(reference);
        }
        QJsonObject channel = Header("tools.channel", "1.0", "channelmanifest");
        channel["manifestVersion"] = "2.0";
        channel["packages"] = packages;
        if (Serve("channel.json", SamplePackage::Json(channel), true).isEmpty())
            return false;
        // Overwrites the content after Serve has signed it. The added blank is still valid JSON,
        // so the signature is what no longer fits, not the syntax.
        if (options.tamperChannel)
            nginx.WriteFile(name + "/channel.json", SamplePackage::Json(channel) + " ");
        return true;
    }

    bool WriteInstalled()
    {
        QJsonObject include = Header("tools.channel", "1.0", "channelmanifest");
        include["packageVersion"] = "[1.0,3.0)";
        // Replaces the address of the channel alone; its signature payload still points to the
        // site.
        const QString channel =
            options.channelUrl.isEmpty() ? Url("channel.json") : options.channelUrl;
        include["payloads"] = QJsonArray{ QJsonObject{ { "fileName", "channel.json" },
                                              { "url", channel } },
            QJsonObject{ { "fileName", "channel.json.sig" }, { "url", Url("channel.json.sig") } } };
        const QString path = Local("installed/packagemanifest.json");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        const QByteArray content =
            SamplePackage::Json(PackageManifest("1.0", QJsonArray{ include }));
        // The comma expression closes the file before Sign reads it, so that buffered bytes are on
        // disk. It is reached only when the whole content was written.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
            && (file.close(), SamplePackage::Sign(path));
    }

    // Held by value, so the site works on its own copy of the server object passed in.
    NginxServer nginx;
    QString name;
    UpdateOptions options;
    QTemporaryDir folder;
    QByteArray archive;
    QByteArray packageManifest;
    // Declared before the pool, so it is destroyed after it: the pool's product was given pointers
    // into this package.
    std::unique_ptr<InstallClient::Package> package;
    InstallClient::UnifiedObjectsPool<InstallClient::Product> pool;
};

} // namespace Test
} // namespace TarvoInstaller
