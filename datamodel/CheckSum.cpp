/*
 * Stores an expected digest only after its format has been checked.
 */
#include "datamodel/CheckSum.h"

#include "datamodel/DataModelTexts.h"
#include "datamodel/Helpers.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace DataModel {

void CheckSum::SetValue(QString const& text)
{
    // Compiled once and anchored at both ends, so the whole text must match: "ab12" fits, "ab-12"
    // does not.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]+")));
    CheckTextFormat(text, pattern, Texts::incorrectChecksumFormat,
        Texts::incorrectChecksumFormatPattern);
    value = text;
}

} // namespace DataModel
} // namespace TarvoInstaller
