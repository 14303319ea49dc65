#pragma once

// A dependency of a component on another one: which component, in which versions, of
// which kind, and when and how visibly it applies.

#include "core/VersionRange.h"
#include "datamodel/Enumerations.h"
#include "datamodel/MatchAnyVersionRange.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// Whether the dependency's target is shown. NotGiven leaves it to the target's own
// manifest.
enum class Visibility : qint32
{
    Visible = 0,
    Invisible = 1,
    NotGiven = 2
};

// The product tags under which a dependency applies.
class When
{
public:
    When() = default;

    // Letters, digits, dots, underscores and hyphens; otherwise Core::LogicErrorException
    // "Incorrect productTag format: " + tag. Appended in order, repeats kept.
    void PushBackProductTag(QString const& tag);
    QVector<QString> GetProductTags() const { return productTags; }

private:
    QVector<QString> productTags;
};

class Dependency
{
public:
    // Required, any version, visibility not given, no tags, flags false.
    Dependency();

    // Checked with CheckIdFormat first; a refused id throws and the id held stays.
    void SetId(QString const& value);
    void SetType(DependencyType const& value) { type = value; }
    // A range in interval notation, parsed first: a bad text throws and the range stays.
    void SetVersion(QString const& value);
    // Visible for true, Invisible for false.
    void SetVisible(bool const& value)
    {
        visibility = value ? Visibility::Visible : Visibility::Invisible;
    }
    void PushBackProductTag(QString const& tag) { when.PushBackProductTag(tag); }
    void SetIgnoreExpressionFailure(bool const& value) { ignoreExpressionFailure = value; }
    void SetIgnoreInstallationConditionFailure(bool const& value)
    {
        ignoreInstallationConditionFailure = value;
    }
    void SetIgnoreInstallationFailure(bool const& value) { ignoreInstallationFailure = value; }
    void SetExpression(QString const& value) { expression = value; }

    QString GetId() const { return id; }
    DependencyType GetType() const { return type; }
    Core::VersionRange GetVersion() const { return version; }
    Visibility GetVisible() const { return visibility; }
    bool IsVisible() const { return visibility == Visibility::Visible; }
    bool IsInvisible() const { return visibility == Visibility::Invisible; }
    When GetWhen() const { return when; }
    bool GetIgnoreExpressionFailure() const { return ignoreExpressionFailure; }
    bool GetIgnoreInstallationConditionFailure() const
    {
        return ignoreInstallationConditionFailure;
    }
    bool GetIgnoreInstallationFailure() const { return ignoreInstallationFailure; }
    QString GetExpression() const { return expression; }

private:
    QString id;
    DependencyType type = DependencyType::Required;
    Core::VersionRange version;
    Visibility visibility = Visibility::NotGiven;
    When when;
    bool ignoreExpressionFailure = false;
    bool ignoreInstallationConditionFailure = false;
    bool ignoreInstallationFailure = false;
    QString expression;
};

} // namespace DataModel
} // namespace TarvoInstaller
