#pragma once

// A signed sample package written at test time: package manifest (signed), two content
// manifests (the second included by the first, checked by checksum, also signed so that
// caching copies their signatures), component manifests (checked by checksum, signed) and
// payloads. URLs point below baseUrl, so the same files serve from a web server. The test
// PKI of scripts/make-test-pki.sh is made once per process and its root trusted.
//
//   sample.product (product) -> sample.core (required), sample.docs (optional, visible)
//   content.json lists sample.product and sample.core and includes more.json (sample.docs)

#include "blocks/SignClient/sv_lib.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace TarvoInstaller {
namespace Test {

class SamplePackage
{
public:
    // The PKI folder of this process; empty when the script failed (the test then fails).
    static QString Pki()
    {
        static QTemporaryDir* pki = MakePki();
        return pki ? pki->path() : QString();
    }

    static bool Sign(const QString& path)
    {
        return RunScript({ QStringLiteral("sign"), Pki(), path });
    }

    static QString Sha256(const QByteArray& content)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    }

    // folder: where the files go; baseUrl: what their URLs start with.
    SamplePackage(const QString& folder, const QString& baseUrl)
        : folder(folder)
        , baseUrl(baseUrl)
    {
    }

    QString Path(const QString& name) const { return QDir(folder).filePath(name); }
    QString ManifestPath() const { return Path(QStringLiteral("packagemanifest.json")); }

    // Writes and signs every file; false when a write or a signature failed.
    bool Write()
    {
        const QJsonObject core =
            Component(QStringLiteral("sample.core"), QStringLiteral("component"), QJsonArray(),
                QJsonArray{ Payload(QStringLiteral("core.bin"), "core payload", true, false),
                    Payload(QStringLiteral("tool.bin"), "tool payload", false, false) });
        const QJsonObject docs =
            Component(QStringLiteral("sample.docs"), QStringLiteral("component"), QJsonArray(),
                QJsonArray{ Payload(QStringLiteral("guide.txt"), "guide", true, false) });
        QJsonObject product = Component(QStringLiteral("sample.product"), QStringLiteral("product"),
            QJsonArray{ Dependency(QStringLiteral("sample.core"), "required", true),
                Dependency(QStringLiteral("sample.docs"), "optional", true) },
            QJsonArray{ Payload(QStringLiteral("readme.txt"), "read me first", false, true) });
        product["language"] = QStringLiteral("en-us");
        bool ok = WriteComponent(QStringLiteral("core"), core)
            && WriteComponent(QStringLiteral("docs"), docs)
            && WriteComponent(QStringLiteral("product"), product);
        ok = ok
            && WriteContent(QStringLiteral("more.json"), QStringLiteral("sample.more"),
                QJsonArray{ Entry(docs, QStringLiteral("docs")) }, QJsonArray());
        ok = ok
            && WriteContent(QStringLiteral("content.json"), QStringLiteral("sample.content"),
                QJsonArray{ Entry(product, QStringLiteral("product")),
                    Entry(core, QStringLiteral("core")) },
                QJsonArray{ Include(QStringLiteral("more.json")) });
        return ok && WritePackageManifest(QJsonArray{ Include(QStringLiteral("content.json")) });
    }

    // The package manifest with the given includes and one product entry, signed.
    bool WritePackageManifest(const QJsonArray& includes,
        const QString& productId = QStringLiteral("sample.product"),
        const QString& productLanguage = QStringLiteral("en-us"))
    {
        QJsonObject title{ { "language", "en-us" }, { "title", "Sample" },
            { "links",
                QJsonArray{ QJsonObject{ { "id", "notes" }, { "title", "Notes" },
                    { "url", "https://example.invalid/notes" } } } } };
        QJsonObject titleDe{ { "language", "de-de" }, { "title", "Beispiel" } };
        QJsonObject entry{ { "id", productId }, { "version", "1.0" }, { "type", "product" },
            { "display", QJsonObject{ { "localized", QJsonArray{ title, titleDe } } } } };
        if (!productLanguage.isEmpty())
            entry["language"] = productLanguage;
        QJsonObject manifest{ { "id", "sample.package" }, { "version", "1.0" },
            { "type", "packagemanifest" }, { "manifestVersion", "1.0" },
            { "buildDate", "2024-02-15T08:30:00" }, { "productDisplayVersion", "1.0" },
            { "productLineId", "sample" }, { "productLineName", "Sample" },
            { "productLineVersion", "1" }, { "productRelease", "Beta" },
            { "packages", QJsonArray{ entry } }, { "includes", includes } };
        return WriteFile(QStringLiteral("packagemanifest.json"), Json(manifest), true);
    }

    // A content manifest with its entries and includes, signed; the checksum callers put
    // into the including reference is taken from the file as written.
    bool WriteContent(const QString& name, const QString& id, const QJsonArray& packages,
        const QJsonArray& includes)
    {
        const QJsonObject manifest{ { "id", id }, { "version", "1.0" },
            { "type", "contentmanifest" }, { "manifestVersion", "1.0" }, { "packages", packages },
            { "includes", includes } };
        return WriteFile(name, Json(manifest), true);
    }

    // A reference to a content manifest already written, with its checksum.
    QJsonObject Include(const QString& name) const
    {
        const QByteArray content = ReadFile(Path(name));
        return QJsonObject{ { "id", QFileInfo(name).baseName() }, { "version", "1.0" },
            { "type", "contentmanifest" },
            { "payloads",
                QJsonArray{ QJsonObject{ { "fileName", name }, { "url", Url(name) },
                    { "size", content.size() }, { "sha256", Sha256(content) } } } } };
    }

    // The content entry of a component written by WriteComponent: its header and the
    // manifest and signature payloads, with checksums.
    QJsonObject Entry(const QJsonObject& component, const QString& dir) const
    {
        QJsonArray payloads;
        for (const QString& name : { dir + "/manifest.json", dir + "/manifest.json.sig" })
        {
            const QByteArray content = ReadFile(Path(name));
            payloads.push_back(QJsonObject{ { "fileName", name }, { "url", Url(name) },
                { "size", content.size() }, { "sha256", Sha256(content) } });
        }
        QJsonObject entry{ { "id", component.value("id") }, { "version", "1.0" },
            { "type", component.value("type") }, { "payloads", payloads } };
        if (component.contains("language"))
            entry["language"] = component.value("language");
        return entry;
    }

    QJsonObject Component(const QString& id, const QString& type, const QJsonArray& dependencies,
        const QJsonArray& payloads) const
    {
        return QJsonObject{ { "id", id }, { "version", "1.0" }, { "type", type },
            { "dependencies", dependencies }, { "payloads", payloads } };
    }

    static QJsonObject Dependency(const QString& id, const char* type, bool visible)
    {
        return QJsonObject{ { "id", id }, { "version", "[1.0,2.0)" }, { "type", type },
            { "visible", visible } };
    }

    // A payload whose file is written beside its component manifest later (payloads).
    QJsonObject Payload(const QString& name, const QByteArray& content, bool cache,
        bool preDownload)
    {
        pendingPayloads.push_back({ name, content });
        return QJsonObject{ { "fileName", name }, { "url", QString() }, { "size", content.size() },
            { "cache", cache }, { "preDownload", preDownload }, { "sha256", Sha256(content) } };
    }

    // Writes the component manifest into dir (signed) and its payloads beside it.
    bool WriteComponent(const QString& dir, QJsonObject component)
    {
        QJsonArray payloads = component.value("payloads").toArray();
        for (int i = 0; i < payloads.size(); ++i)
        {
            QJsonObject payload = payloads[i].toObject();
            const QString name = payload.value("fileName").toString();
            payload["url"] = Url(dir + "/" + name);
            payloads[i] = payload;
            for (const auto& pending : pendingPayloads)
                if (pending.first == name && !WriteFile(dir + "/" + name, pending.second, false))
                    return false;
        }
        component["payloads"] = payloads;
        return WriteFile(dir + "/manifest.json", Json(component), true);
    }

    bool WriteFile(const QString& name, const QByteArray& content, bool sign) const
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(content) != content.size())
            return false;
        file.close();
        return !sign || Sign(path);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString Url(const QString& name) const { return baseUrl + "/" + name; }

    static QByteArray Json(const QJsonObject& object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Indented);
    }

    QString folder;
    QString baseUrl;

private:
    static bool RunScript(const QStringList& arguments)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"),
            QStringList{ QStringLiteral(TARVO_SOURCE_DIR "/scripts/make-test-pki.sh") }
                + arguments);
        return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit
            && script.exitCode() == 0;
    }

    static QTemporaryDir* MakePki()
    {
        auto* pki = new QTemporaryDir;
        if (!pki->isValid() || !RunScript({ pki->path() }))
            return nullptr;
        std::string error;
        const QByteArray root = ReadFile(pki->filePath(QStringLiteral("root.pem")));
        if (addCA(root.constData(), error) != 1)
            return nullptr;
        return pki;
    }

    QList<QPair<QString, QByteArray>> pendingPayloads;
};

} // namespace Test
} // namespace TarvoInstaller
