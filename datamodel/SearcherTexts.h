#pragma once

// The texts of the searcher record that no other record shares.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

// The installed-package and graph-package names are checked as ids ("Incorrect id
// format: ") but name their own pattern when it does not compile.
constexpr char incorrectUpNameFormatPattern[] = "Incorrect UP name format regular expression: ";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller
