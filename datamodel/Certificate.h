#pragma once

// Certificate file names that go with a program or library a record names. The
// polymorphic base of the searcher, custom-action, custom-prerequisite, execute-parameter
// and VSIX-package records; readers fill it through the virtual push-back.

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class Certificate
{
public:
    Certificate() = default;
    Certificate(Certificate const&) = default;
    Certificate& operator=(Certificate const&) = default;
    Certificate(Certificate&&) = default;
    Certificate& operator=(Certificate&&) = default;

    // Appends; order and duplicates kept, no check.
    virtual void PushBackCertificateFileName(QString const& fileName);
    virtual QVector<QString> GetCertificateFileNames() const;
    virtual ~Certificate();

private:
    QVector<QString> certificateFileNames;
};

} // namespace DataModel
} // namespace TarvoInstaller
