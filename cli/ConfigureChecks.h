#pragma once
// What configure refuses before it touches a logger, beyond the window's Save checks: settings the
// chosen logger cannot hold (the window hides their rows) and names its name editor would not take.
// Each refusal is one line naming the option (or profile key), the logger's model and why.
#include "core/config/ProfileCells.h"
#include "core/config/SaveValidator.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Dictionary;

namespace configurechecks {

// The first settings option (name without dashes, value) the logger cannot hold.
std::optional<QString> unheldOption(const QList<QPair<QString, QString>>& settings, const SaveValidator::Logger& logger,
                                    const QString& model, const Dictionary& dictionary);

// The first limit a profile switched on that the logger cannot hold (the options were checked
// already, so what is left came from the profile).
std::optional<QString> unheldProfileLimit(const ProfileCells& cells, const SaveValidator::Logger& logger,
                                          const QString& model, const Dictionary& dictionary);

// Why the name cannot be kept by the logger; `source` names where it came from ("--name", "nm").
std::optional<QString> nameRefusal(const QString& source, const QString& name, const Dictionary& dictionary);

} // namespace configurechecks
