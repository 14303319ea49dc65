#pragma once

// The manifest names of the enumerations, and the readers that turn one JSON string into
// an enumerator.
//
// The tables are accessor functions over function-local statics: built on first use
// (thread-safe), read-only afterwards. Keys are exact, case-sensitive names. Readers that
// take a single enum-valued key lower-case the text and look it up themselves
// (SetEnumValue); the ConvertToEnum... readers below match the text exactly as written.

#include "core/GlobalVariables.h"
#include "core/JsonValue.h"
#include "core/utils/ChecksumAlgorithm.h"
#include "datamodel/Enumerations.h"
#include "datamodel/ManifestType.h"

#include <QHash>
#include <QString>

namespace TarvoInstaller {
namespace ManifestLoader {

QHash<QString, DataModel::OperatingSystem> const& OperatingSystemNames();
// "unknown" and "eclipse" to "vs2019"; Xcode has no name here.
QHash<QString, DataModel::IDE> const& IdeNames();
// The Visual Studio enumerators of DataModel::IDE by release year alone ("2019").
QHash<QString, DataModel::IDE> const& VisualStudioNames();
QHash<QString, Core::ChecksumAlgorithm> const& ChecksumAlgorithmNames();
QHash<QString, DataModel::CoexistenceAction> const& CoexistenceActionNames();
// Install, Modify, Repair and Remove only: the other modes have no manifest name.
QHash<QString, Core::InstallMode> const& InstallModeNames();
QHash<QString, DataModel::PreRequisiteType> const& PreRequisiteTypeNames();
QHash<QString, DataModel::PreRequisiteSequence> const& PreRequisiteSequenceNames();
QHash<QString, DataModel::HostArchitecture> const& HostArchitectureNames();
QHash<QString, DataModel::DependencyType> const& DependencyTypeNames();
QHash<QString, DataModel::ExecutionType> const& ExecutionTypeNames();
QHash<QString, DataModel::ReleaseType> const& ReleaseTypeNames();

// Each reads the value with GetString (its wrong-type error passes through) and throws
// ManifestSchemaException with its fixed text for a name the table lacks.
DataModel::OperatingSystem ConvertToEnumOS(Core::Json::JsonValueBase const& value);
DataModel::IDE ConvertToEnumIDE(Core::Json::JsonValueBase const& value);
DataModel::IDE ConvertToEnumIDEVisualStudio(Core::Json::JsonValueBase const& value);
Core::ChecksumAlgorithm ConvertToEnumChecksumAlgorithm(Core::Json::JsonValueBase const& value);
DataModel::CoexistenceAction ConvertToEnumCoexistenceAction(Core::Json::JsonValueBase const& value);
Core::InstallMode ConvertToEnumInstallMode(Core::Json::JsonValueBase const& value);
DataModel::PreRequisiteType ConvertToEnumPreRequestType(Core::Json::JsonValueBase const& value);
DataModel::PreRequisiteSequence ConvertToEnumPreRequisiteSequence(
    Core::Json::JsonValueBase const& value);
DataModel::HostArchitecture ConvertToEnumArchitecture(Core::Json::JsonValueBase const& value);
DataModel::DependencyType ConvertToEnumDependencyType(Core::Json::JsonValueBase const& value);
DataModel::ExecutionType ConvertToEnumExecutionType(Core::Json::JsonValueBase const& value);
DataModel::ReleaseType ConvertToEnumReleaseType(Core::Json::JsonValueBase const& value);
// Through DataModel::ManifestTypeMapper::FromString: Core::CoreException for an unknown name.
DataModel::ManifestType ConvertToEnumManifestType(Core::Json::JsonValueBase const& value);
// Through DataModel::InstallationStateMap(): Core::CoreException for an unknown name.
DataModel::InstallationState ConvertToEnumInstallationState(Core::Json::JsonValueBase const& value);

} // namespace ManifestLoader
} // namespace TarvoInstaller
