#pragma once

// Helpers of the archive tests: real archives made at test time with tar and the
// compressors, hand-made (also hostile) archives built by python3, and tree snapshots.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace TarvoInstaller {
namespace Test {

// Relative path -> file content, "<dir>" for a folder or "-> target" for a link.
using Tree = std::map<std::string, std::string>;

inline bool RunTool(const QString& program, const QStringList& arguments,
    const QString& workDir = QString())
{
    QProcess process;
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs body in a forked child and returns the exit code it gives (-1 when the child did not
// end normally). For tests that limit or confine a process.
inline int ExitCodeOfChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

inline void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline Tree ReadTree(const QString& root)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        const QFileInfo info(path);
        const std::string relative = QDir(root).relativeFilePath(path).toStdString();
        if (info.isSymLink())
            tree[relative] = "-> " + info.symLinkTarget().toStdString();
        else if (info.isDir())
            tree[relative] = "<dir>";
        else
            tree[relative] = ReadFile(path).toStdString();
    }
    return tree;
}

inline void MakeTree(const QString& root, const Tree& tree)
{
    for (const auto& [name, content] : tree)
    {
        const QString path = root + "/" + QString::fromStdString(name);
        if (content == "<dir>")
            QDir().mkpath(path);
        else
            WriteFile(path, QByteArray::fromStdString(content));
    }
}

// Builds an archive from entries given in order: {"name", "type" (file, dir, sym, hard),
// "data", "target"}. format: "tar" or "zip".
inline bool MakeArchive(const QString& path, const QString& format, const QJsonArray& entries)
{
    static const char* const script = R"PY(
import io, json, sys, tarfile, zipfile
path, fmt, entries = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
if fmt == "zip":
    with zipfile.ZipFile(path, "w") as z:
        for e in entries:
            z.writestr(e["name"], e.get("data", ""))
    sys.exit(0)
with tarfile.open(path, "w", format=tarfile.GNU_FORMAT) as t:
    for e in entries:
        info = tarfile.TarInfo(e["name"])
        data = e.get("data", "").encode()
        kind = e.get("type", "file")
        info.mode = 0o755 if kind == "dir" else 0o644
        if kind == "dir":
            info.type = tarfile.DIRTYPE
        elif kind == "sym":
            info.type, info.linkname = tarfile.SYMTYPE, e["target"]
        elif kind == "hard":
            info.type, info.linkname = tarfile.LNKTYPE, e["target"]
        elif kind == "fifo":
            info.type = tarfile.FIFOTYPE
        elif kind == "chr":
            info.type, info.devmajor, info.devminor = tarfile.CHRTYPE, 1, 3
        else:
            info.size = len(data)
        t.addfile(info, io.BytesIO(data) if kind == "file" else None)
)PY";
    const QString json = QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
    return RunTool("python3", { "-c", script, path, format, json });
}

inline QJsonObject Entry(const QString& name, const QString& data = QString())
{
    return QJsonObject{ { "name", name }, { "type", "file" }, { "data", data } };
}

inline QJsonObject Link(const QString& type, const QString& name, const QString& target)
{
    return QJsonObject{ { "name", name }, { "type", type }, { "target", target } };
}

} // namespace Test
} // namespace TarvoInstaller
