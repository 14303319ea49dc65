/*
 * Writes a component graph out for diagnosis, either as a DOT file of its edges next to the main
 * log or as a text list of node states in the log. Both dumps recurse from the root, use explored
 * to print shared nodes once, and reset the flags at the end. They therefore need clear flags on
 * entry. Object ids come from the manifests, so a dump can trigger loading and fail with its
 * exceptions.
 */
#include "installclient/graph/GraphDump.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"

#include <QFile>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

const char* EdgeAttributes(const DependencyData& data)
{
    switch (data.type)
    {
    case DataModel::DependencyType::Required:
        return Texts::dotRequired;
    case DataModel::DependencyType::Optional:
        return data.visibility == DataModel::Visibility::Visible ? Texts::dotOptionalVisible
                                                                 : Texts::dotOptionalOther;
    // Other dependency types are drawn as plain edges with no attributes.
    default:
        return "";
    }
}

} // namespace

QString DotFilePath(const QString& rootObjectId, const QString& suffix)
{
    const QString logFolder = QFileInfo(Core::Log::GetLogFilePath(false)).absolutePath();
    return Core::IO::JoinPath(logFolder,
        QString::fromLatin1(Texts::dumpFileName).arg(rootObjectId, suffix));
}

void DumpGraphAsDot(ComponentGraph* graph, const QString& suffix)
{
    if (!graph || !graph->root)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::dumpNullGraph));
        return;
    }
    // Without a main log there is no log folder; the working folder is no place for dumps.
    if (Core::Log::GetLogFilePath(false).isEmpty())
        return;
    QFile file(DotFilePath(ObjectId(graph->root), suffix));
    // Truncate replaces an earlier dump with the same root id and suffix; a different suffix keeps
    // both.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    {
        Core::Log::LogError(QString::fromLatin1(Texts::dumpCannotOpen));
        return;
    }
    QTextStream stream(&file);
    stream << Texts::dotHeader << '\n';
    DumpNodeAsDot(graph->root, stream);
    stream << '}';
    stream.flush();
    file.close();
    // Also returns operationStatus to NoOperation, so a dump taken after operations were planned
    // discards that plan.
    ResetNodesFlags(graph->pool);
}

// Prints a node's edges, then descends. For root with children A and B that share child C, the
// lines are root to A, root to B, A to C, B to C. A node without children prints nothing itself
// and appears just as a target.
void DumpNodeAsDot(ComponentNode* node, QTextStream& stream)
{
    if (node->explored)
        return;
    const QString objectId = ObjectId(node);
    for (const Edge<ComponentNode>& edge : node->children)
    {
        // The quotes let a name contain characters, such as the dots of a version, that a bare DOT
        // identifier does not allow.
        stream << '"' << objectId << "\" -> \"" << ObjectId(edge.node) << '"'
               << EdgeAttributes(*edge.data) << '\n';
        // Set before the descent below, so a cycle ends. A leaf is never marked, which costs
        // nothing because it has no edges to repeat.
        node->explored = true;
    }
    for (const Edge<ComponentNode>& edge : node->children)
        DumpNodeAsDot(edge.node, stream);
}

void DumpGraphState(ComponentGraph* graph, bool toUserLog)
{
    if (!graph || !graph->root || !graph->pool)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::dumpNullGraph));
        return;
    }
    // The list is collected in one string first, so it reaches the log as a single message.
    QString text;
    QTextStream stream(&text);
    stream << Texts::stateHeading << '\n' << Core::dashLineLogSeparator() << '\n';
    DumpNodeState(graph->root, stream);
    stream << Core::dashLineLogSeparator() << '\n';
    stream.flush();
    // The user log gets an additional copy; the message below is written in either case.
    if (toUserLog)
        Core::Log::Instance().Message(Core::Log::Info, true, text);
    Core::Log::Instance().Message(Core::Log::Info, false, text);
    ResetNodesFlags(graph->pool);
}

void DumpNodeState(ComponentNode* node, QTextStream& stream)
{
    if (node->explored)
        return;
    stream << ObjectId(node) << ", "
           << (IsEnabled(node) ? Texts::stateEnabled : Texts::stateDisabled) << ", "
           << (IsSelected(node) ? Texts::stateSelected : Texts::stateNotSelected) << ", "
           << (IsInstalled(node) ? Texts::stateInstalled : Texts::stateNotInstalled) << '\n';
    // Marked after its line is written and before its children, so a node with several parents is
    // listed once, where it is first reached.
    node->explored = true;
    for (const Edge<ComponentNode>& edge : node->children)
        DumpNodeState(edge.node, stream);
}

} // namespace InstallClient
} // namespace TarvoInstaller
