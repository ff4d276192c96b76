#pragma once

#include <QLoggingCategory>

// Diagnostic log categories; messages go to the diagnostic log only, never to the user.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
Q_DECLARE_LOGGING_CATEGORY(lcSql)
Q_DECLARE_LOGGING_CATEGORY(lcDomain)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcHabitat)
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)
