#pragma once

#include <QString>

namespace rz::schema {

// The final forms of the seven tables, in creation order.
extern const QString createMeta;
extern const QString createUserSettings;
extern const QString createPets;
extern const QString createPomodoroSessions;
extern const QString createInterruptions;
extern const QString createStrayThoughts;
extern const QString createReflections;

} // namespace rz::schema
