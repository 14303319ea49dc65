#pragma once

// Component nodes of the engine tests: a manifest written into a temporary folder and
// checked by its sha256, with a variables manager of the test's own.

#include "datamodel/CheckSum.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/GraphNode.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/support/FileHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace TarvoInstaller {
namespace Test {

class TestNode
{
public:
    // json: the manifest's members after id, version and type; the file is named after the
    // id unless fileName is given.
    TestNode(const QString& folder, const QString& id, const QByteArray& json,
        const QByteArray& type = "component", const QString& fileName = QString())
        : variables(std::make_shared<MetaVariables::MetaVariablesManager>())
    {
        const QString path =
            QDir(folder).filePath((fileName.isEmpty() ? id : fileName) + QStringLiteral(".json"));
        QByteArray content =
            "{\"id\": \"" + id.toUtf8() + "\", \"version\": \"1.0\", \"type\": \"" + type + "\"";
        if (!json.isEmpty())
            content += ", " + json;
        content += "}";
        written = WriteBytes(path, content);
        DataModel::CheckSum sum;
        sum.SetValue(Sha256Hex(content));
        InstallClient::ManifestIntegrityData integrity;
        integrity.manifestPath = path;
        integrity.manifestCheckSums = { sum };
        node = std::make_unique<InstallClient::ComponentNode>(integrity, variables,
            InstallClient::SignedFileSize(path));
    }

    void Set(const QString& name, const QString& value)
    {
        node->data.metaVariables->SetVariable(name, value);
    }

    bool written = false;
    std::shared_ptr<MetaVariables::MetaVariablesManager> variables;
    std::unique_ptr<InstallClient::ComponentNode> node;
};

} // namespace Test
} // namespace TarvoInstaller

namespace TarvoInstaller {
namespace Test {

// The entries below a folder with the checksums of its files, for before-and-after
// comparisons.
inline QMap<QString, QString> FolderTree(const QString& folder)
{
    QMap<QString, QString> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        QFile file(path);
        tree.insert(QDir(folder).relativeFilePath(path),
            QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly) ? QStringLiteral("dir")
                                                                       : Sha256Hex(file.readAll()));
    }
    return tree;
}

// A program in folder that appends its arguments, one a line, to calls.txt, with "----"
// after each run, and exits with 0.
inline QString RecordingProgram(const QString& folder)
{
    const QString script = QDir(folder).filePath(QStringLiteral("recording.sh"));
    WriteBytes(script,
        "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"$a\" >> \"$d/calls.txt\"; "
        "done\necho ---- >> \"$d/calls.txt\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

inline QList<QStringList> RecordedCalls(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("calls.txt")));
    file.open(QIODevice::ReadOnly);
    QList<QStringList> calls;
    for (const QString& run :
        QString::fromUtf8(file.readAll()).split(QStringLiteral("----\n"), Qt::SkipEmptyParts))
        calls << run.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return calls;
}

// python3's web server on a free port of 127.0.0.1, serving a folder; stopped by its id.
class WebServer
{
public:
    explicit WebServer(const QString& root)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
        probe.close();
        process.setProgram("python3");
        process.setArguments({ "-m", "http.server", QString::number(port), "--bind", "127.0.0.1",
            "--directory", root });
        process.start();
        for (int i = 0; i < 200; ++i)
        {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(50))
                return;
            process.waitForFinished(25);
        }
    }
    ~WebServer()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString Url(const QString& name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(name);
    }

    quint16 port = 0;
    QProcess process;
};

} // namespace Test
} // namespace TarvoInstaller
