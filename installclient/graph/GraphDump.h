#pragma once

// A DOT file of a graph's dependency edges beside the main log, and a state table of its
// nodes in the log.

#include "installclient/graph/GraphNode.h"

#include <QString>
#include <QTextStream>

namespace TarvoInstaller {
namespace InstallClient {

void DumpGraphAsDot(ComponentGraph* graph, const QString& suffix);
void DumpNodeAsDot(ComponentNode* node, QTextStream& stream);
void DumpGraphState(ComponentGraph* graph, bool toUserLog);
void DumpNodeState(ComponentNode* node, QTextStream& stream);
// The file DumpGraphAsDot writes for a root's object id and a suffix.
QString DotFilePath(const QString& rootObjectId, const QString& suffix);

} // namespace InstallClient
} // namespace TarvoInstaller
